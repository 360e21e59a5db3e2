// SPDX-License-Identifier: MIT
#include "win32_error.h"

#include "toolkit/toolkit_errors.h"
#include "win32_text.h"

namespace toolkit::win32 {

std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length == 0 || buffer == nullptr ? std::wstring() : std::wstring(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  // The system's messages end in a line break.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (text.empty()) return "system error " + std::to_string(code);
  return narrow(text);
}

void RaiseLastError(std::string_view call) {
  // Read first: building the message may set it anew.
  const DWORD code = GetLastError();
  throw Exception("EOSError", std::string(call) + " failed: " + SystemMessage(code));
}

}  // namespace toolkit::win32
