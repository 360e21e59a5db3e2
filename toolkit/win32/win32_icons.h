// SPDX-License-Identifier: MIT
#pragma once

// The program's main icon as a window shows it, in the sizes of the
// window's DPI: the big one (Alt+Tab, the taskbar) and the small one (the
// title bar). Loaded with LoadIconWithScaleDown, which scales a larger
// image down rather than a smaller one up, at the sizes
// GetSystemMetricsForDpi gives; both are looked up at run time (the first
// is missing from MinGW's import library, the second from Windows before
// 10 version 1607). Such icons belong to the program, not to the system:
// each window's are destroyed once the window holds them no more.

#include <windows.h>

namespace toolkit::win32 {

// The icon resource of the program, in six sizes.
inline constexpr wchar_t kMainIcon[] = L"MAINICON";

// Where a window's icons come from; a function that is missing is null.
struct IconFunctions {
  HRESULT(WINAPI* loadScaledDown)(HINSTANCE, PCWSTR, int, int, HICON*) = nullptr;
  int(WINAPI* metricsForDpi)(int, UINT) = nullptr;
};

// The functions this Windows has, looked up once.
const IconFunctions& SystemIconFunctions();

// For tests: the functions windows take their icons from from now on; null
// gives the system's again.
void OverrideIconFunctions(const IconFunctions* functions) noexcept;

// The pixel size of the big (SM_CXICON) or small (SM_CXSMICON) icon at
// `dpi`: the system's for that DPI, else the system DPI's scaled to it.
int IconSize(int metric, UINT dpi, const IconFunctions& functions);

// A window's own pair of icons.
class WindowIcons {
 public:
  WindowIcons() = default;
  // The window that held them is gone, or holds others.
  ~WindowIcons();
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  // Gives `window` the icon named `name` at `dpi`; the pair it replaces is
  // destroyed once the window holds the new one. Where neither way of
  // loading gives an icon, the window keeps what it has.
  void give(HWND window, const wchar_t* name, UINT dpi);

  HICON big() const noexcept { return big_; }
  HICON smallOne() const noexcept { return small_; }

 private:
  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

}  // namespace toolkit::win32
