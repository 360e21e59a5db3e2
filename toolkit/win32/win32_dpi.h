// SPDX-License-Identifier: MIT
#pragma once

// Pixels at 96 DPI scaled to a display's DPI, and the system's message font
// for a DPI. The per-monitor functions exist only on newer Windows; where
// they are missing, the system DPI stands for every monitor.

#include <windows.h>

namespace toolkit::win32 {

inline constexpr int kDesignDpi = 96;

inline int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDesignDpi); }
inline int unscaled(int value, UINT dpi) { return MulDiv(value, kDesignDpi, static_cast<int>(dpi)); }

// The DPI of a window, or of the monitor that holds a screen point.
UINT DpiOfWindow(HWND window);
UINT DpiAtPoint(POINT point);

// For tests: the DPI that both functions above give from now on, as if
// every monitor had it; 0 gives the system's again. A window keeps the DPI
// it was created at until WM_DPICHANGED tells it another, so a test can
// start one window at a DPI of its choice and move another to it.
void OverrideDpi(UINT dpi) noexcept;

// Where a window's DPI comes from, in the order asked: the window's own
// (GetDpiForWindow, Windows 10 1607 and later), its monitor's
// (GetDpiForMonitor, Windows 8.1 and later), the system's. A source that
// is missing is null; the system's is always there.
struct DpiSources {
  UINT(WINAPI* forWindow)(HWND) = nullptr;
  HRESULT(WINAPI* forMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
  UINT (*forSystem)() = nullptr;
};

// The sources this Windows has, looked up once.
const DpiSources& SystemDpiSources();

// The DPI of `window` from the first of `sources` that knows it.
UINT DpiOfWindow(HWND window, const DpiSources& sources);

// The outer rectangle of a window whose client area is `client`.
RECT FrameAround(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);

// The system's message font at `dpi`; the caller deletes it.
HFONT CreateMessageFont(UINT dpi);

}  // namespace toolkit::win32
