// SPDX-License-Identifier: MIT
// Facts of the Win32 widget set below the core, driven through the seam's
// event interfaces with stand-ins for the core: a refused system call is an
// error of the toolkit's own, named after the call and carrying the
// system's message, never a window silently missing; the memo's text reads
// back as it was put, before and after its native window exists.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "toolkit/toolkit_errors.h"
#include "toolkit/widget_set.h"
#include "toolkit/win32/win32_base_window.h"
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

}  // namespace
