// SPDX-License-Identifier: MIT
#pragma once

// A refused system call raised as the toolkit's error, so that it reaches
// the error report instead of leaving a window or control silently missing.

#include <windows.h>

#include <string>
#include <string_view>

namespace toolkit::win32 {

// The system's message for the error code `code`, without its line break;
// "system error N" where the system has no message for it.
std::string SystemMessage(DWORD code);

// Raises a toolkit::Exception of kind "EOSError" whose message is the failed
// call's name and the system's message for GetLastError().
[[noreturn]] void RaiseLastError(std::string_view call);

}  // namespace toolkit::win32
