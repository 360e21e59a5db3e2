// SPDX-License-Identifier: MIT
// The core tests' driver on the Win32 widget set, in-process: keys through
// SendInput as the keyboard sends them, clicks and the close command as
// the messages the system posts, the settings-change notification as the
// system sends it, and task dialogs found among the program's top-level
// windows (class #32770) and answered through their own buttons and keys.

#include <gtest/gtest.h>

#include <windows.h>
// windows.h first.
#include <oleacc.h>

#include <map>
#include <memory>

#include "core/ui_driver.h"
#include "toolkit/application.h"
#include "toolkit/win32/win32_cursor_blink.h"
#include "toolkit/win32/win32_dpi.h"
#include "toolkit/win32/win32_text.h"
#include "toolkit/win32/win32_widget_set.h"
#include "win32/win32_test_windows.h"

namespace ui {

namespace {

using toolkit::win32::HandleOf;
using toolkit::win32::narrow;
using toolkit::win32::widen;
using toolkit::win32::windowText;
using win32_test::className;
using win32_test::sendKey;
using win32_test::tap;

// How long each input helper delivers messages before it returns, so that what the input set off
// has been handled by the time a test checks it.
constexpr DWORD kSettleMilliseconds = 30;

// The core's caret cases describe the program's own time-out. A Windows
// that stops the caret's blinking itself would have the widget set leave
// the caret to it, so on every system these cases run as where it has
// none (as under Wine); the system's way has cases of its own.
[[maybe_unused]] const bool kProgramsCaretTimeout = [] {
  toolkit::win32::OverrideSystemCaretTimeout(false);
  return true;
}();

// Delivers the program's waiting messages, as its event loop would.
void deliverToProgram() {
  // Without an Application no widget set exists to ask, so the plain queue loop stands in. The
  // test is made at each call, because `pump` calls this over and over and the Application may
  // come or go meanwhile.
  if (toolkit::Application != nullptr) {
    toolkit::TestSeam::widgetSet(*toolkit::Application).deliverWaiting();
  } else {
    win32_test::dispatchWaiting();
  }
}

void pump(DWORD milliseconds) { win32_test::pump(milliseconds, deliverToProgram); }

// A character as the keyboard sends one it has no key for.
void sendCharacter(wchar_t character, bool up) {
  // With KEYEVENTF_UNICODE the virtual key stays 0 and the scan code field carries the UTF-16
  // unit, so the result doesn't depend on the keyboard layout.
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(character);
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof(input));
}

// Finds the form by comparing native handles. A window that is no form's, such as the application
// window as a dialog's owner, gives null.
const toolkit::TForm* formOf(HWND window) {
  // A null window is turned away first, since a form without a native window has a null handle too
  // and would match it.
  if (toolkit::Application == nullptr || window == nullptr) return nullptr;
  for (const auto& form : toolkit::TestSeam::forms(*toolkit::Application)) {
    if (HandleOf(form->native()) == window) return form.get();
  }
  return nullptr;
}

// What `describe` hands to `checkEnabled` through the LPARAM. It can live on the caller's stack
// because EnumThreadWindows returns only after its last callback.
struct OthersEnabled {
  HWND dialog;
  bool anyEnabled = false;
};

// Looks for a window the user could still reach beside the dialog. The input method's helper
// window, of class IME, isn't the program's and doesn't count. It returns TRUE throughout, so the
// enumeration runs to its end.
BOOL CALLBACK checkEnabled(HWND window, LPARAM state) {
  auto* others = reinterpret_cast<OthersEnabled*>(state);
  if (window != others->dialog && IsWindowVisible(window) != FALSE && IsWindowEnabled(window) != FALSE &&
      className(window) != L"IME") {
    others->anyEnabled = true;
  }
  return TRUE;
}

// Takes down everything about the dialog at once, as copies, because the tests look at it after
// the dialog is gone. It must run before the answer is given.
SeenDialog describe(HWND dialog) {
  const win32_test::DialogContents contents = win32_test::readDialog(dialog);
  SeenDialog seen;
  seen.caption = contents.caption;
  seen.text = contents.text;
  seen.anyIcon = contents.icon != nullptr;
  // The standard error icon is the system's IDI_ERROR.
  seen.errorIcon = contents.icon != nullptr;
  seen.buttons = contents.buttons;
  seen.defaultButton = contents.defaultButton;
  seen.owner = formOf(contents.owner);
  RECT box{};
  GetWindowRect(dialog, &box);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& screen = monitor.rcMonitor;
  // The sums of opposite edges are twice the centres, which avoids halving odd sizes. The limit of
  // 4 therefore allows 2 pixels: a box from 760 to 1164 on a screen 1920 wide gives 1924 - 1920 =
  // 4 and still passes.
  const long dx = (box.left + box.right) - (screen.left + screen.right);
  const long dy = (box.top + box.bottom) - (screen.top + screen.bottom);
  seen.centredOnScreen = dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4;
  OthersEnabled others{dialog};
  EnumThreadWindows(GetCurrentThreadId(), checkEnabled, reinterpret_cast<LPARAM>(&others));
  seen.otherWindowsDisabled = !others.anyEnabled;
  return seen;
}

// Compares the raw caption, access key mark included: "&OK" and "OK" are different here. Null if
// no visible button has it.
HWND buttonCaptioned(HWND dialog, const std::string& caption) {
  for (HWND button : win32_test::visibleChildren(dialog).buttons) {
    if (narrow(windowText(button)) == caption) return button;
  }
  return nullptr;
}

// Clicks and the close command are posted, not sent, so the timer callback that calls this returns
// before the dialog acts on them. Keys go through SendInput to whichever window has the keyboard,
// so those answers need the dialog to be active.
void give(HWND dialog, Answer answer) {
  switch (answer) {
    case Answer::ClickOk:
      PostMessageW(buttonCaptioned(dialog, "&OK"), BM_CLICK, 0, 0);
      break;
    case Answer::ClickCancel:
      PostMessageW(buttonCaptioned(dialog, "Cancel"), BM_CLICK, 0, 0);
      break;
    case Answer::Enter:
      tap(VK_RETURN);
      break;
    case Answer::Escape:
      tap(VK_ESCAPE);
      break;
    case Answer::CloseButton:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

// Test-side timers: the program itself sets none.
std::map<UINT_PTR, std::function<void()>>& laterCalls() {
  // Calls still waiting, by timer id. A timer's callback gets no pointer of ours, only the id, so
  // `runLater` finds its call here.
  static std::map<UINT_PTR, std::function<void()>> calls;
  return calls;
}

void CALLBACK runLater(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  // A timer set with SetTimer repeats until it is killed; this makes the call happen once.
  KillTimer(nullptr, id);
  auto& calls = laterCalls();
  const auto found = calls.find(id);
  if (found == calls.end()) return;
  // The call is moved out and its entry erased before it runs, since it may itself use `later` or
  // `forgetLater`, or open a dialog whose message loop fires further timers.
  const std::function<void()> call = std::move(found->second);
  calls.erase(found);
  call();
}

}  // namespace

// Answers dialogs from a thread timer. The code that opens a modal dialog is blocked until it
// closes, but the dialog's own message loop still dispatches timer messages, so `poll` runs inside
// it. Each new dialog takes the next answer in order.
struct DialogAnswerer::State {
  std::vector<Answer> answers;
  std::function<void()> whileOpen;
  std::vector<SeenDialog>* seen = nullptr;
  std::size_t next = 0;
  UINT_PTR timer = 0;
  // The dialog last answered, kept only to compare handles.
  HWND answered = nullptr;

  // Leads from a timer id back to its State, as the callback gets nothing else. With one entry per
  // running timer, several answerers can be alive at once.
  static std::map<UINT_PTR, State*>& timers() {
    static std::map<UINT_PTR, State*> all;
    return all;
  }

  static void CALLBACK tick(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    const auto found = timers().find(id);
    if (found != timers().end()) found->second->poll();
  }

  void start() {
    // Without a window the id passed in is ignored and the system returns a fresh one, which is
    // the one to keep and to kill. It ticks about every 10 milliseconds.
    timer = SetTimer(nullptr, 0, 10, tick);
    timers()[timer] = this;
  }

  void stop() {
    // May be called twice: `poll` stops the timer once the answers are used up, and the destructor
    // stops it again.
    if (timer == 0) return;
    KillTimer(nullptr, timer);
    timers().erase(timer);
    timer = 0;
  }

  void poll() {
    // Noticed on the tick after the last answer. A dialog opened beyond the answers given is
    // neither recorded nor closed.
    if (next >= answers.size()) {
      stop();
      return;
    }
    HWND dialog = win32_test::openDialog();
    // A dialog already answered may still be on its way out.
    if (dialog == nullptr || dialog == answered) return;
    // Marked before `whileOpen` runs: that function may deliver messages, and a tick arriving then
    // would otherwise record and answer the same dialog a second time.
    answered = dialog;
    seen->push_back(describe(dialog));
    if (whileOpen) whileOpen();
    // The answer comes last, so that `describe` and `whileOpen` both find the dialog still open.
    give(dialog, answers[next++]);
  }
};

DialogAnswerer::DialogAnswerer(std::vector<Answer> answers, std::function<void()> whileOpen) : state_(new State) {
  state_->answers = std::move(answers);
  state_->whileOpen = std::move(whileOpen);
  // State writes straight into the answerer's own `seen`, so the answerer must stay where it is
  // for as long as the timer runs.
  state_->seen = &seen;
  state_->start();
}

DialogAnswerer::~DialogAnswerer() {
  // The timer goes before the State, or a later tick would reach a deleted object through the map.
  state_->stop();
  delete state_;
}

void showAndActivate(toolkit::TForm& form) {
  form.Show();
  HWND window = HandleOf(form.native());
  // Keys sent through SendInput go to the foreground window, so a test that types needs this
  // first. If activation fails, the expectation below records it and the test goes on.
  win32_test::activate(window, deliverToProgram);
  EXPECT_EQ(GetActiveWindow(), window);
  pump(kSettleMilliseconds);
}

bool isActive(const toolkit::TForm& form) { return GetActiveWindow() == HandleOf(form.native()); }

// Sends each UTF-16 unit as its own press and release, and lets the program handle it before the
// next.
void type(std::string_view characters) {
  for (wchar_t c : widen(characters)) {
    sendCharacter(c, false);
    sendCharacter(c, true);
    pump(5);
  }
  pump(kSettleMilliseconds);
}

void press(Key key) {
  switch (key) {
    case Key::Tab:
      tap(VK_TAB);
      break;
    case Key::ShiftTab:
      // Shift is held down around the Tab and must be released again, or it would stay down for
      // every key after it.
      sendKey(VK_SHIFT, false);
      tap(VK_TAB);
      sendKey(VK_SHIFT, true);
      break;
    case Key::Enter:
      tap(VK_RETURN);
      break;
    case Key::Space:
      tap(VK_SPACE);
      break;
    case Key::Backspace:
      tap(VK_BACK);
      break;
    case Key::Home:
      tap(VK_HOME);
      break;
    case Key::End:
      tap(VK_END);
      break;
    case Key::Right:
      tap(VK_RIGHT);
      break;
  }
  pump(kSettleMilliseconds);
}

void click(toolkit::TControl& control) {
  queueClick(control);
  pump(kSettleMilliseconds);
}

// A click through the system's input, which finds its target by screen position: a window lying
// over the control gets it instead. `queueClick` names the control's window directly.
void clickOnScreen(toolkit::TControl& control) {
  HWND window = HandleOf(toolkit::TestSeam::nativeOf(control));
  RECT box{};
  GetWindowRect(window, &box);
  // Absolute pointer positions run from 0 to 65535 across the primary
  // screen.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The last pixel maps to 65535, hence the extent less one. On a screen 1920 wide, position 960
  // gives 960 * 65535 / 1919 = 32784.
  const auto absolute = [](long position, int extent) { return static_cast<LONG>((position * 65535L) / (extent - 1)); };
  INPUT input[3] = {};
  for (INPUT& each : input) {
    each.type = INPUT_MOUSE;
    each.mi.dx = absolute((box.left + box.right) / 2, screenWidth);
    each.mi.dy = absolute((box.top + box.bottom) / 2, screenHeight);
  }
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  // One call for move, press and release, so no other input can come between them.
  SendInput(3, input, sizeof(INPUT));
  pump(kSettleMilliseconds);
}

// Leaves the click in the queue undelivered, so a test can do something else before the program
// sees it; `click` delivers it too. A client area starts at 0,0, so right and bottom are its size:
// 75 by 25 is clicked at 37,12.
void queueClick(toolkit::TControl& control) {
  HWND window = HandleOf(toolkit::TestSeam::nativeOf(control));
  RECT area{};
  GetClientRect(window, &area);
  const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(window, WM_LBUTTONUP, 0, middle);
}

// Only the messages are posted; the real pointer stays where it is.
void movePointerOver(toolkit::TControl& control) {
  HWND window = HandleOf(toolkit::TestSeam::nativeOf(control));
  RECT area{};
  GetClientRect(window, &area);
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(area.right / 2, area.bottom / 2));
  pump(kSettleMilliseconds);
}

void captureMouse(toolkit::TControl& control) { SetCapture(HandleOf(toolkit::TestSeam::nativeOf(control))); }

// GetCapture knows only this thread's windows, which is enough as the program runs on the test's
// thread.
bool mouseCaptured() { return GetCapture() != nullptr; }

void automationClick(toolkit::TControl& button) {
  PostMessageW(HandleOf(toolkit::TestSeam::nativeOf(button)), BM_CLICK, 0, 0);
  pump(kSettleMilliseconds);
}

void automationSetText(toolkit::TEdit& edit, std::string_view text) {
  const std::wstring wide = widen(text);
  // Sent rather than posted: the text is a local buffer and must outlive the handling of the
  // message.
  SendMessageW(HandleOf(toolkit::TestSeam::nativeOf(edit)), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  pump(kSettleMilliseconds);
}

// Returns without delivering anything, so the form hasn't yet heard of it; follow with `settle` to
// see the effect.
void requestClose(toolkit::TForm& form) { PostMessageW(HandleOf(form.native()), WM_SYSCOMMAND, SC_CLOSE, 0); }

void notifySettingsChange(toolkit::TForm& form) {
  SendMessageW(HandleOf(form.native()), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  // The program hears of it through its queue.
  pump(kSettleMilliseconds);
}

// The call runs only while messages are being delivered, so storing it after SetTimer is early
// enough. The system raises the 1 millisecond to its own minimum.
void later(std::function<void()> call) {
  const UINT_PTR id = SetTimer(nullptr, 0, 1, runLater);
  laterCalls()[id] = std::move(call);
}

// Calls already run have left the map, so this kills just the timers still waiting.
void forgetLater() {
  for (const auto& [id, call] : laterCalls()) KillTimer(nullptr, id);
  laterCalls().clear();
}

void settle() { pump(kSettleMilliseconds); }

bool anyDialogOpen() { return win32_test::openDialog() != nullptr; }

int displayDpi(const toolkit::TForm& form) {
  return static_cast<int>(toolkit::win32::DpiOfWindow(HandleOf(form.native())));
}

DisplaySize displaySize(const toolkit::TForm& form) {
  RECT client{};
  GetClientRect(HandleOf(form.native()), &client);
  return {client.right, client.bottom};
}

// The whole window with its borders, unlike a form's size above, which is its client area.
DisplaySize displaySize(const toolkit::TControl& control) {
  RECT box{};
  GetWindowRect(HandleOf(toolkit::TestSeam::nativeOf(control)), &box);
  return {box.right - box.left, box.bottom - box.top};
}

DisplayRect placeInWindow(const toolkit::TControl& control) {
  HWND window = HandleOf(toolkit::TestSeam::nativeOf(control));
  RECT box{};
  GetWindowRect(window, &box);
  // From screen coordinates (null) to the client area of the top-level window, whatever lies
  // between. The rectangle is passed as its two corner points.
  MapWindowPoints(nullptr, GetAncestor(window, GA_ROOT), reinterpret_cast<POINT*>(&box), 2);
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

void resize(toolkit::TForm& form, DisplaySize size) {
  HWND window = HandleOf(form.native());
  RECT frame{};
  RECT client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  // SetWindowPos takes the outer size, so the frame's share is added: outer 316, client 300 and a
  // wish for 400 give 400 + 316 - 300 = 416.
  const int width = size.width + (frame.right - frame.left) - client.right;
  const int height = size.height + (frame.bottom - frame.top) - client.bottom;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump(kSettleMilliseconds);
}

bool hasNativeWindow(const toolkit::TForm& form) {
  HWND window = HandleOf(form.native());
  return window != nullptr && IsWindow(window) != FALSE;
}

bool shown(const toolkit::TForm& form) { return IsWindowVisible(HandleOf(form.native())) != FALSE; }

bool shownNormal(const toolkit::TForm& form) {
  HWND window = HandleOf(form.native());
  return IsWindowVisible(window) != FALSE && IsIconic(window) == FALSE && IsZoomed(window) == FALSE;
}

bool insideWindow(const toolkit::TControl& control, const toolkit::TForm& form) {
  // Holds only for a direct child of the form's window.
  return GetParent(HandleOf(toolkit::TestSeam::nativeOf(control))) == HandleOf(form.native());
}

SeenMemo seeMemo(toolkit::TMemo& memo) {
  const LONG_PTR style = GetWindowLongPtrW(HandleOf(toolkit::TestSeam::nativeOf(memo)), GWL_STYLE);
  // A multi-line edit without horizontal scrolling breaks its lines at its
  // width.
  return {(style & ES_MULTILINE) != 0 && (style & ES_AUTOHSCROLL) == 0, (style & WS_VSCROLL) != 0,
          (style & WS_HSCROLL) != 0};
}

namespace {

// The control's accessible object, asked for as a screen reader asks for
// it: the system sends the control WM_GETOBJECT.
struct AccessibleOf {
  // Holds one reference, released in the destructor; copying is ruled out because two owners would
  // release it twice. After a failure the object is null and the test has a failure recorded, so
  // users check for null before calling it.
  explicit AccessibleOf(const toolkit::TControl& control) {
    const HRESULT result =
        AccessibleObjectFromWindow(HandleOf(toolkit::TestSeam::nativeOf(control)), static_cast<DWORD>(OBJID_CLIENT),
                                   IID_IAccessible, reinterpret_cast<void**>(&object));
    if (FAILED(result)) object = nullptr;
    EXPECT_NE(object, nullptr) << "no accessible object for " << control.Name() << ", error " << std::hex
                               << static_cast<unsigned long>(result);
  }
  ~AccessibleOf() {
    if (object != nullptr) object->Release();
  }
  AccessibleOf(const AccessibleOf&) = delete;
  AccessibleOf& operator=(const AccessibleOf&) = delete;

  IAccessible* object = nullptr;
};

// Asks for the object itself rather than one of its numbered children.
VARIANT self() {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = CHILDID_SELF;
  return child;
}

// Shared by name and description, which differ only in the method called. No object, a failed call
// and a missing text all give an empty string.
std::string accessibleText(const toolkit::TControl& control,
                           HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*)) {
  const AccessibleOf accessible(control);
  if (accessible.object == nullptr) return {};
  BSTR text = nullptr;
  const HRESULT result = (accessible.object->*read)(self(), &text);
  std::string seen;
  // The length comes from the BSTR itself, and the string is the caller's to free, whatever the
  // call returned.
  if (SUCCEEDED(result) && text != nullptr) seen = narrow(std::wstring_view(text, SysStringLen(text)));
  if (text != nullptr) SysFreeString(text);
  return seen;
}

}  // namespace

std::string accessibleName(const toolkit::TControl& control) {
  return accessibleText(control, &IAccessible::get_accName);
}

std::string accessibleDescription(const toolkit::TControl& control) {
  return accessibleText(control, &IAccessible::get_accDescription);
}

Role accessibleRole(const toolkit::TControl& control) {
  const AccessibleOf accessible(control);
  if (accessible.object == nullptr) return Role::Other;
  VARIANT role{};
  VariantInit(&role);
  // A role may also come as a string, which counts as Other here; clearing the variant frees it.
  if (FAILED(accessible.object->get_accRole(self(), &role)) || role.vt != VT_I4) {
    VariantClear(&role);
    return Role::Other;
  }
  switch (role.lVal) {
    case ROLE_SYSTEM_TEXT:
      return Role::Text;
    case ROLE_SYSTEM_STATICTEXT:
      return Role::StaticText;
    case ROLE_SYSTEM_PUSHBUTTON:
      return Role::PushButton;
    default:
      return Role::Other;
  }
}

// Samples the screen about every 20 milliseconds and notes which states occurred. Both set means
// the caret blinked, only `shown` that it stood steady. The duration must cover a full blink for
// that to tell.
SeenCaret watchCaret(toolkit::TEdit& edit, std::chrono::milliseconds duration) {
  HWND handle = HandleOf(toolkit::TestSeam::nativeOf(edit));
  SeenCaret seen;
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(duration.count());
  while (GetTickCount64() < until) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    bool shown = false;
    // A caret in another window, or none at all, counts as hidden.
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) != FALSE && info.hwndCaret == handle) {
      HDC dc = GetDC(handle);
      // One pixel, at the caret's left edge and half its height. The channels are summed and
      // compared with 384: black gives 0 and reads as shown, white gives 765 and doesn't.
      const COLORREF pixel = GetPixel(dc, info.rcCaret.left, (info.rcCaret.top + info.rcCaret.bottom) / 2);
      ReleaseDC(handle, dc);
      // Dark text on a light background: the caret inverts it to dark.
      shown = pixel != CLR_INVALID && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128;
    }
    (shown ? seen.shown : seen.hidden) = true;
    pump(20);
  }
  return seen;
}

std::string selectedText(toolkit::TEdit& edit) {
  HWND window = HandleOf(toolkit::TestSeam::nativeOf(edit));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = windowText(window);
  // No selection gives equal ends. The end is exclusive: 1 to 3 in "12345" is "23".
  if (end <= start || start >= text.size()) return {};
  const std::wstring_view all = text;
  return narrow(all.substr(start, end - start));
}

int caretPosition(toolkit::TEdit& edit) {
  // With nothing selected both ends are the caret's position.
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(HandleOf(toolkit::TestSeam::nativeOf(edit)), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // In UTF-16 units, which the tests' texts keep one to a character.
  return static_cast<int>(end);
}

bool hasFocus(toolkit::TControl& control) { return GetFocus() == HandleOf(toolkit::TestSeam::nativeOf(control)); }

// Asks the forms themselves, not their native windows as `shown` does.
bool anyFormVisible() {
  if (toolkit::Application == nullptr) return false;
  for (const auto& form : toolkit::TestSeam::forms(*toolkit::Application)) {
    if (form->Visible()) return true;
  }
  return false;
}

namespace {

struct ClassSearch {
  std::wstring className;
  bool found = false;
};

BOOL CALLBACK findClass(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<ClassSearch*>(search);
  if (className(window) != wanted->className) return TRUE;
  wanted->found = true;
  // FALSE ends the enumeration at the first match and makes EnumThreadWindows return FALSE as
  // well, so the caller reads `found` instead of that result.
  return FALSE;
}

}  // namespace

// The form windows' class is named for the form's class.
bool formWindowExists(std::string_view formClass) {
  ClassSearch search{widen(formClass)};
  EnumThreadWindows(GetCurrentThreadId(), findClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace ui
