// SPDX-License-Identifier: MIT
#pragma once

// Starting QApplication without Qt's abort: when no platform plugin can
// start (no X server at DISPLAY, no Wayland compositor), the program says
// in one line what it tried and how to choose another display, and ends
// with kNoDisplayExitStatus.

#include <memory>

class QApplication;

namespace toolkit::qt {

std::unique_ptr<QApplication> StartQApplication(int& argc, char** argv);

}  // namespace toolkit::qt
