// SPDX-License-Identifier: MIT
// A GUI-subsystem program has no console to print help or errors on: the
// Windows program takes no arguments and starts whatever it is given.

#include "toolkit/widget_set.h"

namespace toolkit {

std::optional<int> ReadCommandLine(int /*argc*/, const char* const* /*argv*/, const ProgramInfo& /*program*/) {
  return std::nullopt;
}

}  // namespace toolkit
