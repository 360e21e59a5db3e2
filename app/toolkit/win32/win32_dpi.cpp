// SPDX-License-Identifier: MIT
#include "win32_dpi.h"

#include "win32_functions.h"

namespace toolkit::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// Zero means no override. Any other value is what DpiOfWindow and DpiAtPoint return, before they
// ask the system; systemDpi and the functions that take a dpi argument do not look at it.
UINT dpiOverride = 0;

UINT systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

void OverrideDpi(UINT dpi) noexcept { dpiOverride = dpi; }

UINT DpiOfWindow(HWND window) {
  if (dpiOverride != 0) return dpiOverride;
  static const auto getDpiForWindow = LoadFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  // The system DPI stands in when the function is missing, when there is no window yet, and when
  // the answer is 0, as it is for an invalid handle.
  if (getDpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return systemDpi();
}

UINT DpiAtPoint(POINT point) {
  if (dpiOverride != 0) return dpiOverride;
  static const auto getDpiForMonitor = LoadFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  if (getDpiForMonitor != nullptr) {
    UINT x = 0;
    UINT y = 0;
    if (SUCCEEDED(getDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) &&
        y != 0) {
      return y;
    }
  }
  return systemDpi();
}

// Without the per-DPI function the frame gets the system's own widths and dpi has no effect. The
// FALSE passed in both calls means a window without a menu bar.
RECT FrameAround(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi =
      LoadFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT frame = client;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&frame, style, FALSE, exStyle, dpi);
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return frame;
}

// Tries the metrics for dpi, then the system's metrics scaled to dpi, then a stock font, which is
// not scaled. The first two ways create a font object that has to be deleted after use; the stock
// font need not be.
HFONT CreateMessageFont(UINT dpi) {
  static const auto parametersForDpi =
      LoadFunction<SystemParametersInfoForDpiFunction>(L"user32.dll", "SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (parametersForDpi != nullptr &&
      parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // With a system DPI of 96, a height of -12 becomes -18 for a dpi of 144.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != FALSE) {
    // The system gives the font for the system DPI.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace toolkit::win32
