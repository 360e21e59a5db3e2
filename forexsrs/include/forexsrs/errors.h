// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "forexsrs/export.h"

namespace forexsrs {

// An error with a kind (the name of its class, such as "EConvertError") and
// a message text. Programs built on the library derive their own kinds from
// it, so one handler can report every error the same way.
class FOREXSRS_EXPORT Exception : public std::exception {
 public:
  Exception(std::string kind, std::string message);

  const char* what() const noexcept override;
  const std::string& kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string kind_;
  std::string message_;
};

// A text that is no number: raised by StrToFloat.
class FOREXSRS_EXPORT EConvertError : public Exception {
 public:
  explicit EConvertError(std::string message);
};

// "Invalid floating point operation": 0 / 0, or a NaN where an ordered
// comparison is needed.
class FOREXSRS_EXPORT EInvalidOp : public Exception {
 public:
  EInvalidOp();
};

// "Division by zero": a finite non-zero number divided by zero.
class FOREXSRS_EXPORT EDivByZero : public Exception {
 public:
  EDivByZero();
};

// "Floating point overflow": a result beyond the largest finite double.
class FOREXSRS_EXPORT EOverflow : public Exception {
 public:
  EOverflow();
};

// The message of EConvertError for `text`: the text as it was given, in
// double quotation marks, followed by " is an invalid float".
FOREXSRS_EXPORT std::string SInvalidFloat(std::string_view text);

}  // namespace forexsrs
