// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// The errors the library raises: forexsrs::Exception and the four kinds
/// derived from it, and the message of a text that is no number.

#include <exception>
#include <string>
#include <string_view>

#include "forexsrs/export.h"

namespace forexsrs {

/// An error with a kind (the name of its class, such as "EConvertError") and
/// a message text. Programs built on the library derive their own kinds from
/// it, so one handler can report every error the same way.
class FOREXSRS_EXPORT Exception : public std::exception {
 public:
  /// An error of the kind `kind` with the message `message`, both kept as
  /// given.
  Exception(std::string kind, std::string message);

  /// The message, as message() holds it, valid as long as the exception.
  /// A message with a NUL character in it (SInvalidFloat of a text that
  /// holds one) ends there in this C string; message() holds all of it.
  const char* what() const noexcept override;
  /// The kind: the name of the error's class, such as "EConvertError".
  const std::string& kind() const noexcept { return kind_; }
  /// The message text, whole.
  const std::string& message() const noexcept { return message_; }

 private:
  std::string kind_;
  std::string message_;
};

/// A text that is no number: raised by StrToFloat.
class FOREXSRS_EXPORT EConvertError : public Exception {
 public:
  /// Of the kind "EConvertError", with `message`, which StrToFloat makes
  /// with SInvalidFloat.
  explicit EConvertError(std::string message);
};

/// "Invalid floating point operation": 0 / 0, or a NaN where an ordered
/// comparison is needed.
class FOREXSRS_EXPORT EInvalidOp : public Exception {
 public:
  /// Of the kind "EInvalidOp", with the message "Invalid floating point
  /// operation".
  EInvalidOp();
};

/// "Division by zero": a finite non-zero number divided by zero.
class FOREXSRS_EXPORT EDivByZero : public Exception {
 public:
  /// Of the kind "EDivByZero", with the message "Division by zero".
  EDivByZero();
};

/// "Floating point overflow": a result beyond the largest finite double.
class FOREXSRS_EXPORT EOverflow : public Exception {
 public:
  /// Of the kind "EOverflow", with the message "Floating point overflow".
  EOverflow();
};

/// The message of EConvertError for `text`: the text as it was given, in
/// double quotation marks, followed by " is an invalid float".
FOREXSRS_EXPORT std::string SInvalidFloat(std::string_view text);

}  // namespace forexsrs
