// SPDX-License-Identifier: MIT
// The program's own main window on the Win32 widget set as a screen reader
// meets it: each control's accessible object got the way a screen reader
// gets it (AccessibleObjectFromWindow, which sends the control
// WM_GETOBJECT), with the texts and roles the window publishes; and that
// object as a COM object: one identity, its window, late-bound reads, and
// once the window is gone a disconnected object that answers nothing and
// lives until its last reference goes. Where the system takes direct
// annotations (a stand-in for its service, since Wine refuses them), the
// controls are annotated instead, from creation until they go, and their
// class answers the reader's request. Either way the label is a live
// region whose every new text a reader hears of.

#include <gtest/gtest.h>

#include <windows.h>
// windows.h first.
#include <oleacc.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui_driver.h"
#include "forexsrs/numtext.h"
#include "kmw417u1.h"
#include "support/test_application.h"
#include "toolkit/win32/win32_accessibility.h"
#include "toolkit/win32/win32_text.h"
#include "toolkit/win32/win32_widget_set.h"

namespace {

using testing_support::TestApplication;
using toolkit::win32::HandleOf;

class MainWindowAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    forexsrs::LoadSeparators();
    app_ = std::make_unique<TestApplication>(TestApplication::Layouts::Program);
    (*app_)->CreateForm(KMW417f1);
    ASSERT_NE(KMW417f1, nullptr);
    ui::showAndActivate(*KMW417f1);
  }
  void TearDown() override {
    ui::forgetLater();
    app_.reset();
  }

  std::unique_ptr<TestApplication> app_;
};

TEST_F(MainWindowAccessibility, ControlsReadAsPublished) {
  struct Seen {
    toolkit::TControl* control;
    std::string name;
    std::string description;
    ui::Role role;
  };
  const std::vector<Seen> expected{
      {KMW417f1->Edit1, "Amount", "", ui::Role::Text},
      {KMW417f1->Label1, "Label1", "Amount in US dollars", ui::Role::StaticText},
      {KMW417f1->meErrCodes, "Error codes", "", ui::Role::Text},
      {KMW417f1->buReportSubUnitVersion, "SubUnit Version", "", ui::Role::PushButton},
      {KMW417f1->buListCodeDoc, "List Err Codes", "", ui::Role::PushButton},
      {KMW417f1->buTwoStrings, "Demo Two Strings", "", ui::Role::PushButton},
  };
  for (const Seen& control : expected) {
    SCOPED_TRACE(control.control->Name());
    EXPECT_EQ(ui::accessibleName(*control.control), control.name);
    EXPECT_EQ(ui::accessibleDescription(*control.control), control.description);
    EXPECT_EQ(ui::accessibleRole(*control.control), control.role);
  }
  // The label's name is the converted amount it shows.
  ui::click(*KMW417f1->Edit1);
  ui::press(ui::Key::End);
  for (int i = 0; i < 5; ++i) ui::press(ui::Key::Backspace);
  ui::type("100");
  ASSERT_EQ(KMW417f1->Edit1->Text(), "100");
  const std::string shown = KMW417f1->Label1->Caption();
  ASSERT_NE(shown, "Label1");
  EXPECT_EQ(ui::accessibleName(*KMW417f1->Label1), shown);
  EXPECT_EQ(ui::accessibleDescription(*KMW417f1->Label1), "Amount in US dollars");
  EXPECT_EQ(ui::accessibleName(*KMW417f1->Edit1), "Amount");
}

IAccessible* accessibleOf(const toolkit::TControl& control) {
  IAccessible* object = nullptr;
  EXPECT_EQ(AccessibleObjectFromWindow(HandleOf(toolkit::TestSeam::nativeOf(control)), static_cast<DWORD>(OBJID_CLIENT),
                                       IID_IAccessible, reinterpret_cast<void**>(&object)),
            S_OK);
  return object;
}

TEST_F(MainWindowAccessibility, ObjectIsOneComObjectOfItsWindow) {
  IAccessible* accessible = accessibleOf(*KMW417f1->Edit1);
  ASSERT_NE(accessible, nullptr);
  // Every interface leads to the same IUnknown.
  IUnknown* identity = nullptr;
  ASSERT_EQ(accessible->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  for (const IID* interfaceId : {&IID_IAccessible, &IID_IDispatch, &IID_IOleWindow}) {
    IUnknown* other = nullptr;
    ASSERT_EQ(accessible->QueryInterface(*interfaceId, reinterpret_cast<void**>(&other)), S_OK);
    IUnknown* otherIdentity = nullptr;
    ASSERT_EQ(other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&otherIdentity)), S_OK);
    EXPECT_EQ(otherIdentity, identity);
    otherIdentity->Release();
    other->Release();
  }
  identity->Release();
  void* none = &none;
  EXPECT_EQ(accessible->QueryInterface(IID_IPersist, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  // The system finds the control's window from its object.
  HWND window = nullptr;
  EXPECT_EQ(WindowFromAccessibleObject(accessible, &window), S_OK);
  EXPECT_EQ(window, HandleOf(toolkit::TestSeam::nativeOf(*KMW417f1->Edit1)));

  // A late-bound reader gets the same name and role.
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  DISPPARAMS arguments{&self, nullptr, 1, 0};
  VARIANT name{};
  ASSERT_EQ(accessible->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &arguments, &name,
                               nullptr, nullptr),
            S_OK);
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(name.bstrVal, SysStringLen(name.bstrVal)), L"Amount");
  VariantClear(&name);
  VARIANT role{};
  ASSERT_EQ(accessible->Invoke(DISPID_ACC_ROLE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &arguments, &role,
                               nullptr, nullptr),
            S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);

  // What is not the program's own comes from the system: the edit's value.
  BSTR value = nullptr;
  ASSERT_EQ(accessible->get_accValue(self, &value), S_OK);
  EXPECT_EQ(std::wstring(value, SysStringLen(value)), L"Edit1");
  SysFreeString(value);
  accessible->Release();
}

VARIANT self() {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = CHILDID_SELF;
  return child;
}

// What a reader may still ask an object it holds; each frees what it got.
struct ReaderCall {
  const char* name;
  HRESULT (*call)(IAccessible& object);
};

HRESULT readText(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*)) {
  BSTR text = nullptr;
  const HRESULT result = (object.*read)(self(), &text);
  SysFreeString(text);
  return result;
}

HRESULT invoke(IAccessible& object, DISPID member) {
  VARIANT child = self();
  DISPPARAMS arguments{&child, nullptr, 1, 0};
  VARIANT result{};
  const HRESULT answer =
      object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &arguments, &result, nullptr, nullptr);
  VariantClear(&result);
  return answer;
}

const ReaderCall kReaderCalls[] = {
    {"get_accRole",
     [](IAccessible& object) {
       VARIANT role{};
       const HRESULT result = object.get_accRole(self(), &role);
       VariantClear(&role);
       return result;
     }},
    {"get_accName", [](IAccessible& object) { return readText(object, &IAccessible::get_accName); }},
    {"get_accDescription", [](IAccessible& object) { return readText(object, &IAccessible::get_accDescription); }},
    {"get_accValue", [](IAccessible& object) { return readText(object, &IAccessible::get_accValue); }},
    {"get_accState",
     [](IAccessible& object) {
       VARIANT state{};
       const HRESULT result = object.get_accState(self(), &state);
       VariantClear(&state);
       return result;
     }},
    {"accLocation",
     [](IAccessible& object) {
       long left = 0, top = 0, width = 0, height = 0;
       return object.accLocation(&left, &top, &width, &height, self());
     }},
    {"get_accParent",
     [](IAccessible& object) {
       IDispatch* parent = nullptr;
       const HRESULT result = object.get_accParent(&parent);
       if (parent != nullptr) parent->Release();
       return result;
     }},
    {"Invoke name", [](IAccessible& object) { return invoke(object, DISPID_ACC_NAME); }},
    {"Invoke role", [](IAccessible& object) { return invoke(object, DISPID_ACC_ROLE); }},
    {"GetTypeInfoCount",
     [](IAccessible& object) {
       UINT count = 0;
       return object.GetTypeInfoCount(&count);
     }},
    {"IOleWindow::GetWindow",
     [](IAccessible& object) {
       IOleWindow* window = nullptr;
       HRESULT result = object.QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window));
       if (FAILED(result)) return result;
       HWND handle = nullptr;
       result = window->GetWindow(&handle);
       window->Release();
       return result;
     }},
};

TEST_F(MainWindowAccessibility, ObjectHeldByAReaderIsDisconnectedOnceItsWindowIsGone) {
  IAccessible* accessible = accessibleOf(*KMW417f1->Edit1);
  ASSERT_NE(accessible, nullptr);
  // While the window is there, each call gets the program's or the
  // system's answer, whatever the system answers (Wine has no type
  // information, for one).
  for (const ReaderCall& read : kReaderCalls) {
    EXPECT_NE(read.call(*accessible), CO_E_OBJNOTCONNECTED) << read.name << ", window there";
  }
  app_.reset();
  // Nothing is answered for a window that is gone, neither the program's
  // own texts and role nor the system's.
  for (const ReaderCall& read : kReaderCalls) {
    EXPECT_EQ(read.call(*accessible), CO_E_OBJNOTCONNECTED) << read.name << ", window gone";
  }
  HWND window = HWND(1);
  EXPECT_TRUE(FAILED(WindowFromAccessibleObject(accessible, &window)) || window == nullptr);
  // Still one COM object, and the reader's reference is the last one.
  IUnknown* identity = nullptr;
  ASSERT_EQ(accessible->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity->Release(), 1U);
  EXPECT_EQ(accessible->Release(), 0U);
}

// UI Automation's LiveSetting property, as Microsoft documents it
// (UIAutomationClient.h), and its value Polite.
constexpr GUID kLiveSetting = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

// The system's annotation service as Windows has it, or as Wine has it
// (every call answered E_NOTIMPL): the texts and the live setting it holds
// for each client area's standard object, by window.
class AnnotationStandIn final : public IAccPropServices {
 public:
  explicit AnnotationStandIn(bool accepts) : accepts_(accepts) {}
  AnnotationStandIn(const AnnotationStandIn&) = delete;
  AnnotationStandIn& operator=(const AnnotationStandIn&) = delete;

  struct Texts {
    std::optional<std::wstring> name;
    std::optional<std::wstring> description;
    std::optional<LONG> liveSetting;
    bool operator==(const Texts&) const = default;
  };
  // Every window the service was asked about, with what it holds now.
  std::map<HWND, Texts> held;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(interfaceId, IID_IUnknown) && !IsEqualIID(interfaceId, IID_IAccPropServices)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccPropServices*>(this);
    AddRef();
    return S_OK;
  }
  // Lives as long as the test's fixture.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                                           LPCWSTR text) override {
    std::optional<std::wstring>* slot = slotOf(window, object, child, property);
    if (!accepts_) return E_NOTIMPL;
    if (slot == nullptr || text == nullptr) return E_INVALIDARG;
    *slot = text;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child, const MSAAPROPID* properties,
                                           int count) override {
    held[window];
    if (!accepts_) return E_NOTIMPL;
    if (properties == nullptr || count <= 0) return E_INVALIDARG;
    if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF) return E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
      if (IsEqualGUID(properties[i], kLiveSetting)) {
        held[window].liveSetting.reset();
        continue;
      }
      std::optional<std::wstring>* slot = slotOf(window, object, child, properties[i]);
      if (slot == nullptr) return E_INVALIDARG;
      slot->reset();
    }
    return S_OK;
  }
  // Only the live setting, as a number, is annotated this way here.
  HRESULT STDMETHODCALLTYPE SetHwndProp(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                                        VARIANT value) override {
    held[window];
    if (!accepts_) return E_NOTIMPL;
    if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF || !IsEqualGUID(property, kLiveSetting) ||
        value.vt != VT_I4) {
      return E_INVALIDARG;
    }
    held[window].liveSetting = value.lVal;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                          AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                              AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                               AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
    return E_NOTIMPL;
  }

 private:
  // Where the text of `property` for the client area itself is held; null
  // for anything else.
  std::optional<std::wstring>* slotOf(HWND window, DWORD object, DWORD child, const MSAAPROPID& property) {
    Texts& texts = held[window];
    if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF) return nullptr;
    if (IsEqualGUID(property, PROPID_ACC_NAME)) return &texts.name;
    if (IsEqualGUID(property, PROPID_ACC_DESCRIPTION)) return &texts.description;
    return nullptr;
  }

  const bool accepts_;
};

// The main window made while the system's annotation service is a
// stand-in that takes annotations, or one that refuses them.
class AnnotatedMainWindow : public MainWindowAccessibility, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    toolkit::win32::OverrideAnnotationService(&service_);
    MainWindowAccessibility::SetUp();
  }
  void TearDown() override {
    MainWindowAccessibility::TearDown();
    toolkit::win32::OverrideAnnotationService(nullptr);
  }

  AnnotationStandIn service_{GetParam()};
};

HWND windowOf(const toolkit::TControl& control) { return HandleOf(toolkit::TestSeam::nativeOf(control)); }

// What the control answers a screen reader's request itself: 0 when the
// request goes on to its class, as for a plain standard control.
LRESULT ownAnswer(const toolkit::TControl& control) {
  const LRESULT answer = SendMessageW(windowOf(control), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  if (answer > 0) {
    // Taken, so that the object handed over is not left behind.
    IAccessible* object = nullptr;
    if (SUCCEEDED(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)))) {
      object->Release();
    }
  }
  return answer;
}

TEST_P(AnnotatedMainWindow, ControlsAreAnnotatedWhereTheSystemTakesItAndServedByOurObjectElsewhere) {
  using Texts = AnnotationStandIn::Texts;
  struct Expected {
    toolkit::TControl* control;
    Texts annotated;
  };
  const std::vector<Expected> controls{
      {KMW417f1->Edit1, {L"Amount", std::nullopt, std::nullopt}},
      // The converted amount, spoken as it changes.
      {KMW417f1->Label1, {std::nullopt, L"Amount in US dollars", kPolite}},
      {KMW417f1->meErrCodes, {L"Error codes", std::nullopt, std::nullopt}},
      // A button's name is its caption, the system's own.
      {KMW417f1->buReportSubUnitVersion, {}},
      {KMW417f1->buListCodeDoc, {}},
      {KMW417f1->buTwoStrings, {}},
  };
  const bool accepts = GetParam();
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.control->Name());
    HWND window = windowOf(*expected.control);
    // Every control asked the system, as it was made.
    ASSERT_EQ(service_.held.count(window), 1U);
    if (accepts) {
      EXPECT_EQ(service_.held[window], expected.annotated);
      EXPECT_EQ(ownAnswer(*expected.control), 0);
    } else {
      EXPECT_GT(ownAnswer(*expected.control), 0);
    }
  }
  if (!accepts) return;

  // Texts changed later are annotated anew; an emptied one is cleared.
  KMW417f1->Edit1->SetAccessibleName("Betrag");
  KMW417f1->Label1->SetAccessibleDescription("");
  EXPECT_EQ(service_.held[windowOf(*KMW417f1->Edit1)], (Texts{L"Betrag", std::nullopt, std::nullopt}));
  EXPECT_EQ(service_.held[windowOf(*KMW417f1->Label1)], (Texts{std::nullopt, std::nullopt, kPolite}));
  KMW417f1->Label1->SetAccessibleDescription("Amount in US dollars");

  // Nothing is left annotated for handles that later windows may get.
  app_.reset();
  for (const auto& [window, texts] : service_.held) EXPECT_EQ(texts, Texts{}) << window;
}

// What a screen reader hears of live regions: each
// EVENT_OBJECT_LIVEREGIONCHANGED of this thread's windows, through a
// WinEvent hook, as a reader in another process would get it.
class LiveRegionEvents {
 public:
  struct Event {
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const Event&) const = default;
  };

  LiveRegionEvents()
      : hook_(SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, heard,
                              GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT)) {
    seen().clear();
  }
  ~LiveRegionEvents() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
  }
  LiveRegionEvents(const LiveRegionEvents&) = delete;
  LiveRegionEvents& operator=(const LiveRegionEvents&) = delete;

  bool hooked() const { return hook_ != nullptr; }
  static std::vector<Event>& seen() {
    static std::vector<Event> events;
    return events;
  }

 private:
  static void CALLBACK heard(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object, LONG child,
                             DWORD /*thread*/, DWORD /*time*/) {
    seen().push_back({window, object, child});
  }

  HWINEVENTHOOK hook_;
};

TEST_P(AnnotatedMainWindow, TheConvertedAmountIsAnnouncedAfterEachChangeOfItsText) {
  const LiveRegionEvents events;
  ASSERT_TRUE(events.hooked());
  HWND label = windowOf(*KMW417f1->Label1);
  ui::click(*KMW417f1->Edit1);
  ui::press(ui::Key::End);
  // Each key changes the edit; the label's text changes with some of them:
  // "Edit" to "" all read "Cannot convert".
  std::vector<std::string> shown{KMW417f1->Label1->Caption()};
  const auto after = [&shown] { shown.push_back(KMW417f1->Label1->Caption()); };
  for (int i = 0; i < 5; ++i) {
    ui::press(ui::Key::Backspace);
    after();
  }
  for (const char* digit : {"1", "0", "0"}) {
    ui::type(digit);
    after();
  }
  ui::settle();
  std::size_t changes = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1] ? 1 : 0;
  ASSERT_EQ(changes, 4U) << "Label1, Cannot convert, then one amount for each digit";
  const LiveRegionEvents::Event fromLabel{label, OBJID_CLIENT, CHILDID_SELF};
  EXPECT_EQ(LiveRegionEvents::seen(), std::vector<LiveRegionEvents::Event>(changes, fromLabel));
}

INSTANTIATE_TEST_SUITE_P(Annotation, AnnotatedMainWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Taken" : "Refused");
                         });

}  // namespace
