// SPDX-License-Identifier: MIT
// Where the Win32 widget set takes a window's DPI from: the window's own
// where the system has it, else the DPI of the monitor the window is on,
// else the system's; the sources given in the test, as older Windows
// versions have or lack them, and the system's own under Wine.

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

#include "toolkit/win32/win32_dpi.h"

namespace {

using toolkit::win32::DpiOfWindow;
using toolkit::win32::DpiSources;

constexpr UINT kWindowsOwn = 120;
constexpr UINT kMonitors = 144;
constexpr UINT kSystems = 72;

struct Asked {
  int windows = 0;
  int monitors = 0;
  HWND window = nullptr;
  HMONITOR monitor = nullptr;
  int type = -1;
};

Asked asked;

UINT WINAPI windowKnows(HWND window) {
  ++asked.windows;
  asked.window = window;
  return kWindowsOwn;
}

// GetDpiForWindow's answer for a window it cannot place.
UINT WINAPI windowUnknown(HWND window) {
  ++asked.windows;
  asked.window = window;
  return 0;
}

HRESULT WINAPI monitorKnows(HMONITOR monitor, int type, UINT* x, UINT* y) {
  ++asked.monitors;
  asked.monitor = monitor;
  asked.type = type;
  *x = kMonitors;
  *y = kMonitors;
  return S_OK;
}

HRESULT WINAPI monitorFails(HMONITOR monitor, int type, UINT* /*x*/, UINT* /*y*/) {
  ++asked.monitors;
  asked.monitor = monitor;
  asked.type = type;
  return E_INVALIDARG;
}

UINT systems() { return kSystems; }

// A top-level window, never shown.
class HiddenWindow {
 public:
  HiddenWindow()
      : handle(CreateWindowExW(0, L"Static", L"dpi", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {}
  ~HiddenWindow() { DestroyWindow(handle); }
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND handle;
};

struct SourcesCase {
  const char* name;
  DpiSources sources;
  UINT dpi;
  int windowsAsked;
  int monitorsAsked;
};

void PrintTo(const SourcesCase& param, std::ostream* out) { *out << param.name; }

class DpiFallbacks : public ::testing::TestWithParam<SourcesCase> {};

TEST_P(DpiFallbacks, TakeTheFirstSourceThatKnows) {
  const HiddenWindow window;
  ASSERT_NE(window.handle, nullptr);
  asked = {};
  EXPECT_EQ(DpiOfWindow(window.handle, GetParam().sources), GetParam().dpi);
  EXPECT_EQ(asked.windows, GetParam().windowsAsked);
  EXPECT_EQ(asked.monitors, GetParam().monitorsAsked);
  if (asked.windows != 0) {
    EXPECT_EQ(asked.window, window.handle);
  }
  if (asked.monitors != 0) {
    // The monitor the window is on, and its DPI as the program is scaled
    // for it (MDT_EFFECTIVE_DPI).
    EXPECT_EQ(asked.monitor, MonitorFromWindow(window.handle, MONITOR_DEFAULTTONEAREST));
    EXPECT_NE(asked.monitor, nullptr);
    EXPECT_EQ(asked.type, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DpiFallbacks,
    ::testing::Values(
        // Windows 10 1607 and later.
        SourcesCase{"WindowsOwn", {windowKnows, monitorKnows, systems}, kWindowsOwn, 1, 0},
        SourcesCase{"MonitorsWhereTheWindowsOwnIsUnknown", {windowUnknown, monitorKnows, systems}, kMonitors, 1, 1},
        // Windows 8.1 and Windows 10 before 1607.
        SourcesCase{"MonitorsWhereTheWindowsOwnIsMissing", {nullptr, monitorKnows, systems}, kMonitors, 0, 1},
        SourcesCase{"SystemsWhereTheMonitorFails", {nullptr, monitorFails, systems}, kSystems, 0, 1},
        SourcesCase{"SystemsWhereNeitherKnows", {windowUnknown, monitorFails, systems}, kSystems, 1, 1},
        // Vista to 8.
        SourcesCase{"SystemsWhereBothAreMissing", {nullptr, nullptr, systems}, kSystems, 0, 0}),
    [](const ::testing::TestParamInfo<SourcesCase>& info) { return std::string(info.param.name); });

TEST(DpiOfNoWindow, IsTheSystems) {
  asked = {};
  EXPECT_EQ(DpiOfWindow(nullptr, DpiSources{windowKnows, monitorKnows, systems}), kSystems);
  EXPECT_EQ(asked.windows + asked.monitors, 0);
}

// The system's own functions, as this Windows (here Wine) has them: the
// monitor's DPI found in shcore.dll is the window's own.
TEST(SystemDpiSources, TheMonitorsDpiIsTheWindowsOwn) {
  const DpiSources& system = toolkit::win32::SystemDpiSources();
  ASSERT_NE(system.forWindow, nullptr) << "no GetDpiForWindow in user32.dll";
  ASSERT_NE(system.forMonitor, nullptr) << "no GetDpiForMonitor in shcore.dll";
  ASSERT_NE(system.forSystem, nullptr);
  const HiddenWindow window;
  ASSERT_NE(window.handle, nullptr);
  const UINT own = system.forWindow(window.handle);
  ASSERT_NE(own, 0U);
  RecordProperty("dpi", static_cast<int>(own));
  EXPECT_EQ(DpiOfWindow(window.handle, DpiSources{nullptr, system.forMonitor, system.forSystem}), own);
  EXPECT_EQ(DpiOfWindow(window.handle), own);
}

}  // namespace
