// SPDX-License-Identifier: MIT
#pragma once

// The program's command line, read before anything else starts. What a
// program accepts is the widget set's: on Qt, --help, --version and Qt's own
// standard options; the Win32 program takes no arguments and ignores any.

#include <optional>
#include <string_view>

namespace toolkit {

// What the program says of itself on its command line.
struct ProgramInfo {
  // The command's name, as a user types it.
  std::string_view name;
  // One or more lines on what the program does, for --help.
  std::string_view summary;
  // The lines --version prints: the program's release first.
  std::string_view versionText;
  // The desktop entry's ID (its file name without ".desktop"), by which a
  // desktop finds the entry and icon of the program's windows.
  std::string_view desktopId;
};

// Reads the arguments. Returns the exit status when they end the program
// before it starts (help or version shown: 0; a usage error, reported in one
// line on standard error: kUsageErrorExitStatus), nothing when it goes on.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramInfo& program);

// The exit status of a command line the program cannot use.
inline constexpr int kUsageErrorExitStatus = 2;
// The exit status when there is no display to show the program on.
inline constexpr int kNoDisplayExitStatus = 1;

}  // namespace toolkit
