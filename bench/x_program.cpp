// SPDX-License-Identifier: MIT
#include "x_program.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace bench {

namespace {

constexpr int kMapTimeoutMs = 30000;
constexpr int kCloseTimeoutMs = 5000;

// The process id a window states in _NET_WM_PID, or nothing if the property is missing or has
// another form. Xlib hands over format 32 data as an array of longs, even where long has 64 bits,
// hence the cast.
std::optional<long> windowPid(Display* display, Window window, Atom netWmPid) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

std::string windowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) result = name;
  if (name != nullptr) XFree(name);
  return result;
}

}  // namespace

// The monotonic clock doesn't jump when the system time is set, so differences between two
// readings hold.
double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleepMs(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  // When a signal interrupts the sleep, nanosleep stores the time left in t and the loop sleeps on
  // for that long.
  while (nanosleep(&t, &t) != 0) {
  }
}

StartedProgram::StartedProgram(Display* display, char** argv, std::optional<std::string> wantedName)
    : display_(display), name_(argv[0]), wantedName_(std::move(wantedName)) {
  // Keeps the started program from inheriting this X connection across exec.
  fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Waits until the server has handled the event selection, so that even a very quick map is
  // reported. The clock starts after this round trip, which is therefore not measured.
  XSync(display_, False);
  started_ = nowMs();
  pid_ = fork();
  if (pid_ < 0) {
    std::perror(program_invocation_short_name);
    // Keeps the destructor and close() from signalling pid -1, which would reach every process the
    // user may signal.
    ended_ = true;
    return;
  }
  if (pid_ == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    // _exit skips the exit handlers and stdio buffers copied from the parent. waitForWindow then
    // sees the child end without a window.
    _exit(127);
  }
}

StartedProgram::~StartedProgram() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool StartedProgram::waitForWindow() {
  if (pid_ < 0) return false;
  const Window root = DefaultRootWindow(display_);
  const Atom netWmPid = XInternAtom(display_, "_NET_WM_PID", False);
  while (window_ == None) {
    // Empties Xlib's queue before polling, since events already read from the socket would not
    // wake poll.
    while (window_ == None && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect) continue;
      const auto owner = windowPid(display_, event.xmap.window, netWmPid);
      // A window that states no process id is accepted; one that names another process is passed
      // over.
      if (owner && *owner != pid_) continue;
      if (wantedName_ && windowName(display_, event.xmap.window) != *wantedName_) continue;
      window_ = event.xmap.window;
      mapped_ = nowMs();
    }
    if (window_ != None) break;
    const int left = kMapTimeoutMs - static_cast<int>(nowMs() - started_);
    int status = 0;
    if (left <= 0 || waitpid(pid_, &status, WNOHANG) == pid_) {
      std::fprintf(stderr, "%s: %s showed no window\n", program_invocation_short_name, name_);
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      ended_ = true;
      return false;
    }
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // Waits at most 100 ms at a time, because the child's exit doesn't make the X socket readable
    // and has to be checked for.
    poll(&fd, 1, left < 100 ? left : 100);
  }
  return true;
}

std::string StartedProgram::close() {
  if (ended_) return "killed";
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window_, False, NoEventMask, &request);
  // The request would otherwise sit in Xlib's output buffer, as the loop below makes no X calls.
  XFlush(display_);

  int status = 0;
  pid_t ended = 0;
  for (int waited = 0; waited < kCloseTimeoutMs && ended == 0; waited += 10) {
    // Returns 0 while the child runs. On its end this reaps it and fills usage_ with its resource
    // figures.
    ended = wait4(pid_, &status, WNOHANG, &usage_);
    if (ended == 0) sleepMs(10);
  }
  // Both paths below leave the child reaped, so the destructor must not signal its pid again.
  ended_ = true;
  if (ended != pid_) {
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage_);
    return "killed";
  }
  // A normal exit gives the bare status, such as "0"; death by signal 11 gives "signal11".
  if (WIFEXITED(status)) return std::to_string(WEXITSTATUS(status));
  return "signal" + std::to_string(WTERMSIG(status));
}

}  // namespace bench
