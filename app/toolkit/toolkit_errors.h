#pragma once

// The toolkit's own error kinds. They derive from the library's error class
// so that the default error report shows every error the same way.

#include <string>

#include "forexsrs/errors.h"

namespace toolkit {

// A window class of the program's own has no stored layout.
class EResNotFound : public forexsrs::Exception {
 public:
  explicit EResNotFound(std::string message) : Exception("EResNotFound", std::move(message)) {}
};

// A stored layout names a property, control class or handler that does not
// exist, or gives a property a value of the wrong type.
class EReadError : public forexsrs::Exception {
 public:
  explicit EReadError(std::string message) : Exception("EReadError", std::move(message)) {}
};

}  // namespace toolkit
