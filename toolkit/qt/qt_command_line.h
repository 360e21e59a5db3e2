// SPDX-License-Identifier: MIT
#pragma once

// The command line of the Qt program: --help, --version and the standard
// options that Qt itself takes (-platform, -display, -style and the rest),
// which are left in place for QApplication to read.

#include <span>
#include <string_view>

namespace toolkit::qt {

// One of Qt's standard options.
struct QtOption {
  // Without the leading "-"; Qt takes "--name" as well.
  std::string_view name;
  // What its value is, for the help text; empty for an option without one.
  std::string_view value;
  // Whether the value may also follow a "=" in the same argument.
  bool valueAfterEquals;
  std::string_view help;
};

// The standard options of QGuiApplication and QApplication, and those of the
// X11 platform.
std::span<const QtOption> QtOptions();

// The desktop entry's ID the program gave on its command line, empty when
// it gave none.
std::string_view ProgramDesktopId();

}  // namespace toolkit::qt
