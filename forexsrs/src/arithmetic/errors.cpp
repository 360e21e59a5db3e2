// SPDX-License-Identifier: MIT
// The error kinds of the library and the message of a refused number text.
// They stand with the arithmetic, the lowest layer that raises them (the
// quotient's faults); the reading and the services above raise them too.

#include "forexsrs/errors.h"

#include <string>
#include <string_view>
#include <utility>

namespace forexsrs {

Exception::Exception(std::string kind, std::string message) : kind_(std::move(kind)), message_(std::move(message)) {}

const char* Exception::what() const noexcept { return message_.c_str(); }

EConvertError::EConvertError(std::string message) : Exception("EConvertError", std::move(message)) {}

EInvalidOp::EInvalidOp() : Exception("EInvalidOp", "Invalid floating point operation") {}

EDivByZero::EDivByZero() : Exception("EDivByZero", "Division by zero") {}

EOverflow::EOverflow() : Exception("EOverflow", "Floating point overflow") {}

std::string SInvalidFloat(std::string_view text) {
  // The text goes in exactly as the caller gave it, embedded NUL characters
  // and all, so the message shows what was typed.
  std::string message;
  message.reserve(text.size() + 22);
  message += '"';
  message += text;
  message += "\" is an invalid float";
  return message;
}

}  // namespace forexsrs
