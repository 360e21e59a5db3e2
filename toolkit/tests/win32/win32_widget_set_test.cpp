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
// moves the focus shows focus rectangles and access keys, the text cursor
// is left to the system where it has a caret time-out of its own, a larger
// text size is taken while the program runs, a dialog before the main
// window has a taskbar button, and the windows' icons follow their DPI.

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
#include "support/dialog_answer.h"
#include "support/test_application.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit_errors.h"
#include "toolkit/widget_set.h"
#include "toolkit/win32/win32_base_window.h"
#include "toolkit/win32/win32_cursor_blink.h"
#include "toolkit/win32/win32_dpi.h"
#include "toolkit/win32/win32_icons.h"
#include "toolkit/win32/win32_widget_set.h"
#include "win32_test_windows.h"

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

// The system's message font one and a half times as high while this
// lives, saved as the user's setting and broadcast as the system does when
// the user changes the text size; the old setting comes back afterwards
// (or on restore()), whatever the test found.
class LargerMessageFont {
 public:
  LargerMessageFont() {
    saved_.cbSize = sizeof(saved_);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(saved_), &saved_, 0) == FALSE) return;
    NONCLIENTMETRICSW larger = saved_;
    larger.lfMessageFont.lfHeight = larger.lfMessageFont.lfHeight * 3 / 2;
    changed_ = put(larger);
  }
  ~LargerMessageFont() { restore(); }
  LargerMessageFont(const LargerMessageFont&) = delete;
  LargerMessageFont& operator=(const LargerMessageFont&) = delete;

  bool changed() const { return changed_; }
  void restore() {
    if (changed_) put(saved_);
    changed_ = false;
  }

 private:
  static bool put(NONCLIENTMETRICSW metrics) {
    return SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(metrics), &metrics,
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
  }

  NONCLIENTMETRICSW saved_{};
  bool changed_ = false;
};

// The stored bounds of every control, at 96 DPI.
std::vector<toolkit::Rect> storedBounds(const testing_support::TTestForm& form) {
  std::vector<toolkit::Rect> bounds;
  for (const auto& control : form.controls()) bounds.push_back(toolkit::TestSeam::boundsRect(*control));
  return bounds;
}

TEST(Win32TextSize, ALargerMessageFontIsTakenAsADpiChangeIsAndTheOtherStoredSizesStay) {
  testing_support::TestApplication app;
  testing_support::TTestForm* form = app.createTestForm();
  ui::showAndActivate(*form);
  form->lbResult->SetCaption("1502.25");
  ui::settle();
  const Looks before = looksOf(*form);
  const std::vector<toolkit::Rect> storedBefore = storedBounds(*form);
  const int changesBefore = app.settingsChanges;
  {
    LargerMessageFont larger;
    ASSERT_TRUE(larger.changed()) << "SPI_SETNONCLIENTMETRICS failed: " << GetLastError();
    ui::settle();
    // A window made now, with the larger font from the start: the window
    // that was open looks as it does.
    testing_support::TTestForm* model = app.createTestForm();
    ui::showAndActivate(*model);
    model->lbResult->SetCaption("1502.25");
    ui::settle();
    const Looks after = looksOf(*form);
    ASSERT_NE(after, before) << "the larger font changed nothing";
    EXPECT_EQ(after, looksOf(*model));
    // The broadcast is a settings change like any other for the program.
    EXPECT_GT(app.settingsChanges, changesBefore);

    // The edit's height and the label's size grew with the font; its other
    // sizes, and every other control's, are those of the stored layout.
    const std::vector<toolkit::Rect> storedAfter = storedBounds(*form);
    ASSERT_EQ(storedAfter.size(), storedBefore.size());
    for (std::size_t i = 0; i < storedAfter.size(); ++i) {
      SCOPED_TRACE(form->controls()[i]->Name());
      const toolkit::Rect& was = storedBefore[i];
      const toolkit::Rect& is = storedAfter[i];
      EXPECT_EQ(is.left, was.left);
      EXPECT_EQ(is.top, was.top);
      const toolkit::TControl* control = form->controls()[i].get();
      if (control == form->lbResult) {
        EXPECT_GT(is.width, was.width);
        EXPECT_GT(is.height, was.height);
      } else if (control == form->edText) {
        EXPECT_EQ(is.width, was.width);
        EXPECT_GT(is.height, was.height);
      } else {
        EXPECT_EQ(is.width, was.width);
        EXPECT_EQ(is.height, was.height);
      }
    }
    larger.restore();
    ui::settle();
  }
  // The user's size again: as it was.
  EXPECT_EQ(looksOf(*form), before);
  EXPECT_EQ(storedBounds(*form), storedBefore);
}

TEST(Win32StartupDialog, StandsOnTheApplicationWindowShownWithItsTaskbarButton) {
  testing_support::TestApplication app;
  const auto& widgets = static_cast<const toolkit::win32::Win32WidgetSet&>(toolkit::TestSeam::widgetSet(*app));
  HWND application = widgets.applicationWindow();
  ASSERT_NE(application, nullptr);
  ASSERT_FALSE(IsWindowVisible(application)) << "shown before anything asked for it";
  // What makes a taskbar button, read while the dialog is open.
  struct Seen {
    HWND owner = nullptr;
    bool ownerVisible = false;
    HWND ownersOwner = HWND(1);
    LONG_PTR ownersExStyle = 0;
  } seen;
  ui::DialogAnswerer answerer({testing_support::Answer::ClickOk}, [&seen] {
    HWND dialog = win32_test::openDialog();
    seen.owner = GetWindow(dialog, GW_OWNER);
    seen.ownerVisible = IsWindowVisible(seen.owner) != FALSE;
    seen.ownersOwner = GetWindow(seen.owner, GW_OWNER);
    seen.ownersExStyle = GetWindowLongPtrW(seen.owner, GWL_EXSTYLE);
  });
  // From the creation handler: no main window exists yet.
  testing_support::TTestForm::createFailure = [] { toolkit::ShowMessage("before the main window"); };
  app.createTestForm();
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(seen.owner, application);
  EXPECT_TRUE(seen.ownerVisible);
  EXPECT_EQ(seen.ownersOwner, nullptr);
  EXPECT_EQ(seen.ownersExStyle & WS_EX_TOOLWINDOW, 0);
}

// The pixel size of an icon's image.
SIZE iconSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || GetIconInfo(icon, &info) == FALSE) return {0, 0};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  SIZE size{bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return size;
}

bool iconExists(HICON icon) {
  ICONINFO info{};
  if (GetIconInfo(icon, &info) == FALSE) return false;
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return true;
}

struct WindowIconsSeen {
  HICON big;
  HICON smallOne;
};

WindowIconsSeen iconsOf(HWND window) {
  return {reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)),
          reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0))};
}

// Stand-ins for the system's functions: the sizes the system gives for a
// DPI (here 10 and 20 pixels per 48 DPI, none the system's own), and the
// system's LoadIconWithScaleDown, each call recorded.
struct IconCalls {
  std::vector<UINT> metricsAt;
  std::vector<int> loadedAt;
};
IconCalls iconCalls;

int WINAPI metricsStandIn(int metric, UINT dpi) {
  iconCalls.metricsAt.push_back(dpi);
  const int perStep = metric == SM_CXSMICON ? 10 : 20;
  return MulDiv(perStep, static_cast<int>(dpi), 48);
}

HRESULT WINAPI loadStandIn(HINSTANCE instance, PCWSTR name, int cx, int cy, HICON* icon) {
  iconCalls.loadedAt.push_back(cx);
  return toolkit::win32::SystemIconFunctions().loadScaledDown(instance, name, cx, cy, icon);
}

struct IconCase {
  const char* name;
  toolkit::win32::IconFunctions functions;
};

void PrintTo(const IconCase& row, std::ostream* out) { *out << row.name; }

class Win32Icons : public ::testing::TestWithParam<IconCase> {};

// Each window's icons at its DPI, from the first call on and after each
// change; a replaced pair is gone, and the classes keep theirs.
TEST_P(Win32Icons, FollowEachWindowsDpiAndAReplacedPairIsDestroyed) {
  const toolkit::win32::IconFunctions& functions = GetParam().functions;
  toolkit::win32::OverrideIconFunctions(&functions);
  struct Restored {
    ~Restored() { toolkit::win32::OverrideIconFunctions(nullptr); }
  } restored;
  DpiOverridden dpi;
  dpi.startAt(144);
  iconCalls = {};
  testing_support::TestApplication app;
  testing_support::TTestForm* form = app.createTestForm();
  ui::showAndActivate(*form);
  const auto& widgets = static_cast<const toolkit::win32::Win32WidgetSet&>(toolkit::TestSeam::widgetSet(*app));
  const auto expectAt = [&functions](HWND window, UINT at) {
    const WindowIconsSeen icons = iconsOf(window);
    const int big = toolkit::win32::IconSize(SM_CXICON, at, functions);
    const int smallSize = toolkit::win32::IconSize(SM_CXSMICON, at, functions);
    EXPECT_EQ(iconSize(icons.big).cx, big) << "at " << at;
    EXPECT_EQ(iconSize(icons.big).cy, big) << "at " << at;
    EXPECT_EQ(iconSize(icons.smallOne).cx, smallSize) << "at " << at;
    EXPECT_EQ(iconSize(icons.smallOne).cy, smallSize) << "at " << at;
    return icons;
  };
  if (functions.metricsForDpi != nullptr) {
    // The stand-in's sizes, asked for each window's DPI (the application
    // window's, then the main window's), and loaded so.
    const IconCalls calls = iconCalls;
    EXPECT_EQ(calls.metricsAt, (std::vector<UINT>{144, 144, 144, 144}));
    EXPECT_EQ(calls.loadedAt, (std::vector<int>{60, 30, 60, 30}));
  } else {
    // The system DPI's sizes scaled to the window's.
    const int systemDpi = static_cast<int>(toolkit::win32::SystemDpiSources().forSystem());
    EXPECT_EQ(toolkit::win32::IconSize(SM_CXICON, 144, functions), MulDiv(GetSystemMetrics(SM_CXICON), 144, systemDpi));
  }

  HWND main = toolkit::win32::HandleOf(form->native());
  HWND application = widgets.applicationWindow();
  for (HWND window : {main, application}) {
    SCOPED_TRACE(window == main ? "main window" : "application window");
    const WindowIconsSeen at144 = expectAt(window, 144);
    RECT now{};
    GetWindowRect(window, &now);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&now));
    ui::settle();
    const WindowIconsSeen at96 = expectAt(window, 96);
    EXPECT_FALSE(iconExists(at144.big));
    EXPECT_FALSE(iconExists(at144.smallOne));
    EXPECT_TRUE(iconExists(at96.big));
  }
  // A window without icons of its own shows its class's, which stay.
  for (HWND window : {main, application}) {
    EXPECT_TRUE(iconExists(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON))));
    EXPECT_TRUE(iconExists(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM))));
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, Win32Icons,
                         ::testing::Values(IconCase{"StandIns", {loadStandIn, metricsStandIn}},
                                           IconCase{"Missing", {nullptr, nullptr}}),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// Both are found in this Windows (here Wine): comctl32's version 6, which
// the manifest asks for, and user32.
TEST(SystemIconFunctions, AreFound) {
  EXPECT_NE(toolkit::win32::SystemIconFunctions().loadScaledDown, nullptr) << "LoadIconWithScaleDown";
  EXPECT_NE(toolkit::win32::SystemIconFunctions().metricsForDpi, nullptr) << "GetSystemMetricsForDpi";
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
