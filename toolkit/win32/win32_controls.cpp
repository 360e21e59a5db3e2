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
  parent_.addControl(*this);
}

Win32Control::~Win32Control() { destroy(); }

void Win32Control::destroy() noexcept {
  parent_.removeControl(*this);
  if (handle() != nullptr) windowGone(handle());
  destroyHandle();
}

ControlEvents& Win32Control::events() const noexcept { return events_; }

Win32Window& Win32Control::parent() const noexcept { return parent_; }

Rect Win32Control::bounds() const { return bounds_; }

void Win32Control::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  fitted_ = false;
  if (handle() != nullptr) place();
}

void Win32Control::setFittedBounds(const Rect& bounds) noexcept {
  bounds_ = bounds;
  fitted_ = true;
}

std::wstring Win32Control::toNative(std::wstring text) const { return text; }

std::wstring Win32Control::fromNative(std::wstring text) const { return text; }

std::string Win32Control::getText() const {
  return narrow(fromNative(handle() != nullptr ? windowText(handle()) : text_));
}

void Win32Control::putText(std::string_view text) {
  text_ = toNative(widen(text));
  if (handle() != nullptr) SetWindowTextW(handle(), text_.c_str());
}

bool Win32Control::focused() const { return handle() != nullptr && GetFocus() == handle(); }

void Win32Control::putAccessibleName(std::string_view name) {
  accessibleName_ = widen(name);
  if (handle() != nullptr) ServeAccessibleObject(handle(), accessibleName_, accessibleDescription_, liveRegion());
}

void Win32Control::putAccessibleDescription(std::string_view description) {
  accessibleDescription_ = widen(description);
  if (handle() != nullptr) ServeAccessibleObject(handle(), accessibleName_, accessibleDescription_, liveRegion());
}

SIZE Win32Control::measureText() const {
  HDC screen = GetDC(nullptr);
  HGDIOBJ before = SelectObject(screen, parent_.font());
  const std::wstring text = handle() != nullptr ? windowText(handle()) : text_;
  RECT box{0, 0, 0, 0};
  DrawTextW(screen, text.empty() ? L" " : text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  return {text.empty() ? 0 : box.right - box.left, metrics.tmHeight};
}

void Win32Control::createHandle(HWND parent, int id) {
  const Style kind = style();
  HWND made =
      CreateWindowExW(kind.exStyle, kind.windowClass, text_.c_str(), WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (made == nullptr) RaiseLastError("CreateWindowExW");
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), FALSE);
  takeOver(made);
  ServeAccessibleObject(handle(), accessibleName_, accessibleDescription_, liveRegion());
  created();
  // Fitted while the window was not there yet, perhaps at another DPI.
  if (fitted_) {
    fitToContent();
  } else {
    place();
  }
}

void Win32Control::takeFont(HFONT font) {
  if (handle() != nullptr) SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Win32Control::rescale() {
  if (handle() == nullptr) return;
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(parent_.font()), TRUE);
  if (fitted_) {
    fitToContent();
  } else {
    place();
  }
}

LRESULT Win32Control::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only a screen reader's request looks for the accessible object, which
  // is a window property: Wine fetches one from its server, a round trip
  // each time.
  if (message == WM_GETOBJECT) {
    if (const std::optional<LRESULT> answer = AnswerAccessibleObjectRequest(handle(), wParam, lParam)) return *answer;
  }
  return defaultProcedure(message, wParam, lParam);
}

void Win32Control::windowGone(HWND window) noexcept { ReleaseAccessibleObject(window); }

void Win32Control::place() {
  if (handle() == nullptr) return;
  const UINT dpi = parent_.dpi();
  SetWindowPos(handle(), nullptr, scaled(bounds_.left, dpi), scaled(bounds_.top, dpi), scaled(bounds_.width, dpi),
               scaled(bounds_.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Win32TextControl

Win32TextControl::~Win32TextControl() {
  // While windowGone is still this kind's own.
  destroy();
}

void Win32TextControl::notified(WORD code) {
  switch (code) {
    case EN_CHANGE:
      events().changed();
      break;
    case EN_SETFOCUS:
      events().focusEntered(parent().nextFocusEntry());
      break;
    default:
      break;
  }
}

CursorBlink* Win32TextControl::cursorBlink() const noexcept { return parent().widgetSet().cursorBlink(); }

void Win32TextControl::created() {
  // No length limit of its own.
  SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
  if (CursorBlink* blink = cursorBlink()) blink->addEdit(handle());
}

void Win32TextControl::windowGone(HWND window) noexcept {
  if (CursorBlink* blink = cursorBlink()) blink->removeEdit(window);
  Win32Control::windowGone(window);
}

LRESULT Win32TextControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return onButtonDown(message, wParam, lParam);
    case WM_PAINT:
      return onPaint(wParam, lParam);
    case WM_SETFOCUS:
      return onSetFocus(wParam, lParam);
    case WM_KILLFOCUS:
      return onKillFocus(wParam, lParam);
    case WM_SETFONT:
      return onSetFont(wParam, lParam);
    // What moves the edit's text or caret without going through its
    // painting.
    case WM_SETTEXT:
    case WM_SIZE:
    case WM_ENABLE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_SCROLL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case EM_SETMARGINS:
      return onLookChange(message, wParam, lParam);
    default:
      return Win32Control::handleMessage(message, wParam, lParam);
  }
}

LRESULT Win32TextControl::onButtonDown(UINT message, WPARAM wParam, LPARAM lParam) {
  // The focus arrives while the edit handles the press: a click.
  parent().setNextFocusEntry(FocusEntry::Mouse);
  const LRESULT result = defaultProcedure(message, wParam, lParam);
  parent().setNextFocusEntry(std::nullopt);
  return result;
}

LRESULT Win32TextControl::onPaint(WPARAM wParam, LPARAM lParam) {
  CursorBlink* blink = cursorBlink();
  if (blink == nullptr) return defaultProcedure(WM_PAINT, wParam, lParam);
  HRGN painted = blink->regionToPaint(handle());
  const LRESULT result = defaultProcedure(WM_PAINT, wParam, lParam);
  if (painted != nullptr) {
    blink->paintOver(handle(), painted);
    DeleteObject(painted);
  }
  return result;
}

LRESULT Win32TextControl::onSetFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = defaultProcedure(WM_SETFOCUS, wParam, lParam);
  if (CursorBlink* blink = cursorBlink()) blink->editFocused();
  return result;
}

LRESULT Win32TextControl::onKillFocus(WPARAM wParam, LPARAM lParam) {
  if (CursorBlink* blink = cursorBlink()) blink->editLosingFocus(handle());
  return defaultProcedure(WM_KILLFOCUS, wParam, lParam);
}

LRESULT Win32TextControl::onSetFont(WPARAM wParam, LPARAM lParam) {
  if (CursorBlink* blink = cursorBlink()) blink->editFontChanging(handle());
  return defaultProcedure(WM_SETFONT, wParam, lParam);
}

LRESULT Win32TextControl::onLookChange(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = defaultProcedure(message, wParam, lParam);
  if (CursorBlink* blink = cursorBlink()) blink->editChanged(handle());
  return result;
}

// --- Win32Edit

Win32Control::Style Win32Edit::style() const {
  return {L"Edit", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
}

void Win32Edit::fitToContent() {
  Rect fitted = bounds();
  fitted.height = unscaled(measureText().cy, parent().dpi()) + kEditFrameHeight;
  setFittedBounds(fitted);
  place();
}

void Win32Edit::selectWholeText() {
  if (handle() != nullptr) SendMessageW(handle(), EM_SETSEL, 0, -1);
}

// --- Win32Memo

Win32Control::Style Win32Memo::style() const {
  // Word wrap and no scroll bars; Enter starts a new line.
  return {L"Edit", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
}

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
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    result += text[i];
  }
  return result;
}

// --- Win32Label

Win32Control::Style Win32Label::style() const { return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0}; }

void Win32Label::putText(std::string_view text) {
  const std::wstring before = handle() != nullptr ? windowText(handle()) : std::wstring();
  Win32Control::putText(text);
  // Spoken by a screen reader whose focus is elsewhere, as the edit's
  // change gives the label its new text; the same text again is no news.
  if (handle() != nullptr && windowText(handle()) != before) AnnounceLiveRegionChange(handle());
}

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

bool Win32Button::pressedEnter() {
  events().clicked();
  return true;
}

}  // namespace toolkit::win32
