// SPDX-License-Identifier: MIT
#include "win32_accessibility.h"

// The GUIDs of the annotation service are defined here, once.
#include <initguid.h>
// initguid.h first.
#include <oleacc.h>

namespace toolkit::win32 {

namespace {

// Sets one property on the control's client object, or clears it when the text is empty so that
// the system's own value shows again. It works on a best-effort basis: without a window or the COM
// service it returns silently, and the results of setting and clearing are not checked.
void annotate(HWND control, const MSAAPROPID& property, const std::wstring& text) {
  if (control == nullptr) return;
  IAccPropServices* services = nullptr;
  // Needs COM initialised on the calling thread; otherwise the creation fails and nothing is
  // annotated.
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services))) ||
      services == nullptr) {
    return;
  }
  if (text.empty()) {
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
  } else {
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
  }
  services->Release();
}

}  // namespace

void AnnotateAccessibleName(HWND control, const std::wstring& name) { annotate(control, PROPID_ACC_NAME, name); }

void AnnotateAccessibleDescription(HWND control, const std::wstring& description) {
  annotate(control, PROPID_ACC_DESCRIPTION, description);
}

}  // namespace toolkit::win32
