// SPDX-License-Identifier: MIT
#include "win32_cursor_blink.h"

#include <algorithm>
#include <optional>

namespace toolkit::win32 {

namespace {

std::optional<UserInput> userInputOf(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return UserInput::Key;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
      return UserInput::MouseButton;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return UserInput::Wheel;
    case WM_POINTERDOWN:
    case WM_TOUCH:
      return UserInput::Touch;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      return UserInput::InputMethod;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      return UserInput::PointerMotion;
    default:
      return std::nullopt;
  }
}

// SPI_GETCARETTIMEOUT, which headers for Windows before 10 1709 lack.
constexpr UINT kGetCaretTimeout = 0x2022;

std::optional<bool> systemCaretTimeoutOverride;

// Asked once per cursor blink: the setting is there, or not, for as long as
// the system runs; its value is the user's and the system's alone.
bool systemHasCaretTimeout() {
  if (systemCaretTimeoutOverride) return *systemCaretTimeoutOverride;
  DWORD timeout = 0;
  return SystemParametersInfoW(kGetCaretTimeout, 0, &timeout, 0) != FALSE;
}

// The caret of this thread, in client coordinates of its window.
std::optional<GUITHREADINFO> caretInfo() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (GetGUIThreadInfo(GetCurrentThreadId(), &info) == FALSE || info.hwndCaret == nullptr) return std::nullopt;
  return info;
}

}  // namespace

void OverrideSystemCaretTimeout(std::optional<bool> available) noexcept { systemCaretTimeoutOverride = available; }

CursorBlink::CursorBlink(HWND timerWindow, std::chrono::milliseconds timeout)
    : systemTimesOut_(systemHasCaretTimeout()), timerWindow_(timerWindow), timeout_(timeout) {
  restart();
}

CursorBlink::~CursorBlink() {
  if (timerWindow_ != nullptr) KillTimer(timerWindow_, kTimerId);
}

void CursorBlink::setTimeout(std::chrono::milliseconds timeout) {
  timeout_ = timeout;
  restart();
}

void CursorBlink::noticeInput(UINT message) {
  const std::optional<UserInput> input = userInputOf(message);
  if (input && restartsCursorBlink(*input)) restart();
}

void CursorBlink::restart() {
  if (systemTimesOut_) return;
  // A timer set again with the same id counts afresh.
  if (timerWindow_ != nullptr) SetTimer(timerWindow_, kTimerId, static_cast<UINT>(timeout_.count()), nullptr);
  if (steadyEdit_ == nullptr) return;
  HWND edit = steadyEdit_;
  steadyEdit_ = nullptr;
  // Painted without the steady caret before the system's own shows again.
  RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ShowCaret(edit);
}

void CursorBlink::timedOut() {
  // Once: from now on nothing wakes the program until the next input.
  if (timerWindow_ != nullptr) KillTimer(timerWindow_, kTimerId);
  if (systemTimesOut_ || steadyEdit_ != nullptr) return;
  const std::optional<GUITHREADINFO> caret = caretInfo();
  if (!caret || !isEdit(caret->hwndCaret)) return;
  if (HideCaret(caret->hwndCaret) == FALSE) return;
  steadyEdit_ = caret->hwndCaret;
  InvalidateRect(steadyEdit_, &caret->rcCaret, TRUE);
}

bool CursorBlink::isEdit(HWND window) const { return std::find(edits_.begin(), edits_.end(), window) != edits_.end(); }

void CursorBlink::addEdit(HWND edit) {
  if (!systemTimesOut_ && !isEdit(edit)) edits_.push_back(edit);
}

void CursorBlink::removeEdit(HWND edit) {
  std::erase(edits_, edit);
  if (steadyEdit_ == edit) steadyEdit_ = nullptr;
}

void CursorBlink::editFocused() { restart(); }

void CursorBlink::editFontChanging(HWND edit) {
  // Blinks again for a while.
  if (steadyEdit_ == edit) restart();
}

void CursorBlink::editLosingFocus(HWND edit) {
  if (steadyEdit_ != edit) return;
  // The edit destroys its caret, and the hiding with it.
  steadyEdit_ = nullptr;
  InvalidateRect(edit, nullptr, TRUE);
}

void CursorBlink::editChanged(HWND edit) {
  // The edit may have drawn itself or scrolled outside its painting: all
  // of it painted afresh leaves no steady caret behind at an old place.
  if (steadyEdit_ == edit) InvalidateRect(edit, nullptr, TRUE);
}

HRGN CursorBlink::regionToPaint(HWND edit) const {
  if (steadyEdit_ != edit) return nullptr;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (region != nullptr && GetUpdateRgn(edit, region, FALSE) == ERROR) {
    DeleteObject(region);
    return nullptr;
  }
  return region;
}

void CursorBlink::paintOver(HWND edit, HRGN painted) const {
  if (steadyEdit_ != edit || painted == nullptr) return;
  const std::optional<GUITHREADINFO> caret = caretInfo();
  if (!caret || caret->hwndCaret != edit) return;
  HDC dc = GetDC(edit);
  if (dc == nullptr) return;
  // Only what was painted just now: elsewhere the steady caret is still
  // there, and inverting it again would wipe it out.
  SelectClipRgn(dc, painted);
  // The system's caret without a bitmap inverts what is under it.
  const RECT& box = caret->rcCaret;
  PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, DSTINVERT);
  ReleaseDC(edit, dc);
}

}  // namespace toolkit::win32
