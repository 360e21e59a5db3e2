// SPDX-License-Identifier: MIT
// Starts a program under the X server named by DISPLAY and measures it:
// the time from just before the process is created to the map notification
// of its first top-level window, its peak resident memory (VmHWM) just before
// it is closed, and the processor time it uses while it sits idle. Closes the
// window as a user would (WM_DELETE_WINDOW) and prints one line of figures:
//
//   map_ms=.. hwm_kb=.. maxrss_kb=.. start_cpu_ms=.. idle_s=.. idle_cpu_ms=..
//   idle_wakeups=.. status=..
//
// Usage: map_probe [--idle SECONDS] [--settle MILLISECONDS] [--name TITLE] -- PROGRAM [ARGS...]
//
// --name waits for the top-level window with that title (WM_NAME) and
// passes over the program's other windows, such as a one-pixel application
// window that a Windows program under Wine maps before its main window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr int kMapTimeoutMs = 30000;
constexpr int kCloseTimeoutMs = 5000;

// A decimal integer at the start of `text` (after blanks), or 0.
long long integerAt(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  long long value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleepMs(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0) {
  }
}

// Processor time of all the process's threads in milliseconds, from the
// scheduler's nanosecond counts (utime and stime only tick every 10 ms).
std::optional<double> cpuMs(pid_t pid) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    std::string onCpuNs;
    if (in >> onCpuNs) {
      total += static_cast<double>(integerAt(onCpuNs.c_str())) / 1e6;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return total;
}

// Context switches of all the process's threads: each wake-up of an idle
// thread is one.
long long wakeups(pid_t pid) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
        if (line.rfind(key, 0) == 0) total += integerAt(line.c_str() + std::strlen(key));
      }
    }
  }
  return total;
}

long statusKb(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return static_cast<long>(integerAt(line.c_str() + std::strlen(key)));
  }
  return -1;
}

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

int usage() {
  std::fprintf(stderr,
               "usage: map_probe [--idle SECONDS] [--settle MILLISECONDS] [--name TITLE] -- PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long idleSeconds = 0;
  long settleMs = 500;
  std::optional<std::string> wantedName;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--idle" && first + 1 < argc) {
      idleSeconds = static_cast<long>(integerAt(argv[++first]));
    } else if (arg == "--settle" && first + 1 < argc) {
      settleMs = static_cast<long>(integerAt(argv[++first]));
    } else if (arg == "--name" && first + 1 < argc) {
      wantedName = argv[++first];
    } else {
      return usage();
    }
  }
  if (first >= argc) return usage();

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_probe: cannot open the display\n");
    return 2;
  }
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSync(display, False);

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("map_probe: fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[first], argv + first);
    std::perror("map_probe: exec");
    _exit(127);
  }

  // Wait for the first top-level window of this process to be mapped.
  Window window = None;
  double mapped = 0;
  while (window == None) {
    while (window == None && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect) continue;
      const auto owner = windowPid(display, event.xmap.window, netWmPid);
      if (owner && *owner != pid) continue;
      if (wantedName && windowName(display, event.xmap.window) != *wantedName) continue;
      window = event.xmap.window;
      mapped = nowMs();
    }
    if (window != None) break;
    const int left = kMapTimeoutMs - static_cast<int>(nowMs() - start);
    int status = 0;
    if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "map_probe: %s showed no window\n", argv[first]);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return 1;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, left < 100 ? left : 100);
  }
  const double startCpu = cpuMs(pid).value_or(-1);

  sleepMs(settleMs);
  double idleCpu = 0;
  long long idleWakeups = 0;
  if (idleSeconds > 0) {
    const double before = cpuMs(pid).value_or(0);
    const long long wokenBefore = wakeups(pid);
    sleepMs(idleSeconds * 1000);
    idleCpu = cpuMs(pid).value_or(0) - before;
    idleWakeups = wakeups(pid) - wokenBefore;
  }
  const long hwmKb = statusKb(pid, "VmHWM:");

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = wmProtocols;
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);

  int status = 0;
  rusage usageOfChild{};
  pid_t ended = 0;
  for (int waited = 0; waited < kCloseTimeoutMs && ended == 0; waited += 10) {
    ended = wait4(pid, &status, WNOHANG, &usageOfChild);
    if (ended == 0) sleepMs(10);
  }
  std::string statusText;
  if (ended != pid) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usageOfChild);
    statusText = "killed";
  } else if (WIFEXITED(status)) {
    statusText = std::to_string(WEXITSTATUS(status));
  } else {
    statusText = "signal" + std::to_string(WTERMSIG(status));
  }

  std::printf(
      "map_ms=%.2f hwm_kb=%ld maxrss_kb=%ld start_cpu_ms=%.1f idle_s=%ld idle_cpu_ms=%.2f idle_wakeups=%lld "
      "status=%s\n",
      mapped - start, hwmKb, usageOfChild.ru_maxrss, startCpu, idleSeconds, idleCpu, idleWakeups, statusText.c_str());
  XCloseDisplay(display);
  return 0;
}
