// SPDX-License-Identifier: MIT
// The Win32 dialogs below the core, run in-process over an owner window of
// the test's own and closed as a user or the system closes them: the
// message dialog ends with its OK button however it is closed, without
// posting itself WM_CLOSE, and the error dialog keeps Cancel for Esc and
// the close button; where the task dialog fails, a message box asks the
// same with the same buttons and icon, and its answer counts.

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/widget_set.h"
#include "toolkit/win32/win32_dialogs.h"
#include "win32/win32_test_windows.h"

namespace {

using toolkit::DialogKind;
using toolkit::DialogRequest;
using win32_test::openDialog;
using win32_test::pump;
using win32_test::sendKey;
using win32_test::tap;

constexpr ULONGLONG kGiveUpMilliseconds = 5000;
// A value neither dialog answers with: the test ended the dialog itself.
constexpr int kEndedByTest = 4711;

// The active top-level window that owns the dialogs, as the program's main
// window does.
class OwnerWindow {
 public:
  OwnerWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KMW417DialogOwner";
    RegisterClassExW(&windowClass);
    handle = CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                             200, nullptr, nullptr, windowClass.hInstance, nullptr);
    win32_test::activate(handle);
  }
  ~OwnerWindow() {
    DestroyWindow(handle);
    pump(10);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  HWND handle = nullptr;
};

// The ways a dialog is closed.
enum class Way {
  OkButton,
  CancelButton,
  EnterKey,
  EscapeKey,
  AltF4Keys,
  // The system's close command, as from the close button.
  CloseCommand,
  // What a dialog gets for Esc when it has no Cancel button.
  CancelFromNoControl,
};

const char* nameOf(Way way) {
  switch (way) {
    case Way::OkButton:
      return "OkButton";
    case Way::CancelButton:
      return "CancelButton";
    case Way::EnterKey:
      return "EnterKey";
    case Way::EscapeKey:
      return "EscapeKey";
    case Way::AltF4Keys:
      return "AltF4Keys";
    case Way::CloseCommand:
      return "CloseCommand";
    case Way::CancelFromNoControl:
      return "CancelFromNoControl";
  }
  return "?";
}

void close(HWND dialog, Way way) {
  switch (way) {
    case Way::OkButton:
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      break;
    case Way::CancelButton:
      PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      break;
    case Way::EnterKey:
      tap(VK_RETURN);
      break;
    case Way::EscapeKey:
      tap(VK_ESCAPE);
      break;
    case Way::AltF4Keys:
      sendKey(VK_MENU, false);
      tap(VK_F4);
      sendKey(VK_MENU, true);
      break;
    case Way::CloseCommand:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Way::CancelFromNoControl:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      break;
  }
}

// What a user sees of a dialog.
using SeenDialog = win32_test::DialogContents;

// Closes the next dialog that opens in `way` once it is the active window,
// and counts the WM_CLOSE messages taken from the thread's queue meanwhile.
// A dialog still open a while later is ended by the test, which says so.
class DialogCloser {
 public:
  explicit DialogCloser(Way way) : way_(way), started_(GetTickCount64()) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 10, tick);
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, watchQueue, nullptr, GetCurrentThreadId());
  }
  ~DialogCloser() {
    KillTimer(nullptr, timer_);
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;

  bool watching() const { return hook_ != nullptr; }

  std::vector<SeenDialog> seen;
  int postedCloses = 0;
  bool endedByTest = false;

 private:
  static void CALLBACK tick(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
    if (current_ != nullptr) current_->poll();
  }

  static LRESULT CALLBACK watchQueue(int code, WPARAM removal, LPARAM message) {
    if (code == HC_ACTION && removal == PM_REMOVE && current_ != nullptr &&
        reinterpret_cast<const MSG*>(message)->message == WM_CLOSE) {
      ++current_->postedCloses;
    }
    return CallNextHookEx(nullptr, code, removal, message);
  }

  void poll() {
    HWND dialog = openDialog();
    if (dialog == nullptr) return;
    if (closed_ != nullptr) {
      // Closed once: it is on its way out, or it stayed.
      if (dialog == closed_ && GetTickCount64() - closedAt_ > kGiveUpMilliseconds) {
        endedByTest = true;
        EndDialog(dialog, kEndedByTest);
      }
      return;
    }
    // Keys go to the active window.
    if (GetActiveWindow() != dialog && GetTickCount64() - started_ < kGiveUpMilliseconds) return;
    seen.push_back(win32_test::readDialog(dialog));
    closed_ = dialog;
    closedAt_ = GetTickCount64();
    close(dialog, way_);
  }

  static inline DialogCloser* current_ = nullptr;
  Way way_;
  ULONGLONG started_;
  UINT_PTR timer_ = 0;
  HHOOK hook_ = nullptr;
  HWND closed_ = nullptr;
  ULONGLONG closedAt_ = 0;
};

// The system's task dialog, imported as the program imports it.
toolkit::win32::TaskDialogFunction systemTaskDialog() { return TaskDialogIndirect; }

int taskDialogAnswer = 0;

// The system's task dialog, which notes the button it ended with.
HRESULT WINAPI recordingTaskDialog(const TASKDIALOGCONFIG* config, int* pressed, int* radio, BOOL* checked) {
  const HRESULT result = systemTaskDialog()(config, pressed, radio, checked);
  taskDialogAnswer = pressed != nullptr ? *pressed : 0;
  return result;
}

int failedTaskDialogs = 0;

HRESULT WINAPI failingTaskDialog(const TASKDIALOGCONFIG* /*config*/, int* /*pressed*/, int* /*radio*/,
                                 BOOL* /*checked*/) {
  ++failedTaskDialogs;
  return E_OUTOFMEMORY;
}

class TaskDialogReplaced {
 public:
  explicit TaskDialogReplaced(toolkit::win32::TaskDialogFunction function) {
    toolkit::win32::OverrideTaskDialog(function);
  }
  ~TaskDialogReplaced() { toolkit::win32::OverrideTaskDialog(nullptr); }
  TaskDialogReplaced(const TaskDialogReplaced&) = delete;
  TaskDialogReplaced& operator=(const TaskDialogReplaced&) = delete;
};

DialogRequest requestOf(DialogKind kind) {
  return {kind, "win32_dialogs_test", kind == DialogKind::Error ? "Disk full.\nContinue?" : "Version 1\nof 16 May"};
}

struct ClosingCase {
  DialogKind kind;
  Way way;
  // The button the task dialog ends with.
  int pressed;
  bool ok;
};

struct AnswerCase {
  DialogKind kind;
  Way way;
  bool ok;
};

template <class Case>
std::string nameOf(const Case& param) {
  return std::string(param.kind == DialogKind::Error ? "Error" : "Message") + nameOf(param.way);
}

void PrintTo(const ClosingCase& param, std::ostream* out) { *out << nameOf(param); }
void PrintTo(const AnswerCase& param, std::ostream* out) { *out << nameOf(param); }

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return nameOf(info.param);
}

class TaskDialogClosing : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(TaskDialogClosing, EndsWithItsButtonAndPostsItselfNoClose) {
  const TaskDialogReplaced recording(recordingTaskDialog);
  const OwnerWindow owner;
  taskDialogAnswer = 0;
  DialogCloser closer(GetParam().way);
  ASSERT_TRUE(closer.watching());
  const bool ok = toolkit::win32::RunDialog(requestOf(GetParam().kind), owner.handle);
  ASSERT_EQ(closer.seen.size(), std::size_t{1});
  EXPECT_FALSE(closer.endedByTest) << "the dialog stayed open";
  EXPECT_EQ(closer.postedCloses, 0);
  EXPECT_EQ(taskDialogAnswer, GetParam().pressed);
  EXPECT_EQ(ok, GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Ways, TaskDialogClosing,
                         ::testing::Values(ClosingCase{DialogKind::Message, Way::CancelFromNoControl, IDOK, true},
                                           ClosingCase{DialogKind::Message, Way::EscapeKey, IDOK, true},
                                           ClosingCase{DialogKind::Message, Way::CloseCommand, IDOK, true},
                                           ClosingCase{DialogKind::Message, Way::AltF4Keys, IDOK, true},
                                           ClosingCase{DialogKind::Message, Way::OkButton, IDOK, true},
                                           ClosingCase{DialogKind::Error, Way::CancelFromNoControl, IDCANCEL, false},
                                           ClosingCase{DialogKind::Error, Way::EscapeKey, IDCANCEL, false},
                                           ClosingCase{DialogKind::Error, Way::CloseCommand, IDCANCEL, false},
                                           ClosingCase{DialogKind::Error, Way::AltF4Keys, IDCANCEL, false},
                                           ClosingCase{DialogKind::Error, Way::CancelButton, IDCANCEL, false},
                                           ClosingCase{DialogKind::Error, Way::OkButton, IDOK, true}),
                         caseName<ClosingCase>);

class FailedTaskDialog : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(FailedTaskDialog, AsksTheSameInAMessageBoxAndTakesItsAnswer) {
  const TaskDialogReplaced failing(failingTaskDialog);
  const OwnerWindow owner;
  failedTaskDialogs = 0;
  DialogCloser closer(GetParam().way);
  const bool ok = toolkit::win32::RunDialog(requestOf(GetParam().kind), owner.handle);
  EXPECT_EQ(failedTaskDialogs, 1);
  ASSERT_EQ(closer.seen.size(), std::size_t{1}) << "no dialog was shown";
  EXPECT_FALSE(closer.endedByTest) << "the message box stayed open";
  EXPECT_EQ(ok, GetParam().ok);

  const SeenDialog& seen = closer.seen[0];
  EXPECT_EQ(seen.caption, "win32_dialogs_test");
  EXPECT_EQ(seen.text, requestOf(GetParam().kind).text);
  EXPECT_EQ(seen.owner, owner.handle);
  if (GetParam().kind == DialogKind::Error) {
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK", "Cancel"}));
  } else {
    EXPECT_EQ(seen.icon, nullptr);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
  }
  EXPECT_EQ(seen.defaultButton, "OK");
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedTaskDialog,
                         ::testing::Values(AnswerCase{DialogKind::Message, Way::OkButton, true},
                                           AnswerCase{DialogKind::Message, Way::EnterKey, true},
                                           AnswerCase{DialogKind::Message, Way::EscapeKey, true},
                                           AnswerCase{DialogKind::Message, Way::CloseCommand, true},
                                           AnswerCase{DialogKind::Error, Way::OkButton, true},
                                           AnswerCase{DialogKind::Error, Way::EnterKey, true},
                                           AnswerCase{DialogKind::Error, Way::CancelButton, false},
                                           AnswerCase{DialogKind::Error, Way::EscapeKey, false},
                                           AnswerCase{DialogKind::Error, Way::CloseCommand, false}),
                         caseName<AnswerCase>);

}  // namespace
