// SPDX-License-Identifier: MIT
#pragma once

// The program's main icon as pixels built into the executable, so that the
// start needs no image decoder: a generated source file of the program
// registers the sizes, and Initialize makes one QIcon of them.

#include <cstdint>
#include <span>

class QIcon;

namespace toolkit::qt {

// One size of the icon: size x size pixels, row by row from the top, each
// 0xAARRGGBB with the colour not premultiplied by alpha (the layout of
// QImage::Format_ARGB32, and of the X11 window icon property).
struct MainIconImage {
  int size = 0;
  const std::uint32_t* pixels = nullptr;
};

// The sizes registered so far, in the order registered; empty in a program
// that has no icon built in.
std::span<const MainIconImage> MainIconImages();

// Registers the program's icon with MainIconImages() when the program's
// statics are initialised. The images and their pixels must live as long as
// the program.
struct MainIconRegistration {
  explicit MainIconRegistration(std::span<const MainIconImage> images);
};

// All registered sizes in one icon that shares the built-in pixels; a null
// icon when none are registered.
QIcon MainIcon();

}  // namespace toolkit::qt
