// SPDX-License-Identifier: MIT
// The program's own main window on the Win32 widget set as a screen reader
// meets it: each control's accessible object got the way a screen reader
// gets it (AccessibleObjectFromWindow, which sends the control
// WM_GETOBJECT), with the texts and roles the window publishes; and that
// object as a COM object: one identity, its window, late-bound reads, and
// once the window is gone a disconnected object that answers nothing and
// lives until its last reference goes.

#include <gtest/gtest.h>

#include <windows.h>
// windows.h first.
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "forexsrs/numtext.h"
#include "kmw417u1.h"
#include "support/test_application.h"
#include "toolkit/win32/win32_text.h"
#include "toolkit/win32/win32_widget_set.h"
#include "ui_driver.h"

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

}  // namespace
