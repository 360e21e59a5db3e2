// SPDX-License-Identifier: MIT
#include "win32_accessibility.h"

// The interface ids of oleacc.h are defined here, once: MinGW's import
// library for oleacc.dll names IID_IAccessible as an import stub, whose
// bytes are no interface id.
#include <initguid.h>
// initguid.h first.
#include <oleacc.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace toolkit::win32 {

namespace {

// UI Automation's LiveSetting property, which MinGW's headers lack, and its
// value for a polite live region (LiveSetting's Polite).
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPoliteLiveSetting = 1;

// The name and description the program gave a control; empty where the
// system's own stands. Whether it is a live region is decided once.
struct AccessibleTexts {
  std::wstring name;
  std::wstring description;
  bool liveRegion = false;

  // Which of the two a new pair changes.
  struct Changed {
    bool name = false;
    bool description = false;
  };
  Changed set(const std::wstring& newName, const std::wstring& newDescription) {
    const Changed changed{newName != name, newDescription != description};
    name = newName;
    description = newDescription;
    return changed;
  }
};

// The control's accessible object: the system's standard object for the
// window, asked for everything but the role and the name and description
// that the program gave. One reference is the control's, given up when its
// window goes; screen readers hold the others for as long as they like.
class ControlAccessible final : public IAccessible, public IOleWindow {
 public:
  ControlAccessible(HWND window, LONG role) : window_(window), role_(role) {}

  ControlAccessible(const ControlAccessible&) = delete;
  ControlAccessible& operator=(const ControlAccessible&) = delete;

  AccessibleTexts::Changed setTexts(const std::wstring& name, const std::wstring& description) {
    return texts_.set(name, description);
  }

  // Makes the standard object on the first request; false when the
  // system gives none.
  bool connect() {
    if (standard_ == nullptr && window_ != nullptr) {
      if (FAILED(CreateStdAccessibleObject(window_, OBJID_CLIENT, IID_IAccessible,
                                           reinterpret_cast<void**>(&standard_)))) {
        standard_ = nullptr;
      }
    }
    return standard_ != nullptr;
  }

  // The window is going. A reader may keep the object for as long as it
  // likes, and the standard object would go on answering for a window that
  // no longer exists, or for a new one that has taken its handle: COM lets
  // go of the references its stubs hold for other processes, the standard
  // object is released, and from now on every call hears that the object
  // is no longer connected.
  void disconnect() {
    window_ = nullptr;
    texts_ = {};
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    if (standard_ != nullptr) {
      standard_->Release();
      standard_ = nullptr;
    }
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IDispatch) ||
        IsEqualIID(interfaceId, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(interfaceId, IID_IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: late-bound callers read the name and the description
  // through Invoke; they get the same texts as through the interface.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return askStandard(&IAccessible::GetTypeInfoCount, count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return askStandard(&IAccessible::GetTypeInfo, index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return askStandard(&IAccessible::GetIDsOfNames, interfaceId, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID interfaceId, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    const std::wstring* own = nullptr;
    if ((flags & DISPATCH_PROPERTYGET) != 0 && parameters != nullptr && parameters->cNamedArgs == 0 &&
        parameters->cArgs <= 1 && (parameters->cArgs == 0 || isSelf(parameters->rgvarg[0]))) {
      if (member == DISPID_ACC_NAME) own = &texts_.name;
      if (member == DISPID_ACC_DESCRIPTION) own = &texts_.description;
      if (member == DISPID_ACC_ROLE && role_ != 0 && result != nullptr) return get_accRole(self(), result);
    }
    if (own == nullptr || own->empty()) {
      return askStandard(&IAccessible::Invoke, member, interfaceId, locale, flags, parameters, result, exception,
                         argumentError);
    }
    if (result == nullptr) return S_OK;
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(own->data(), static_cast<UINT>(own->size()));
    return result->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // IAccessible: the two texts of the control itself are the program's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!texts_.name.empty() && isSelf(child)) return copy(texts_.name, name);
    return askStandard(&IAccessible::get_accName, child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!texts_.description.empty() && isSelf(child)) return copy(texts_.description, description);
    return askStandard(&IAccessible::get_accDescription, child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return askStandard(&IAccessible::get_accParent, parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return askStandard(&IAccessible::get_accChildCount, count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return askStandard(&IAccessible::get_accChild, child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return askStandard(&IAccessible::get_accValue, child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (standard_ == nullptr) return CO_E_OBJNOTCONNECTED;
    if (role_ == 0 || !isSelf(child)) return askStandard(&IAccessible::get_accRole, child, role);
    if (role == nullptr) return E_POINTER;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = role_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return askStandard(&IAccessible::get_accState, child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return askStandard(&IAccessible::get_accHelp, child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return askStandard(&IAccessible::get_accHelpTopic, file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return askStandard(&IAccessible::get_accKeyboardShortcut, child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return askStandard(&IAccessible::get_accFocus, focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return askStandard(&IAccessible::get_accSelection, selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return askStandard(&IAccessible::get_accDefaultAction, child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return askStandard(&IAccessible::accSelect, flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return askStandard(&IAccessible::accLocation, left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return askStandard(&IAccessible::accNavigate, direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return askStandard(&IAccessible::accHitTest, x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return askStandard(&IAccessible::accDoDefaultAction, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return askStandard(&IAccessible::put_accName, child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return askStandard(&IAccessible::put_accValue, child, value);
  }

  // IOleWindow: how the system finds the window of an accessible object.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return window_ != nullptr ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }

 private:
  ~ControlAccessible() {
    if (standard_ != nullptr) standard_->Release();
  }

  // The standard object's answer; none once the window has gone.
  template <class Interface, class... Parameters>
  HRESULT askStandard(HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...),
                      std::type_identity_t<Parameters>... arguments) {
    if (standard_ == nullptr) return CO_E_OBJNOTCONNECTED;
    return (standard_->*method)(arguments...);
  }

  static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  static VARIANT self() {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
  }

  static HRESULT copy(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  ULONG references_ = 1;
  HWND window_;
  // 0: the standard object's.
  const LONG role_;
  // Set by connect(), before the object is handed to anyone; null again
  // once disconnected.
  IAccessible* standard_ = nullptr;
  AccessibleTexts texts_;
};

// The role the standard object gives a window of a standard class on
// Windows; none (0) where the standard object's own answer stands.
LONG roleOf(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  const std::wstring_view windowClass = name;
  if (windowClass == L"Edit") return ROLE_SYSTEM_TEXT;
  if (windowClass == L"Static") return ROLE_SYSTEM_STATICTEXT;
  if (windowClass == L"Button") {
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return ROLE_SYSTEM_PUSHBUTTON;
  }
  return 0;
}

// Where the control's object, or the texts it was annotated with, are
// found again.
constexpr const wchar_t* kObjectProperty = L"KMW417.AccessibleObject";
constexpr const wchar_t* kAnnotationProperty = L"KMW417.AccessibleAnnotation";

ControlAccessible* objectOf(HWND control) {
  return static_cast<ControlAccessible*>(GetPropW(control, kObjectProperty));
}

AccessibleTexts* annotationOf(HWND control) {
  return static_cast<AccessibleTexts*>(GetPropW(control, kAnnotationProperty));
}

IAccPropServices* annotationServiceOverride = nullptr;

// A reference to the system's annotation service, or to the tests' stand-in;
// null where there is none.
IAccPropServices* annotationService() {
  if (annotationServiceOverride != nullptr) {
    annotationServiceOverride->AddRef();
    return annotationServiceOverride;
  }
  IAccPropServices* service = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&service)))) {
    return nullptr;
  }
  return service;
}

constexpr DWORD kClient = static_cast<DWORD>(OBJID_CLIENT);

// Annotates the standard object of the control's client area with the
// name and the description; an empty one is cleared, so that the system's
// own stands. Success only when the system took both.
HRESULT annotate(HWND control, const AccessibleTexts& texts) {
  IAccPropServices* service = annotationService();
  if (service == nullptr) return E_NOINTERFACE;
  const std::pair<const MSAAPROPID*, const std::wstring*> annotated[] = {{&PROPID_ACC_NAME, &texts.name},
                                                                         {&PROPID_ACC_DESCRIPTION, &texts.description}};
  HRESULT answer = S_OK;
  for (const auto& [property, text] : annotated) {
    const HRESULT each = text->empty()
                             ? service->ClearHwndProps(control, kClient, CHILDID_SELF, property, 1)
                             : service->SetHwndPropStr(control, kClient, CHILDID_SELF, *property, text->c_str());
    if (SUCCEEDED(answer) && FAILED(each)) answer = each;
  }
  if (texts.liveRegion) {
    // UI Automation's proxy for the standard class reads it from the
    // annotation, as the documented way for a Win32 control.
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPoliteLiveSetting;
    const HRESULT live = service->SetHwndProp(control, kClient, CHILDID_SELF, kLiveSettingProperty, polite);
    if (SUCCEEDED(answer) && FAILED(live)) answer = live;
  }
  service->Release();
  return answer;
}

void clearAnnotations(HWND control) noexcept {
  IAccPropServices* service = annotationService();
  if (service == nullptr) return;
  const MSAAPROPID annotated[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, kLiveSettingProperty};
  service->ClearHwndProps(control, kClient, CHILDID_SELF, annotated, 3);
  service->Release();
}

// Tells a screen reader that is already watching the control.
void notifyChanged(HWND control, AccessibleTexts::Changed changed) {
  if (changed.name) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
  if (changed.description) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

void OverrideAnnotationService(IAccPropServices* service) noexcept { annotationServiceOverride = service; }

void AnnounceLiveRegionChange(HWND control) noexcept {
  if (control != nullptr) NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}

void ServeAccessibleObject(HWND control, const std::wstring& name, const std::wstring& description, bool liveRegion) {
  if (control == nullptr) return;
  if (ControlAccessible* object = objectOf(control)) {
    notifyChanged(control, object->setTexts(name, description));
    return;
  }
  if (AccessibleTexts* annotation = annotationOf(control)) {
    const AccessibleTexts::Changed changed = annotation->set(name, description);
    if (changed.name || changed.description) annotate(control, *annotation);
    notifyChanged(control, changed);
    return;
  }
  // The first call, as the control is made: decided here, once for the
  // control's lifetime, from what the system answers to the annotation.
  // Where it takes it, the control's class answers WM_GETOBJECT with the
  // system's own object, whose roles for the standard classes are right
  // there, and UI Automation reaches the control through its proxy for the
  // standard class, which gives an edit's reading by character and word.
  // Where it refuses (Wine answers E_NOTIMPL), whatever part it took is
  // cleared, and the control answers with our wrapper; MSAA has no live
  // setting, so there a live region has only its change events.
  auto texts = std::make_unique<AccessibleTexts>();
  texts->liveRegion = liveRegion;
  const AccessibleTexts::Changed changed = texts->set(name, description);
  if (SUCCEEDED(annotate(control, *texts))) {
    if (SetPropW(control, kAnnotationProperty, texts.get()) == FALSE) {
      clearAnnotations(control);
      return;
    }
    texts.release();
    notifyChanged(control, changed);
    return;
  }
  clearAnnotations(control);
  auto* object = new ControlAccessible(control, roleOf(control));
  if (SetPropW(control, kObjectProperty, object) == FALSE) {
    object->Release();
    return;
  }
  notifyChanged(control, object->setTexts(name, description));
}

std::optional<LRESULT> AnswerAccessibleObjectRequest(HWND control, WPARAM wParam, LPARAM lParam) {
  // The object id is a 32-bit value, whatever the width of lParam.
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return std::nullopt;
  // None for an annotated control.
  ControlAccessible* object = objectOf(control);
  if (object == nullptr || !object->connect()) return std::nullopt;
  return LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
}

void ReleaseAccessibleObject(HWND control) noexcept {
  if (auto* object = static_cast<ControlAccessible*>(RemovePropW(control, kObjectProperty))) {
    object->disconnect();
    object->Release();
  }
  // The system keeps annotations by window handle, which a later window
  // may be given.
  if (auto* annotation = static_cast<AccessibleTexts*>(RemovePropW(control, kAnnotationProperty))) {
    clearAnnotations(control);
    delete annotation;
  }
}

}  // namespace toolkit::win32
