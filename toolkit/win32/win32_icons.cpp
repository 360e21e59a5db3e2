// SPDX-License-Identifier: MIT
#include "win32_icons.h"

#include "win32_dpi.h"
#include "win32_functions.h"

namespace toolkit::win32 {

namespace {

const IconFunctions* iconFunctionsOverride = nullptr;

const IconFunctions& iconFunctions() {
  return iconFunctionsOverride != nullptr ? *iconFunctionsOverride : SystemIconFunctions();
}

// One size of the icon resource, never the system's shared copy.
HICON loadIcon(HINSTANCE instance, const wchar_t* name, int size, const IconFunctions& functions) {
  HICON icon = nullptr;
  if (functions.loadScaledDown != nullptr && SUCCEEDED(functions.loadScaledDown(instance, name, size, size, &icon)) &&
      icon != nullptr) {
    return icon;
  }
  // The nearest image scaled by the system, either way.
  return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, size, size, 0));
}

}  // namespace

const IconFunctions& SystemIconFunctions() {
  // With the manifest's common controls 6, the comctl32.dll already loaded
  // is version 6, which has LoadIconWithScaleDown.
  static const IconFunctions functions{
      LoadFunction<decltype(IconFunctions::loadScaledDown)>(L"comctl32.dll", "LoadIconWithScaleDown"),
      LoadFunction<decltype(IconFunctions::metricsForDpi)>(L"user32.dll", "GetSystemMetricsForDpi"),
  };
  return functions;
}

void OverrideIconFunctions(const IconFunctions* functions) noexcept { iconFunctionsOverride = functions; }

int IconSize(int metric, UINT dpi, const IconFunctions& functions) {
  if (functions.metricsForDpi != nullptr) {
    const int size = functions.metricsForDpi(metric, dpi);
    if (size > 0) return size;
  }
  // The system DPI's size: under per-monitor awareness GetSystemMetrics
  // answers for the system DPI, whatever the window's.
  return MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi), static_cast<int>(SystemDpiSources().forSystem()));
}

WindowIcons::~WindowIcons() {
  if (big_ != nullptr) DestroyIcon(big_);
  if (small_ != nullptr) DestroyIcon(small_);
}

void WindowIcons::give(HWND window, const wchar_t* name, UINT dpi) {
  const IconFunctions& functions = iconFunctions();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON bigIcon = loadIcon(instance, name, IconSize(SM_CXICON, dpi, functions), functions);
  HICON smallIcon = loadIcon(instance, name, IconSize(SM_CXSMICON, dpi, functions), functions);
  if (bigIcon == nullptr || smallIcon == nullptr) {
    if (bigIcon != nullptr) DestroyIcon(bigIcon);
    if (smallIcon != nullptr) DestroyIcon(smallIcon);
    return;
  }
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  // The window holds the new pair now; no class holds a window's own icons.
  if (big_ != nullptr) DestroyIcon(big_);
  if (small_ != nullptr) DestroyIcon(small_);
  big_ = bigIcon;
  small_ = smallIcon;
}

}  // namespace toolkit::win32
