// SPDX-License-Identifier: MIT
// Facts of the Win32 widget set below the core, driven through the seam's
// event interfaces with stand-ins for the core: a refused system call is an
// error of the toolkit's own, named after the call and carrying the
// system's message, never a window silently missing; the memo's text reads
// back as it was put, before and after its native window exists; a
// control's notification reaches that control alone, found from its own
// window; a control outlives its window destroyed by the system. And with
// the core: a window moved to another DPI looks as one started there, a
// settings-change broadcast reaches the program once, the first key that
// moves the focus shows focus rectangles and access keys, and the text
// cursor is left to the system where it has a caret time-out of its own.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ui_driver.h"
#include "support/test_application.h"
#include "toolkit/toolkit_errors.h"
#include "toolkit/widget_set.h"
#include "toolkit/win32/win32_base_window.h"
#include "toolkit/win32/win32_cursor_blink.h"
#include "toolkit/win32/win32_dpi.h"
#include "toolkit/win32/win32_widget_set.h"

namespace {

class ProbeWindow : public toolkit::win32::BaseWindow<ProbeWindow> {
 public:
  ~ProbeWindow() { destroyHandle(); }

  static void registerNamed(const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.lpszClassName = name;
    registerClass(windowClass);
  }
  void make(const wchar_t* className) { makeWindow(0, className, L"probe", WS_POPUP, 0, 0, 10, 10, nullptr); }

  int messages = 0;

 private:
  friend class toolkit::win32::BaseWindow<ProbeWindow>;
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    ++messages;
    return DefWindowProcW(handle(), message, wParam, lParam);
  }
};

TEST(Win32NativeFailure, CreatingAWindowOfAClassNeverRegisteredRaisesTheCallAndTheSystemsMessage) {
  ProbeWindow window;
  try {
    window.make(L"KMW417NeverRegistered");
    FAIL() << "CreateWindowExW on a class never registered succeeded";
  } catch (const toolkit::Exception& error) {
    EXPECT_EQ(error.kind(), "EOSError");
    // Windows sets ERROR_CANNOT_FIND_WND_CLASS, Wine ERROR_CLASS_DOES_NOT_EXIST.
    const std::string& message = error.message();
    EXPECT_TRUE(message == "CreateWindowExW failed: Cannot find window class." ||
                message == "CreateWindowExW failed: Class does not exist.")
        << message;
  }
  EXPECT_EQ(window.handle(), nullptr);
}

TEST(Win32NativeFailure, AClassAlreadyRegisteredStandsAndItsWindowsReachTheirObject) {
  ProbeWindow::registerNamed(L"KMW417Probe");
  ASSERT_NO_THROW(ProbeWindow::registerNamed(L"KMW417Probe"));
  ProbeWindow window;
  ASSERT_NO_THROW(window.make(L"KMW417Probe"));
  ASSERT_NE(window.handle(), nullptr);
  EXPECT_EQ(ProbeWindow::fromHandle(window.handle()), &window);
  EXPECT_GT(window.messages, 0);
  // A window of another class has no object of this kind behind it.
  EXPECT_EQ(ProbeWindow::fromHandle(GetDesktopWindow()), nullptr);
}

class QuietWindow : public toolkit::WindowEvents {
 public:
  std::string className() const override { return "TWin32MemoProbe"; }
  bool closeRequested() override { return true; }
};

class QuietControl : public toolkit::ControlEvents {
 public:
  void changed() override {}
  void clicked() override {}
  void focusEntered(toolkit::FocusEntry /*how*/) override {}
};

TEST(Win32Memo, TextReadsBackWithItsLineBreaksBeforeAndAfterTheNativeWindowExists) {
  toolkit::win32::Win32WidgetSet widgets;
  QuietWindow windowEvents;
  QuietControl memoEvents;
  const std::unique_ptr<toolkit::NativeWindow> window = widgets.createWindow(windowEvents);
  const std::unique_ptr<toolkit::NativeControl> memo =
      widgets.createControl(toolkit::ControlKind::Memo, memoEvents, *window);
  // Three lines, as a stored layout gives them line by line: each line added
  // reads the text back first.
  for (const char* text : {"one", "one\ntwo", "one\ntwo\nthree"}) {
    memo->putText(text);
    EXPECT_EQ(memo->getText(), text);
  }
  window->createHandle();
  EXPECT_EQ(memo->getText(), "one\ntwo\nthree");
  memo->putText("four\nfive");
  EXPECT_EQ(memo->getText(), "four\nfive");
}

class CountingControl : public toolkit::ControlEvents {
 public:
  void changed() override { ++changes; }
  void clicked() override { ++clicks; }
  void focusEntered(toolkit::FocusEntry /*how*/) override {}

  int changes = 0;
  int clicks = 0;
};

// A window and one edit in it, both made.
struct EditWindow {
  explicit EditWindow(toolkit::win32::Win32WidgetSet& widgets)
      : window(widgets.createWindow(windowEvents)),
        edit(widgets.createControl(toolkit::ControlKind::Edit, editEvents, *window)) {
    window->createHandle();
  }
  HWND windowHandle() const { return toolkit::win32::HandleOf(*window); }
  HWND editHandle() const { return toolkit::win32::HandleOf(*edit); }

  QuietWindow windowEvents;
  CountingControl editEvents;
  std::unique_ptr<toolkit::NativeWindow> window;
  std::unique_ptr<toolkit::NativeControl> edit;
};

TEST(Win32Notification, ReachesTheControlOfTheWindowItNamesAndNoOther) {
  toolkit::win32::Win32WidgetSet widgets;
  EditWindow first(widgets);
  EditWindow second(widgets);
  const auto notify = [](HWND to, HWND from) {
    SendMessageW(to, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(from), EN_CHANGE), reinterpret_cast<LPARAM>(from));
  };
  notify(first.windowHandle(), first.editHandle());
  EXPECT_EQ(first.editEvents.changes, 1);
  // Naming a window that is no child of the one it reaches, nor a control
  // at all, raises nothing.
  notify(first.windowHandle(), second.editHandle());
  notify(first.windowHandle(), second.windowHandle());
  notify(first.windowHandle(), GetDesktopWindow());
  EXPECT_EQ(first.editEvents.changes, 1);
  EXPECT_EQ(second.editEvents.changes, 0);
  // The edit's own change of text arrives as the same notification.
  SetWindowTextW(second.editHandle(), L"12");
  EXPECT_EQ(second.editEvents.changes, 1);
}

TEST(Win32Control, OutlivesItsWindowDestroyedByTheSystem) {
  toolkit::win32::Win32WidgetSet widgets;
  EditWindow made(widgets);
  made.edit->putText("kept");
  HWND edit = made.editHandle();
  ASSERT_NE(edit, nullptr);
  // The parent goes first, taking its child with it: the edit's last
  // message lets go of the control and gives the class its own procedure
  // back.
  DestroyWindow(made.windowHandle());
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(made.editHandle(), nullptr);
  EXPECT_EQ(made.edit->getText(), "kept");
  made.edit->putText("still kept");
  EXPECT_EQ(made.edit->getText(), "still kept");
  // Destroying the control now touches no window.
  made.edit.reset();
}

// What a user sees of a window, in the display's pixels: the size of its
// client area, and each control's place in it and size, with the height of
// the font it draws with.
struct Looks {
  SIZE client{};
  std::vector<RECT> controls;
  std::vector<LONG> fontHeights;

  friend bool operator==(const Looks& a, const Looks& b) {
    const auto sameRect = [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; };
    return a.client.cx == b.client.cx && a.client.cy == b.client.cy && a.fontHeights == b.fontHeights &&
           std::equal(a.controls.begin(), a.controls.end(), b.controls.begin(), b.controls.end(), sameRect);
  }
};

void PrintTo(const Looks& looks, std::ostream* out) {
  *out << "client " << looks.client.cx << "x" << looks.client.cy;
  for (std::size_t i = 0; i < looks.controls.size(); ++i) {
    const RECT& r = looks.controls[i];
    *out << "; " << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top << " font "
         << looks.fontHeights[i];
  }
}

Looks looksOf(const toolkit::TForm& form) {
  HWND window = toolkit::win32::HandleOf(form.native());
  Looks looks;
  RECT client{};
  GetClientRect(window, &client);
  looks.client = {client.right, client.bottom};
  for (const auto& control : form.controls()) {
    HWND child = toolkit::win32::HandleOf(toolkit::TestSeam::nativeOf(*control));
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
    looks.controls.push_back(box);
    // A font already deleted has no object behind its handle any more.
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    looks.fontHeights.push_back(GetObjectW(handle, sizeof(font), &font) != 0 ? font.lfHeight : 0);
  }
  return looks;
}

// The window at the system's suggestion for `dpi`: where it stands, as
// large as `model` (started at that DPI) is.
void moveToDpi(const toolkit::TForm& form, UINT dpi, const toolkit::TForm& model) {
  HWND window = toolkit::win32::HandleOf(form.native());
  RECT now{};
  GetWindowRect(window, &now);
  RECT size{};
  GetWindowRect(toolkit::win32::HandleOf(model.native()), &size);
  RECT suggested{now.left, now.top, now.left + size.right - size.left, now.top + size.bottom - size.top};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  ui::settle();
}

class DpiOverridden {
 public:
  DpiOverridden() = default;
  ~DpiOverridden() { toolkit::win32::OverrideDpi(0); }
  DpiOverridden(const DpiOverridden&) = delete;
  DpiOverridden& operator=(const DpiOverridden&) = delete;
  void startAt(UINT dpi) { toolkit::win32::OverrideDpi(dpi); }
};

TEST(Win32DpiChange, AWindowMovedToAnotherDpiLooksAsOneStartedThere) {
  testing_support::TestApplication app;
  DpiOverridden dpi;
  dpi.startAt(96);
  testing_support::TTestForm* moved = app.createTestForm();
  ui::showAndActivate(*moved);
  testing_support::TTestForm* at96 = app.createTestForm();
  ui::showAndActivate(*at96);
  dpi.startAt(144);
  testing_support::TTestForm* at144 = app.createTestForm();
  ui::showAndActivate(*at144);
  const Looks started96 = looksOf(*at96);
  const Looks started144 = looksOf(*at144);
  ASSERT_EQ(looksOf(*moved), started96);
  ASSERT_NE(started96, started144) << "the two DPIs look alike; nothing to compare";

  moveToDpi(*moved, 144, *at144);
  EXPECT_EQ(looksOf(*moved), started144);
  moveToDpi(*moved, 96, *at96);
  EXPECT_EQ(looksOf(*moved), started96);
  // Read back at 96 DPI, the stored values are what they were.
  EXPECT_EQ(toolkit::TestSeam::boundsRect(*moved->edText), toolkit::TestSeam::boundsRect(*at96->edText));
  EXPECT_EQ(toolkit::TestSeam::boundsRect(*moved->lbResult), toolkit::TestSeam::boundsRect(*at96->lbResult));
}

TEST(Win32SettingsChange, ABroadcastReachesTheProgramOnce) {
  testing_support::TestApplication app;
  testing_support::TTestForm* form = app.createTestForm();
  ui::showAndActivate(*form);
  for (int broadcasts = 1; broadcasts <= 2; ++broadcasts) {
    // What the system sends every top-level window: here the application
    // window and the main window.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &result);
    ui::settle();
    EXPECT_EQ(app.settingsChanges, broadcasts);
  }
}

constexpr WORD kKeyboardCues = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// The system's UI state of a window, kept as Windows keeps it: Wine keeps
// none, and its WM_QUERYUISTATE answers 0 whatever was set. Put in front of
// the window's procedure, it answers WM_QUERYUISTATE itself and records each
// WM_CHANGEUISTATE before handing it on. It starts with focus rectangles and
// access keys hidden, as Windows' default setting starts a window that was
// not reached from the keyboard.
class UiStateStandIn {
 public:
  explicit UiStateStandIn(HWND window) : window_(window) {
    current_ = this;
    next_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UiStateStandIn::procedure)));
  }
  ~UiStateStandIn() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
    current_ = nullptr;
  }
  UiStateStandIn(const UiStateStandIn&) = delete;
  UiStateStandIn& operator=(const UiStateStandIn&) = delete;

  WORD state = kKeyboardCues;
  std::vector<WPARAM> changes;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UiStateStandIn* self = current_;
    if (message == WM_QUERYUISTATE) return self->state;
    if (message == WM_CHANGEUISTATE) {
      self->changes.push_back(wParam);
      if (LOWORD(wParam) == UIS_SET) self->state |= HIWORD(wParam);
      if (LOWORD(wParam) == UIS_CLEAR) self->state &= static_cast<WORD>(~HIWORD(wParam));
    }
    return CallWindowProcW(self->next_, window, message, wParam, lParam);
  }

  static inline UiStateStandIn* current_ = nullptr;
  HWND window_;
  WNDPROC next_ = nullptr;
};

TEST(Win32KeyboardCues, TheFirstKeyThatMovesTheFocusShowsFocusRectanglesAndAccessKeys) {
  testing_support::TestApplication app;
  testing_support::TTestForm* form = app.createTestForm();
  ui::showAndActivate(*form);
  form->focusFirstControl();
  HWND window = toolkit::win32::HandleOf(form->native());
  const auto cuesHidden = [window] { return SendMessageW(window, WM_QUERYUISTATE, 0, 0) & kKeyboardCues; };
  const WPARAM showBoth = MAKEWPARAM(UIS_CLEAR, kKeyboardCues);
  UiStateStandIn system(window);
  ASSERT_EQ(cuesHidden(), kKeyboardCues);

  ui::press(ui::Key::Tab);
  ASSERT_TRUE(ui::hasFocus(*form->buAction));
  EXPECT_EQ(system.changes, std::vector<WPARAM>{showBoth});
  EXPECT_EQ(cuesHidden(), 0);
  // Shown already: the next keys change nothing.
  ui::press(ui::Key::Tab);
  ui::press(ui::Key::ShiftTab);
  ASSERT_TRUE(ui::hasFocus(*form->buAction));
  EXPECT_EQ(system.changes.size(), std::size_t{1});
  // Hidden again by someone else, Shift+Tab shows them again too.
  system.state = kKeyboardCues;
  ui::press(ui::Key::ShiftTab);
  ASSERT_TRUE(ui::hasFocus(*form->edText));
  EXPECT_EQ(system.changes, (std::vector<WPARAM>{showBoth, showBoth}));
  EXPECT_EQ(cuesHidden(), 0);
}

// Whether the system's caret time-out reads as available, for the widget
// sets started while this lives. Afterwards it reads as missing again, as
// the driver sets it for every other case (see win32_ui_driver.cpp).
class SystemCaretTimeoutOverridden {
 public:
  explicit SystemCaretTimeoutOverridden(bool available) { toolkit::win32::OverrideSystemCaretTimeout(available); }
  ~SystemCaretTimeoutOverridden() { toolkit::win32::OverrideSystemCaretTimeout(false); }
  SystemCaretTimeoutOverridden(const SystemCaretTimeoutOverridden&) = delete;
  SystemCaretTimeoutOverridden& operator=(const SystemCaretTimeoutOverridden&) = delete;
};

struct CaretTimeoutCase {
  const char* name;
  bool systemTimesOut;
};

void PrintTo(const CaretTimeoutCase& row, std::ostream* out) { *out << row.name; }

class Win32CaretTimeout : public ::testing::TestWithParam<CaretTimeoutCase> {};

// Wine's caret never stops blinking by itself: the caret left to the
// system goes on blinking here past the program's time-out, where the
// program's own way shows it steady.
TEST_P(Win32CaretTimeout, TheCaretIsLeftToTheSystemWhereItHasATimeoutOfItsOwn) {
  using namespace std::chrono_literals;
  constexpr auto kTimeout = 1500ms;
  const bool systemTimesOut = GetParam().systemTimesOut;
  const SystemCaretTimeoutOverridden setting(systemTimesOut);
  testing_support::TestApplication app;
  testing_support::TTestForm* form = app.createTestForm();
  ui::showAndActivate(*form);
  form->focusFirstControl();
  ui::press(ui::Key::End);
  auto& widgets = static_cast<toolkit::win32::Win32WidgetSet&>(toolkit::TestSeam::widgetSet(*toolkit::Application));
  widgets.setCursorBlinkTimeout(kTimeout);
  // KillTimer finds a timer only where one was set; it is set again below.
  const auto timerSet = [&widgets] {
    return KillTimer(widgets.applicationWindow(), toolkit::win32::CursorBlink::kTimerId) != FALSE;
  };
  EXPECT_EQ(timerSet(), !systemTimesOut);
  widgets.setCursorBlinkTimeout(kTimeout);

  ui::watchCaret(*form->edText, kTimeout + 300ms);
  ui::SeenCaret seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown) << "past the time-out";
  EXPECT_EQ(seen.hidden, systemTimesOut) << "blinking past the time-out";
  // A key starts the count afresh only where it is ours.
  ui::press(ui::Key::End);
  EXPECT_EQ(timerSet(), !systemTimesOut) << "after a key";
  if (systemTimesOut) {
    // Told that the time is up, it still leaves the caret alone.
    widgets.cursorBlink()->timedOut();
    ui::settle();
    seen = ui::watchCaret(*form->edText, 1200ms);
    EXPECT_TRUE(seen.shown && seen.hidden) << "after a time-out of its own";
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, Win32CaretTimeout,
                         ::testing::Values(CaretTimeoutCase{"SystemTimesOut", true},
                                           CaretTimeoutCase{"OwnTimeout", false}),
                         [](const ::testing::TestParamInfo<CaretTimeoutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
