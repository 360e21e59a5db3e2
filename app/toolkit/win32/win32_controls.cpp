// SPDX-License-Identifier: MIT
#include "win32_controls.h"

#include <optional>

#include "win32_accessibility.h"
#include "win32_cursor_blink.h"
#include "win32_dpi.h"
#include "win32_error.h"
#include "win32_text.h"
#include "win32_widget_set.h"
#include "win32_window.h"

namespace toolkit::win32 {

namespace {

// The edit's height follows its font: the text height, the border and a
// small margin above and below, as 96-DPI pixels.
constexpr int kEditFrameHeight = 8;

}  // namespace

// --- Win32Control

Win32Control::Win32Control(ControlEvents& events, Win32Window& parent) : events_(events), parent_(parent) {
  // Paired with removeControl in the destructor; the parent is held by reference and must outlive
  // the control.
  parent_.addControl(*this);
}

Win32Control::~Win32Control() {
  parent_.removeControl(*this);
  // DestroyWindow sends the last messages before it returns, so they still run through the
  // replaced window procedure while this object's members exist.
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void Win32Control::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  // Bounds set from outside end the fitting, so a later rescale() only places the control and
  // keeps this size.
  fitted_ = false;
  if (handle_ != nullptr) place();
}

std::string Win32Control::getText() const {
  // Once the window exists it holds the current text, including what the user typed; text_ is only
  // what was last put.
  return narrow(fromNative(handle_ != nullptr ? windowText(handle_) : text_));
}

// Kept in the native form even without a window, since createHandle passes text_ as it is to
// CreateWindowExW.
void Win32Control::putText(std::string_view text) {
  text_ = toNative(widen(text));
  if (handle_ != nullptr) SetWindowTextW(handle_, text_.c_str());
}

bool Win32Control::focused() const { return handle_ != nullptr && GetFocus() == handle_; }

void Win32Control::putAccessibleName(std::string_view name) {
  accessibleName_ = widen(name);
  if (handle_ != nullptr) ServeAccessibleObject(handle_, accessibleName_, accessibleDescription_);
}

void Win32Control::putAccessibleDescription(std::string_view description) {
  accessibleDescription_ = widen(description);
  if (handle_ != nullptr) ServeAccessibleObject(handle_, accessibleName_, accessibleDescription_);
}

// Measures on a screen DC with the parent's font. An empty text is 0 wide but still one line high,
// so a fitted control does not collapse in height.
SIZE Win32Control::measureText() const {
  HDC screen = GetDC(nullptr);
  HGDIOBJ before = SelectObject(screen, parent_.font());
  const std::wstring text = handle_ != nullptr ? windowText(handle_) : text_;
  RECT box{0, 0, 0, 0};
  DrawTextW(screen, text.empty() ? L" " : text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  // The earlier font goes back before the DC is released, so the parent's font is not left
  // selected in it.
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  return {text.empty() ? 0 : box.right - box.left, metrics.tmHeight};
}

// Call once, when the parent's window and font exist. The window starts at zero size and gets its
// real bounds in the last step, after created() has run.
void Win32Control::createHandle(HWND parent, int id) {
  const Style kind = style();
  handle_ =
      CreateWindowExW(kind.exStyle, kind.windowClass, text_.c_str(), WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (handle_ == nullptr) RaiseLastError("CreateWindowExW");
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), FALSE);
  // Subclassed by replacing the window procedure, not with SetWindowSubclass:
  // the common controls find their subclasses in a window property on every
  // message, which Wine fetches from its server, a round trip each. The
  // user data is the program's own in a window of a standard class.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The user data had to be set first: from here on messages reach windowProcedure(), which uses
  // the control found there without a null check.
  classProcedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure())));
  ServeAccessibleObject(handle_, accessibleName_, accessibleDescription_);
  created();
  // Fitted while the window was not there yet, perhaps at another DPI.
  if (fitted_) {
    fitToContent();
  } else {
    place();
  }
}

void Win32Control::takeFont(HFONT font) {
  if (handle_ != nullptr) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// The bounds stay at 96 DPI, so nothing accumulates over several DPI changes: a left edge of 10 is
// placed at 15 for 144 DPI, and at 10 again back at 96.
void Win32Control::rescale() {
  if (handle_ == nullptr) return;
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), TRUE);
  if (fitted_) {
    fitToContent();
  } else {
    place();
  }
}

LRESULT Win32Control::controlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> answer = AccessibleObjectMessage(window, message, wParam, lParam)) return *answer;
  // Copied before the message is passed on, so the call below needs nothing more from this object.
  // On WM_NCDESTROY the window is detached first, yet the class still gets the message to clean up
  // after itself.
  const WNDPROC next = classProcedure_;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  }
  return CallWindowProcW(next, window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Control::controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return fromWindow(window)->controlMessage(window, message, wParam, lParam);
}

void Win32Control::place() {
  if (handle_ == nullptr) return;
  const UINT dpi = parent_.dpi();
  SetWindowPos(handle_, nullptr, scaled(bounds_.left, dpi), scaled(bounds_.top, dpi), scaled(bounds_.width, dpi),
               scaled(bounds_.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Win32TextControl

void Win32TextControl::notified(WORD code) {
  switch (code) {
    case EN_CHANGE:
      events().changed();
      break;
    // Reads the entry kind that textProcedure sets around a mouse press.
    case EN_SETFOCUS:
      events().focusEntered(parent().nextFocusEntry());
      break;
    default:
      break;
  }
}

void Win32TextControl::created() {
  // No length limit of its own.
  SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
  // The widget set may have no cursor blink; the edit is then left to the system's blinking.
  if (CursorBlink* blink = parent().widgetSet().cursorBlink()) blink->addEdit(handle());
}

// Messages go to the cursor blink first, when there is one, and only those it leaves unanswered go
// on to controlMessage.
LRESULT CALLBACK Win32TextControl::textProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = static_cast<Win32TextControl*>(fromWindow(window));
  if (CursorBlink* blink = control->parent().widgetSet().cursorBlink()) {
    // What the cursor blink hands on goes to the class directly: none of
    // it is for controlMessage.
    if (const std::optional<LRESULT> result =
            blink->editMessage(control->classProcedure(), window, message, wParam, lParam)) {
      return *result;
    }
  }
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The focus arrives while the edit handles the press: a click.
      control->parent().setNextFocusEntry(FocusEntry::Mouse);
      const LRESULT result = control->controlMessage(window, message, wParam, lParam);
      // Cleared once the press is handled, or a later focus change by keyboard would be reported
      // as a click too.
      control->parent().setNextFocusEntry(std::nullopt);
      return result;
    }
    default:
      return control->controlMessage(window, message, wParam, lParam);
  }
}

// --- Win32Edit

Win32Control::Style Win32Edit::style() const {
  return {L"Edit", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
}

// Only the height is fitted; place and width stay. A text 20 pixels high at 120 DPI is 16 at 96
// DPI, and with the frame the edit becomes 24 high.
void Win32Edit::fitToContent() {
  Rect fitted = bounds();
  fitted.height = unscaled(measureText().cy, parent().dpi()) + kEditFrameHeight;
  setFittedBounds(fitted);
  place();
}

void Win32Edit::selectWholeText() {
  // From 0 to -1 is the edit control's range for the whole text.
  if (handle() != nullptr) SendMessageW(handle(), EM_SETSEL, 0, -1);
}

// --- Win32Memo

Win32Control::Style Win32Memo::style() const {
  // Word wrap and no scroll bars; Enter starts a new line.
  return {L"Edit", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
}

// "a\nb" becomes "a\r\nb". A CR already in front of an LF is kept and gets another beside it,
// which fromNative takes out again.
std::wstring Win32Memo::toNative(std::wstring text) const {
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'\n') result += L'\r';
    result += c;
  }
  return result;
}

std::wstring Win32Memo::fromNative(std::wstring text) const {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops a CR only directly before an LF; a lone CR, also at the very end, is kept.
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    result += text[i];
  }
  return result;
}

// --- Win32Label

Win32Control::Style Win32Label::style() const { return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0}; }

// Fits both width and height, with the pixels measured turned back to 96 DPI because that is how
// bounds are held. An empty label becomes 0 wide.
void Win32Label::fitToContent() {
  const UINT dpi = parent().dpi();
  const SIZE text = measureText();
  Rect fitted = bounds();
  fitted.width = unscaled(text.cx, dpi);
  fitted.height = unscaled(text.cy, dpi);
  setFittedBounds(fitted);
  place();
}

// --- Win32Button

Win32Control::Style Win32Button::style() const { return {L"Button", WS_TABSTOP | BS_PUSHBUTTON, 0}; }

void Win32Button::notified(WORD code) {
  if (code == BN_CLICKED) events().clicked();
}

// Reports the click directly, without a BN_CLICKED from the window, and claims the key so that
// Enter is not put to another use.
bool Win32Button::pressedEnter() {
  events().clicked();
  return true;
}

}  // namespace toolkit::win32
