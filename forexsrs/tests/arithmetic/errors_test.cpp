// SPDX-License-Identifier: MIT
// The error kinds and their messages, and the message of a refused number.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"

namespace forexsrs {
namespace {

struct ErrorCase {
  std::string_view name;
  std::function<void()> raise;
  std::string_view kind;
  std::string_view message;
};

// Every kind must reach a handler that only knows the base class with its
// kind and message intact, as the program's default error report sees it.
TEST(Errors, EachKindCarriesItsKindAndMessageThroughTheBaseClass) {
  const ErrorCase cases[] = {
      {"invalid op", [] { throw EInvalidOp(); }, "EInvalidOp", "Invalid floating point operation"},
      {"div by zero", [] { throw EDivByZero(); }, "EDivByZero", "Division by zero"},
      {"overflow", [] { throw EOverflow(); }, "EOverflow", "Floating point overflow"},
      {"convert", [] { throw EConvertError("\"x\" is an invalid float"); }, "EConvertError",
       "\"x\" is an invalid float"},
      {"own kind", [] { throw Exception("EMine", "mine"); }, "EMine", "mine"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.message(), c.message);
      EXPECT_STREQ(e.what(), std::string(c.message).c_str());
    }
  }
}

TEST(Errors, StandardHandlersSeeTheMessage) {
  try {
    throw EDivByZero();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Division by zero");
  }
}

// Copies keep their texts: an error may be rethrown or stored after the
// original is gone.
TEST(Errors, CopyKeepsKindAndMessage) {
  const EConvertError original(SInvalidFloat("abc"));
  const Exception copy = original;  // sliced on purpose: what a catch by value keeps
  EXPECT_EQ(copy.kind(), "EConvertError");
  EXPECT_STREQ(copy.what(), "\"abc\" is an invalid float");
}

TEST(Errors, InvalidFloatMessageQuotesTheTextAsGiven) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"12a", "\"12a\" is an invalid float"},
      {"", "\"\" is an invalid float"},
      // Blanks and separators are not trimmed or replaced in the message.
      {"  1,5 ", "\"  1,5 \" is an invalid float"},
      {"say \"5\"", "\"say \"5\"\" is an invalid float"},
      // A NUL inside the text is kept; the message is a counted string.
      {"1\0"
       "2"s,
       "\"1\0"
       "2\" is an invalid float"s},
      {"\xC3\xA9", "\"\xC3\xA9\" is an invalid float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SInvalidFloat(c.text), c.message);
  }
  const std::string longText(300, '7');
  EXPECT_EQ(SInvalidFloat(longText), '"' + longText + "\" is an invalid float");
}

}  // namespace
}  // namespace forexsrs
