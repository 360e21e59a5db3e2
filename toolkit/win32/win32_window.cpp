// SPDX-License-Identifier: MIT
#include "win32_window.h"

#include <algorithm>

#include "win32_controls.h"
#include "win32_dpi.h"
#include "win32_icons.h"
#include "win32_text.h"
#include "win32_widget_set.h"

namespace toolkit::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr int kFirstControlId = 100;

}  // namespace

Win32Window::Win32Window(WindowEvents& events, Win32WidgetSet& widgetSet)
    : events_(events), widgetSet_(widgetSet), icons_(std::make_unique<WindowIcons>()) {}

Win32Window::~Win32Window() {
  destroyHandle();
  if (font_ != nullptr) DeleteObject(font_);
}

std::string Win32Window::getCaption() const { return narrow(handle() != nullptr ? windowText(handle()) : caption_); }

void Win32Window::putCaption(std::string_view caption) {
  caption_ = widen(caption);
  if (handle() != nullptr) SetWindowTextW(handle(), caption_.c_str());
}

UINT Win32Window::dpi() const {
  if (handle() != nullptr) return dpi_ != 0 ? dpi_ : DpiOfWindow(handle());
  return DpiAtPoint(POINT{area_.left, area_.top});
}

HFONT Win32Window::font() {
  if (font_ == nullptr || fontDpi_ != dpi()) remakeFont();
  return font_;
}

void Win32Window::remakeFont() {
  const UINT current = dpi();
  // A control keeps the handle WM_SETFONT gave it, not a copy: the old
  // font goes only once no control holds it any more.
  HFONT previous = font_;
  font_ = CreateMessageFont(current);
  fontDpi_ = current;
  for (Win32Control* control : controls_) control->takeFont(font_);
  if (previous != nullptr) DeleteObject(previous);
}

Rect Win32Window::clientArea() const {
  if (handle() == nullptr) return area_;
  RECT client{};
  GetClientRect(handle(), &client);
  POINT origin{0, 0};
  ClientToScreen(handle(), &origin);
  const UINT current = dpi();
  return {unscaled(origin.x, current), unscaled(origin.y, current), unscaled(client.right, current),
          unscaled(client.bottom, current)};
}

void Win32Window::setClientArea(const Rect& area) {
  area_ = area;
  if (handle() != nullptr) placeFrame();
}

void Win32Window::placeFrame() {
  const UINT current = dpi();
  const RECT client{scaled(area_.left, current), scaled(area_.top, current), scaled(area_.left + area_.width, current),
                    scaled(area_.top + area_.height, current)};
  const RECT frame = FrameAround(client, kStyle, kExStyle, current);
  SetWindowPos(handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::setTabStops(const std::vector<NativeControl*>& stops) {
  tabStops_.clear();
  for (NativeControl* stop : stops) tabStops_.push_back(static_cast<Win32Control*>(stop));
}

void Win32Window::addControl(Win32Control& control) { controls_.push_back(&control); }

void Win32Window::removeControl(const Win32Control& control) {
  std::erase(controls_, &control);
  std::erase(tabStops_, &control);
}

void Win32Window::registerClass() {
  // Named after the form's class, which is known only once the form is
  // fully constructed.
  className_ = widen(events_.className());
  WNDCLASSEXW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.hIcon = widgetSet_.bigIcon();
  windowClass.hIconSm = widgetSet_.smallIcon();
  windowClass.lpszClassName = className_.c_str();
  BaseWindow::registerClass(windowClass);
}

void Win32Window::createHandle() {
  if (handle() != nullptr) return;
  registerClass();
  // Placed at the stored position once it exists, when its DPI is known.
  makeWindow(kExStyle, className_.c_str(), caption_.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
             CW_USEDEFAULT, widgetSet_.applicationWindow());
  dpi_ = DpiOfWindow(handle());
  // The main window shows the application's icon in its title bar, at
  // its own DPI.
  icons_->give(handle(), kMainIcon, dpi_);
  placeFrame();
  int id = kFirstControlId;
  for (Win32Control* control : controls_) control->createHandle(handle(), id++);
}

void Win32Window::showInNormalState() {
  if (handle() == nullptr) createHandle();
  if (widgetSet_.mainWindow() == this) widgetSet_.showApplicationWindow();
  ShowWindow(handle(), SW_SHOWNORMAL);
  UpdateWindow(handle());
}

bool Win32Window::shown() const { return handle() != nullptr && IsWindowVisible(handle()) != FALSE; }

void Win32Window::focusControl(NativeControl& control) {
  focusAs(static_cast<Win32Control&>(control).handle(), FocusEntry::Keyboard);
}

void Win32Window::focusAs(HWND control, FocusEntry entry) {
  if (control == nullptr) return;
  setNextFocusEntry(entry);
  SetFocus(control);
  setNextFocusEntry(std::nullopt);
}

void Win32Window::rememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(handle(), focus) != FALSE) lastFocus_ = focus;
}

void Win32Window::restoreFocus() {
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) != FALSE && IsChild(handle(), lastFocus_) != FALSE) {
    focusAs(lastFocus_, FocusEntry::Restored);
  }
}

bool Win32Window::preTranslateKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (message.wParam == VK_TAB && !control && !alt) {
    moveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (message.wParam == VK_RETURN) {
    if (Win32Control* control = controlOf(message.hwnd)) return control->pressedEnter();
  }
  return false;
}

void Win32Window::moveFocus(bool backwards) {
  std::vector<Win32Control*> stops;
  for (Win32Control* stop : tabStops_) {
    HWND handle = stop->handle();
    if (handle != nullptr && IsWindowVisible(handle) != FALSE && IsWindowEnabled(handle) != FALSE)
      stops.push_back(stop);
  }
  if (stops.empty()) return;
  HWND focus = GetFocus();
  const auto at =
      std::find_if(stops.begin(), stops.end(), [focus](const Win32Control* c) { return c->handle() == focus; });
  std::size_t next = 0;
  if (at != stops.end()) {
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    next = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
  } else if (backwards) {
    next = stops.size() - 1;
  }
  focusAs(stops[next]->handle(), FocusEntry::Keyboard);
  showKeyboardCues();
}

void Win32Window::showKeyboardCues() {
  // The dialog manager clears the "hide focus" and "hide access keys"
  // state on the first key that moves the focus; Tab is the window's own
  // here, so it does the same. Until then, under the system's default
  // setting, a control reached by Tab draws no focus rectangle. Sent to
  // the top-level window, the change reaches every control in it.
  constexpr WORD kCues = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  if ((SendMessageW(handle(), WM_QUERYUISTATE, 0, 0) & kCues) == 0) return;
  SendMessageW(handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, kCues), 0);
}

void Win32Window::applyFont() {
  for (Win32Control* control : controls_) control->rescale();
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return onCommand(wParam, lParam);
    case WM_CLOSE:
      return onClose();
    case WM_ACTIVATE:
      return onActivate(wParam, lParam);
    case WM_SETFOCUS:
      return onSetFocus();
    case WM_SETTINGCHANGE:
      return onSettingChange(wParam, lParam);
    case WM_DPICHANGED:
      return onDpiChanged(wParam, lParam);
    case WM_SYSCOMMAND:
      return onSysCommand(wParam, lParam);
    case WM_CTLCOLORSTATIC:
      return onColorStatic(wParam, lParam);
    default:
      return DefWindowProcW(handle(), message, wParam, lParam);
  }
}

Win32Control* Win32Window::controlOf(HWND child) const {
  // Only a child of this window can be one of its controls: a window of
  // any other process or of another form is never looked into.
  if (child == nullptr || GetParent(child) != handle()) return nullptr;
  return Win32Control::fromHandle(child);
}

LRESULT Win32Window::onCommand(WPARAM wParam, LPARAM lParam) {
  if (Win32Control* control = controlOf(reinterpret_cast<HWND>(lParam))) control->notified(HIWORD(wParam));
  return 0;
}

LRESULT Win32Window::onClose() {
  // Never DefWindowProc's destruction: the main window ends the program
  // and goes away at shutdown; another window only hides.
  if (events_.closeRequested()) ShowWindow(handle(), SW_HIDE);
  return 0;
}

LRESULT Win32Window::onActivate(WPARAM wParam, LPARAM lParam) {
  const WORD state = LOWORD(wParam);
  const bool minimized = HIWORD(wParam) != 0;
  if (state == WA_INACTIVE) {
    rememberFocus();
    return DefWindowProcW(handle(), WM_ACTIVATE, wParam, lParam);
  }
  if (minimized) return DefWindowProcW(handle(), WM_ACTIVATE, wParam, lParam);
  // Becoming active again gives the focus back to the control that had
  // it, which is not entering it anew.
  if (lastFocus_ != nullptr) {
    restoreFocus();
    return 0;
  }
  return DefWindowProcW(handle(), WM_ACTIVATE, wParam, lParam);
}

LRESULT Win32Window::onSetFocus() {
  restoreFocus();
  return 0;
}

LRESULT Win32Window::onSettingChange(WPARAM wParam, LPARAM lParam) {
  // The user's text size (the message font) changed: the controls take the
  // new font and fit themselves to it, as after a DPI change; the frame and
  // the other sizes of the stored layout stay.
  if (wParam == SPI_SETNONCLIENTMETRICS && handle() != nullptr) {
    remakeFont();
    applyFont();
  }
  // Whatever the setting: the program's action runs between two handlers.
  widgetSet_.settingsChanged();
  return DefWindowProcW(handle(), WM_SETTINGCHANGE, wParam, lParam);
}

LRESULT Win32Window::onDpiChanged(WPARAM wParam, LPARAM lParam) {
  // The stored 96-DPI layout scaled once more, to the new monitor: the
  // frame where the system suggests, the controls placed, given the new
  // font and fitted to it as at start-up.
  const UINT newDpi = HIWORD(wParam);
  if (newDpi != 0) dpi_ = newDpi;
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  font();
  applyFont();
  icons_->give(handle(), kMainIcon, dpi_);
  return 0;
}

LRESULT Win32Window::onSysCommand(WPARAM wParam, LPARAM lParam) {
  // The main window is minimised with the program, through the application
  // window that owns the taskbar entry. A disabled window takes no system
  // command, as DefWindowProc has it.
  if ((wParam & 0xFFF0) == SC_MINIMIZE && widgetSet_.mainWindow() == this) {
    if (IsWindowEnabled(handle()) != FALSE) widgetSet_.minimize();
    return 0;
  }
  return DefWindowProcW(handle(), WM_SYSCOMMAND, wParam, lParam);
}

LRESULT Win32Window::onColorStatic(WPARAM wParam, LPARAM /*lParam*/) {
  // The label has no background of its own: the window's shows through.
  auto* context = reinterpret_cast<HDC>(wParam);
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace toolkit::win32
