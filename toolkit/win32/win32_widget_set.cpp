// SPDX-License-Identifier: MIT
#include "win32_widget_set.h"

#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "win32_controls.h"
#include "win32_cursor_blink.h"
#include "win32_dialogs.h"
#include "win32_dpi.h"
#include "win32_icons.h"
#include "win32_text.h"
#include "win32_window.h"

namespace toolkit {

std::unique_ptr<WidgetSet> CreateWidgetSet(int* /*argc*/, char** /*argv*/) {
  return std::make_unique<win32::Win32WidgetSet>();
}

}  // namespace toolkit

namespace toolkit::win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
// Asks the application window to hand its activation to the main window.
constexpr UINT kActivateMain = WM_APP + 1;
// The one settings-change notification waiting to reach the program.
constexpr UINT kSettingsChanged = WM_APP + 2;

}  // namespace

HWND HandleOf(const NativeWindow& window) { return static_cast<const Win32Window&>(window).handle(); }

HWND HandleOf(const NativeControl& control) { return static_cast<const Win32Control&>(control).handle(); }

Win32WidgetSet::Win32WidgetSet() : icons_(std::make_unique<WindowIcons>()) {}

Win32WidgetSet::~Win32WidgetSet() {
  cursorBlink_.reset();
  destroyHandle();
  // The class icons, loaded with LR_SHARED, belong to the system; the
  // window's own go with the window.
  if (comInitialized_) CoUninitialize();
}

void Win32WidgetSet::loadIcons() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The window classes' icons, for a window that has none of its own: one
  // icon resource in six sizes, at the system DPI's sizes.
  bigIcon_ = static_cast<HICON>(
      LoadImageW(instance, kMainIcon, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance, kMainIcon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

void Win32WidgetSet::initialize(std::string_view title, ProgramEvents& events) {
  programEvents_ = &events;
  // The controls' accessible objects are COM objects of this thread,
  // handed to screen readers through COM.
  comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  loadIcons();

  WNDCLASSEXW windowClass{};
  windowClass.hIcon = bigIcon_;
  windowClass.hIconSm = smallIcon_;
  windowClass.lpszClassName = kApplicationClass;
  registerClass(windowClass);

  // Invisible by its size: a window of no extent in the middle of the
  // screen, which owns the main window and so carries the taskbar entry
  // with the title and the main icon.
  const std::wstring caption = widen(title);
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  // Started again, it keeps the window it has, under the new title.
  if (handle() != nullptr) {
    SetWindowTextW(handle(), caption.c_str());
  } else {
    makeWindow(0, kApplicationClass, caption.c_str(),
               WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr);
  }
  // The taskbar entry's icon, at the DPI of the application window's
  // monitor, the primary one, where the taskbar is.
  icons_->give(handle(), kMainIcon, DpiOfWindow(handle()));
  cursorBlink_ = std::make_unique<CursorBlink>(handle());
}

void Win32WidgetSet::reportFailedStart(std::string_view title, std::string_view message) noexcept {
  // No window of the program exists to own it.
  try {
    MessageBoxW(nullptr, widen(message).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    // Out of memory for the texts: nothing more can be shown.
  }
}

void Win32WidgetSet::settingsChanged() noexcept {
  if (programEvents_ == nullptr || settingsChangePosted_) return;
  // Every window the broadcast reaches hears it before the posted
  // notification is taken from the queue.
  if (handle() != nullptr && PostMessageW(handle(), kSettingsChanged, 0, 0) != FALSE) {
    settingsChangePosted_ = true;
    return;
  }
  programEvents_->settingsChanged();
}

BOOL CALLBACK Win32WidgetSet::collectShown(HWND window, LPARAM self) {
  auto* widgets = reinterpret_cast<Win32WidgetSet*>(self);
  if (window != widgets->handle() && IsWindowVisible(window) != FALSE) widgets->hiddenWhileMinimized_.push_back(window);
  return TRUE;
}

void Win32WidgetSet::minimize() {
  if (handle() == nullptr || IsIconic(handle()) != FALSE) return;
  // The main window remembers the control with the focus as it loses its
  // activation; a dialog open over it stays open, hidden with it.
  minimizing_ = true;
  hiddenWhileMinimized_.clear();
  EnumThreadWindows(GetCurrentThreadId(), collectShown, reinterpret_cast<LPARAM>(this));
  for (HWND window : hiddenWhileMinimized_) ShowWindow(window, SW_HIDE);
  ShowWindow(handle(), SW_MINIMIZE);
  minimizing_ = false;
}

void Win32WidgetSet::restore() {
  if (handle() == nullptr) return;
  minimizing_ = true;
  if (IsIconic(handle()) != FALSE) ShowWindow(handle(), SW_RESTORE);
  // Hidden, never minimised themselves: they come back in their normal
  // state at their place, the lowest first.
  for (auto window = hiddenWhileMinimized_.rbegin(); window != hiddenWhileMinimized_.rend(); ++window) {
    if (IsWindow(*window) != FALSE) ShowWindow(*window, SW_SHOWNA);
  }
  hiddenWhileMinimized_.clear();
  minimizing_ = false;
  activateProgram();
}

void Win32WidgetSet::activateProgram() {
  if (mainWindow_ == nullptr || mainWindow_->handle() == nullptr) return;
  HWND main = mainWindow_->handle();
  // A dialog open over the main window takes the activation instead.
  HWND target = GetLastActivePopup(main);
  if (target == nullptr || IsWindowVisible(target) == FALSE || IsWindowEnabled(target) == FALSE) target = main;
  if (IsWindowVisible(target) == FALSE || IsWindowEnabled(target) == FALSE) return;
  SetForegroundWindow(target);
  SetActiveWindow(target);
}

std::string Win32WidgetSet::executablePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::unique_ptr<NativeWindow> Win32WidgetSet::createWindow(WindowEvents& events) {
  return std::make_unique<Win32Window>(events, *this);
}

std::unique_ptr<NativeControl> Win32WidgetSet::createControl(ControlKind kind, ControlEvents& events,
                                                             NativeWindow& parent) {
  auto& window = static_cast<Win32Window&>(parent);
  switch (kind) {
    case ControlKind::Edit:
      return std::make_unique<Win32Edit>(events, window);
    case ControlKind::Label:
      return std::make_unique<Win32Label>(events, window);
    case ControlKind::Button:
      return std::make_unique<Win32Button>(events, window);
    case ControlKind::Memo:
      return std::make_unique<Win32Memo>(events, window);
  }
  return nullptr;
}

void Win32WidgetSet::setMainWindow(NativeWindow* window) { mainWindow_ = static_cast<Win32Window*>(window); }

void Win32WidgetSet::showApplicationWindow() {
  if (handle() != nullptr && IsWindowVisible(handle()) == FALSE) {
    ShowWindow(handle(), SW_SHOWNOACTIVATE);
  }
}

void Win32WidgetSet::activate(NativeWindow& window) {
  HWND handle = HandleOf(window);
  if (handle == nullptr) return;
  SetForegroundWindow(handle);
  SetActiveWindow(handle);
}

bool Win32WidgetSet::deliverOne() {
  MSG message{};
  if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) return false;
  // The quit message ends no loop here: only the main window's close does.
  if (message.message == WM_QUIT) return true;
  if (cursorBlink_ != nullptr) cursorBlink_->noticeInput(message.message);
  if (Win32Window* window = Win32Window::fromHandle(GetAncestor(message.hwnd, GA_ROOT))) {
    if (window->preTranslateKey(message)) return true;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void Win32WidgetSet::runLoop() {
  quit_ = false;
  for (;;) {
    // Everything waiting is delivered, even after the main window was
    // closed in this pass; only then does the loop end.
    while (deliverOne()) {
    }
    if (quit_) break;
    // Blocks until the next message: no timers, no idle work.
    WaitMessage();
  }
  quit_ = false;
}

void Win32WidgetSet::quitLoop() { quit_ = true; }

void Win32WidgetSet::deliverWaiting() {
  while (deliverOne()) {
  }
}

bool Win32WidgetSet::showDialog(const DialogRequest& request) {
  // The owner: the program's active window, else the main window, else the
  // application window, on which a dialog before the main window stands
  // on its own.
  // The application window is active only when nothing else is: it
  // counts as no window.
  HWND active = GetActiveWindow();
  if (active == handle() || (active != nullptr && IsWindowVisible(active) == FALSE)) active = nullptr;
  HWND owner = active;
  if (owner == nullptr && mainWindow_ != nullptr) owner = mainWindow_->handle();
  if (owner == nullptr) {
    // Shown first: an owner that is not visible gives the dialog no
    // taskbar button, and behind another window only Alt+Tab would find it.
    owner = handle();
    showApplicationWindow();
  }
  const bool ok = RunDialog(request, owner);
  if (active != nullptr && IsWindow(active) != FALSE && GetActiveWindow() != active) SetActiveWindow(active);
  return ok;
}

void Win32WidgetSet::releaseMouseCapture() {
  if (GetCapture() != nullptr) ReleaseCapture();
}

void Win32WidgetSet::setCursorBlinkTimeout(std::chrono::milliseconds timeout) {
  if (cursorBlink_ != nullptr) cursorBlink_->setTimeout(timeout);
}

LRESULT Win32WidgetSet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTINGCHANGE:
      settingsChanged();
      break;
    case kSettingsChanged:
      settingsChangePosted_ = false;
      if (programEvents_ != nullptr) programEvents_->settingsChanged();
      return 0;
    case WM_ACTIVATE:
      // Activated through its taskbar entry: the main window takes over,
      // restored first when the program was minimised.
      if (LOWORD(wParam) != WA_INACTIVE && !minimizing_) PostMessageW(handle(), kActivateMain, 0, 0);
      break;
    case kActivateMain:
      if (IsIconic(handle()) != FALSE) {
        restore();
      } else if (GetActiveWindow() == handle()) {
        activateProgram();
      }
      return 0;
    case WM_SIZE:
      // Restored from outside, as Alt+Tab and the taskbar do: the windows
      // hidden with it come back.
      if (wParam == SIZE_RESTORED && !minimizing_ && !hiddenWhileMinimized_.empty()) restore();
      break;
    case WM_SYSCOMMAND:
      // The taskbar entry's commands, taken even while a dialog has
      // disabled the program's windows: the dialog goes and comes back
      // with them.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        minimize();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(handle()) != FALSE) {
        restore();
        return 0;
      }
      break;
    case WM_DPICHANGED:
      // Its monitor's scale changed: the taskbar entry's icon follows. The
      // window has no extent, so it stays where it is.
      if (HIWORD(wParam) != 0) icons_->give(handle(), kMainIcon, HIWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == CursorBlink::kTimerId && cursorBlink_ != nullptr) {
        cursorBlink_->timedOut();
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing the taskbar entry closes the main window.
      if (mainWindow_ != nullptr && mainWindow_->handle() != nullptr)
        PostMessageW(mainWindow_->handle(), WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle(), message, wParam, lParam);
}

}  // namespace toolkit::win32
