// SPDX-License-Identifier: MIT
// A program started by a benchmark probe under the X server of its
// Display: the process, found again by its first top-level window, and
// closed as a user closes it (WM_DELETE_WINDOW).
#pragma once

#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace bench {

double nowMs();
void sleepMs(long ms);

class StartedProgram {
 public:
  // Starts argv[0] with its arguments (a null-terminated list). With
  // `wantedName`, the window looked for is the top-level window with that
  // title (WM_NAME), so that a one-pixel application window that a Windows
  // program under Wine maps first is passed over.
  StartedProgram(Display* display, char** argv, std::optional<std::string> wantedName);
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram();

  // Waits for the map notification of the window; false (with a message
  // and the program killed) when none came within 30 s or the process ended.
  bool waitForWindow();

  pid_t pid() const { return pid_; }
  Window window() const { return window_; }
  double startedMs() const { return started_; }
  double mappedMs() const { return mapped_; }

  // Asks the window to close and waits up to 5 s for the process to end,
  // then kills it. Returns its exit status ("0"), "signal9" or "killed".
  std::string close();
  const rusage& usage() const { return usage_; }

 private:
  Display* display_;
  const char* name_;
  std::optional<std::string> wantedName_;
  pid_t pid_ = -1;
  Window window_ = None;
  double started_ = 0;
  double mapped_ = 0;
  bool ended_ = false;
  rusage usage_{};
};

}  // namespace bench
