// SPDX-License-Identifier: MIT
#pragma once

// The program's texts are UTF-8; Qt's are QString.

#include <QString>

#include <string>
#include <string_view>

namespace toolkit::qt {

inline QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace toolkit::qt
