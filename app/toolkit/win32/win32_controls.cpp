// SPDX-License-Identifier: MIT
#include "win32_controls.h"

#include <commctrl.h>

#include <optional>

#include "win32_accessibility.h"
#include "win32_caret_blink.h"
#include "win32_dpi.h"
#include "win32_text.h"
#include "win32_widget_set.h"
#include "win32_window.h"

namespace toolkit::win32 {

namespace {

// The edit's height follows its font: the text height, the border and a
// small margin above and below, as 96-DPI pixels.
constexpr int kEditFrameHeight = 8;

std::wstring withCrLf(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'\n') result += L'\r';
    result += c;
  }
  return result;
}

std::wstring withoutCr(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    result += text[i];
  }
  return result;
}

}  // namespace

Win32Control::Win32Control(ControlKind kind, TControl& owner, Win32Window& parent)
    : kind_(kind), owner_(owner), parent_(parent) {
  parent_.addControl(*this);
}

Win32Control::~Win32Control() {
  parent_.removeControl(*this);
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void Win32Control::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (handle_ != nullptr) place();
}

std::string Win32Control::getText() const {
  if (handle_ == nullptr) return narrow(text_);
  const std::wstring text = windowText(handle_);
  // The memo holds its line breaks as CR LF; the program sees LF.
  return narrow(kind_ == ControlKind::Memo ? withoutCr(text) : text);
}

void Win32Control::putText(std::string_view text) {
  text_ = widen(text);
  if (kind_ == ControlKind::Memo) text_ = withCrLf(text_);
  if (handle_ != nullptr) SetWindowTextW(handle_, text_.c_str());
}

SIZE Win32Control::measureText() const {
  HDC screen = GetDC(nullptr);
  HGDIOBJ before = SelectObject(screen, parent_.font());
  const std::wstring text = handle_ != nullptr ? windowText(handle_) : text_;
  RECT box{0, 0, 0, 0};
  DrawTextW(screen, text.empty() ? L" " : text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  return {text.empty() ? 0 : box.right - box.left, metrics.tmHeight};
}

void Win32Control::fitToContent() {
  const UINT dpi = parent_.dpi();
  const SIZE text = measureText();
  if (kind_ == ControlKind::Edit) {
    bounds_.height = unscaled(text.cy, dpi) + kEditFrameHeight;
  } else if (kind_ == ControlKind::Label) {
    bounds_.width = unscaled(text.cx, dpi);
    bounds_.height = unscaled(text.cy, dpi);
  } else {
    return;
  }
  if (handle_ != nullptr) place();
}

void Win32Control::selectWholeText() {
  if (handle_ != nullptr) SendMessageW(handle_, EM_SETSEL, 0, -1);
}

bool Win32Control::focused() const { return handle_ != nullptr && GetFocus() == handle_; }

void Win32Control::putAccessibleName(std::string_view name) {
  accessibleName_ = widen(name);
  if (handle_ != nullptr) AnnotateAccessibleName(handle_, accessibleName_);
}

void Win32Control::putAccessibleDescription(std::string_view description) {
  accessibleDescription_ = widen(description);
  if (handle_ != nullptr) AnnotateAccessibleDescription(handle_, accessibleDescription_);
}

void Win32Control::createHandle(HWND parent, int id) {
  const wchar_t* windowClass = L"Edit";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (kind_) {
    case ControlKind::Edit:
      style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Memo:
      // Word wrap and no scroll bars; Enter starts a new line.
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Label:
      windowClass = L"Static";
      style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
      break;
    case ControlKind::Button:
      windowClass = L"Button";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
  }
  handle_ = CreateWindowExW(exStyle, windowClass, text_.c_str(), style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (handle_ == nullptr) return;
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), FALSE);
  if (!accessibleName_.empty()) AnnotateAccessibleName(handle_, accessibleName_);
  if (!accessibleDescription_.empty()) AnnotateAccessibleDescription(handle_, accessibleDescription_);
  if (kind_ == ControlKind::Edit || kind_ == ControlKind::Memo) {
    // No length limit of its own.
    SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    // Subclassed by replacing the window procedure, not with
    // SetWindowSubclass: the common controls find their subclass in a window
    // property on every message, which Wine fetches from its server, some
    // twenty round trips a keystroke; the window's own data is at hand.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    classProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Control::editProcedure)));
    if (CaretBlink* blink = parent_.widgetSet().caretBlink()) blink->addEdit(handle_);
  }
  place();
}

void Win32Control::rescale() {
  if (handle_ == nullptr) return;
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), TRUE);
  place();
}

void Win32Control::place() {
  const UINT dpi = parent_.dpi();
  SetWindowPos(handle_, nullptr, scaled(bounds_.left, dpi), scaled(bounds_.top, dpi), scaled(bounds_.width, dpi),
               scaled(bounds_.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Control::notified(WORD code) {
  switch (code) {
    case EN_CHANGE:
      owner_.nativeChanged();
      break;
    case EN_SETFOCUS:
      owner_.nativeFocusEntered(parent_.nextFocusEntry());
      break;
    case BN_CLICKED:
      owner_.nativeClicked();
      break;
    default:
      break;
  }
}

void Win32Control::press() { owner_.nativeClicked(); }

LRESULT CALLBACK Win32Control::editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<Win32Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const WNDPROC next = control->classProcedure_;
  if (CaretBlink* blink = control->parent_.widgetSet().caretBlink()) {
    if (const std::optional<LRESULT> result = blink->editMessage(next, window, message, wParam, lParam)) {
      return *result;
    }
  }
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The focus arrives while the edit handles the press: a click.
      control->parent_.setNextFocusEntry(FocusEntry::Mouse);
      const LRESULT result = CallWindowProcW(next, window, message, wParam, lParam);
      control->parent_.setNextFocusEntry(std::nullopt);
      return result;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return CallWindowProcW(next, window, message, wParam, lParam);
}

}  // namespace toolkit::win32
