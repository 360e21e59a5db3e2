// SPDX-License-Identifier: MIT
#include "qt_main_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <utility>

namespace toolkit::qt {

namespace {

std::span<const MainIconImage>& registered() {
  static std::span<const MainIconImage> images;
  return images;
}

}  // namespace

std::span<const MainIconImage> MainIconImages() { return registered(); }

MainIconRegistration::MainIconRegistration(std::span<const MainIconImage> images) { registered() = images; }

QIcon MainIcon() {
  QIcon icon;
  for (const MainIconImage& image : MainIconImages()) {
    // The image reads the built-in pixels in place, and the pixmap keeps
    // them in their own format instead of premultiplying a copy: the X11
    // window icon wants them not premultiplied, so setting it on a window
    // copies each size once, into the property, and converts nothing.
    QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.size, image.size,
                  static_cast<qsizetype>(image.size) * 4, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(std::move(pixels), Qt::NoFormatConversion));
  }
  return icon;
}

}  // namespace toolkit::qt
