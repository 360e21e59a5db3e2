// SPDX-License-Identifier: MIT
#pragma once

// The program's texts are UTF-8; the Win32 API's are UTF-16. Texts are
// converted here, at the boundary, and nowhere else.

#include <windows.h>

#include <string>
#include <string_view>

namespace toolkit::win32 {

inline std::wstring widen(std::string_view text) {
  // The conversion call fails on a length of zero, so empty text returns before it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Without an output buffer the call only counts. The explicit size leaves out a terminator: the
  // two bytes of "é" give length 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

inline std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Counted in bytes this time: the single unit of "€" gives 3.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

inline std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One unit more for the terminating null GetWindowTextW writes.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  // GetWindowTextLengthW may report more than the text holds, so the copied count, which excludes
  // the null, sets the final size.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace toolkit::win32
