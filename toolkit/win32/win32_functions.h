// SPDX-License-Identifier: MIT
#pragma once

// Functions of newer Windows versions, looked up at run time so that the
// program still starts where they are missing.

#include <windows.h>

namespace toolkit::win32 {

// The function `name` of the system library `module`, or null.
template <class Function>
Function LoadFunction(const wchar_t* module, const char* name) {
  HMODULE library = GetModuleHandleW(module);
  if (library == nullptr) library = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  FARPROC found = GetProcAddress(library, name);
  // Through a plain function type, which every function pointer converts
  // to and from.
  using Plain = void (*)();
  return found == nullptr ? nullptr : reinterpret_cast<Function>(reinterpret_cast<Plain>(found));
}

}  // namespace toolkit::win32
