// SPDX-License-Identifier: MIT
#pragma once

// The toolkit's own error kinds. The default error report shows any
// std::exception by its what(); these carry their kind beside the message.

#include <exception>
#include <string>
#include <utility>

namespace toolkit {

class Exception : public std::exception {
 public:
  Exception(std::string kind, std::string message) : kind_(std::move(kind)), message_(std::move(message)) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string kind_;
  std::string message_;
};

// A window class of the program's own has no stored layout.
class EResNotFound : public Exception {
 public:
  explicit EResNotFound(std::string message) : Exception("EResNotFound", std::move(message)) {}
};

// A stored layout names a property, control class or handler that does not
// exist, or gives a property a value of the wrong type.
class EReadError : public Exception {
 public:
  explicit EReadError(std::string message) : Exception("EReadError", std::move(message)) {}
};

}  // namespace toolkit
