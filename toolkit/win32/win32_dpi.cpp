// SPDX-License-Identifier: MIT
#include "win32_dpi.h"

#include "win32_functions.h"

namespace toolkit::win32 {

namespace {

using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// Zero means no override. The one-argument DpiOfWindow and DpiAtPoint check it before anything
// else; the overload that takes sources ignores it, and so do systemDpi and CreateMessageFont.
UINT dpiOverride = 0;

UINT systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Never 0, because CreateMessageFont divides by this value.
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

// The monitor's DPI as the program's windows on it are scaled, or 0.
UINT dpiOfMonitor(const DpiSources& sources, HMONITOR monitor) {
  if (sources.forMonitor == nullptr) return 0;
  UINT x = 0;
  UINT y = 0;
  // A failed query reads as 0, the same as a missing function, so callers need only one test
  // before they turn to the system DPI.
  if (FAILED(sources.forMonitor(monitor, kEffectiveDpi, &x, &y))) return 0;
  return y;
}

}  // namespace

void OverrideDpi(UINT dpi) noexcept { dpiOverride = dpi; }

const DpiSources& SystemDpiSources() {
  // Filled in on the first call and kept until the program ends, so the reference stays valid; a
  // function this Windows lacks stays null.
  static const DpiSources sources{
      LoadFunction<decltype(DpiSources::forWindow)>(L"user32.dll", "GetDpiForWindow"),
      LoadFunction<decltype(DpiSources::forMonitor)>(L"shcore.dll", "GetDpiForMonitor"),
      systemDpi,
  };
  return sources;
}

// A source that is null or answers 0 passes the question on to the next. A null window has no
// monitor to ask about and goes straight to the system DPI.
UINT DpiOfWindow(HWND window, const DpiSources& sources) {
  if (window != nullptr) {
    if (sources.forWindow != nullptr) {
      const UINT dpi = sources.forWindow(window);
      if (dpi != 0) return dpi;
    }
    // Where the window's own is missing, a monitor's DPI still follows the
    // window from one monitor to another, as the system's does not.
    const UINT dpi = dpiOfMonitor(sources, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    if (dpi != 0) return dpi;
  }
  return sources.forSystem();
}

UINT DpiOfWindow(HWND window) {
  if (dpiOverride != 0) return dpiOverride;
  return DpiOfWindow(window, SystemDpiSources());
}

UINT DpiAtPoint(POINT point) {
  if (dpiOverride != 0) return dpiOverride;
  const DpiSources& sources = SystemDpiSources();
  const UINT dpi = dpiOfMonitor(sources, MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
  return dpi != 0 ? dpi : sources.forSystem();
}

RECT FrameAround(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi =
      LoadFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT frame = client;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&frame, style, FALSE, exStyle, dpi);
  } else {
    // Here `dpi` has no effect: the frame gets the system's own border and caption sizes.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return frame;
}

HFONT CreateMessageFont(UINT dpi) {
  static const auto parametersForDpi =
      LoadFunction<SystemParametersInfoForDpiFunction>(L"user32.dll", "SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  // The system reads cbSize to tell which version of the structure it is to fill, so it is set
  // before either call.
  metrics.cbSize = sizeof(metrics);
  if (parametersForDpi != nullptr &&
      parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // A height of -12 at a system DPI of 96 becomes -18 for a `dpi` of 144; the negative sign, which
  // marks a character height, survives the scaling.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != FALSE) {
    // The system gives the font for the system DPI.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // Last resort, at a fixed size that does not follow `dpi`.
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace toolkit::win32
