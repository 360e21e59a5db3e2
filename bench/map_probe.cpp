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

#include <X11/Xlib.h>
#include <sys/types.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "x_program.h"

namespace {

// A decimal integer at the start of `text` (after blanks), or 0.
long long integerAt(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  long long value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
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
  bench::StartedProgram program(display, argv + first, wantedName);
  if (!program.waitForWindow()) return 1;
  const pid_t pid = program.pid();
  const double startCpu = cpuMs(pid).value_or(-1);

  bench::sleepMs(settleMs);
  double idleCpu = 0;
  long long idleWakeups = 0;
  if (idleSeconds > 0) {
    const double before = cpuMs(pid).value_or(0);
    const long long wokenBefore = wakeups(pid);
    bench::sleepMs(idleSeconds * 1000);
    idleCpu = cpuMs(pid).value_or(0) - before;
    idleWakeups = wakeups(pid) - wokenBefore;
  }
  const long hwmKb = statusKb(pid, "VmHWM:");
  const std::string statusText = program.close();

  std::printf(
      "map_ms=%.2f hwm_kb=%ld maxrss_kb=%ld start_cpu_ms=%.1f idle_s=%ld idle_cpu_ms=%.2f idle_wakeups=%lld "
      "status=%s\n",
      program.mappedMs() - program.startedMs(), hwmKb, program.usage().ru_maxrss, startCpu, idleSeconds, idleCpu,
      idleWakeups, statusText.c_str());
  XCloseDisplay(display);
  return 0;
}
