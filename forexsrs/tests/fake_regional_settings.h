// SPDX-License-Identifier: MIT
#pragma once

// A regional settings source for tests: it answers with whatever the test
// put into its members, and an empty optional stands for a setting that
// cannot be read. It starts out as a user with "." and ",". Every call is
// written to `calls`, so a test can check which queries ran and in which
// order.

#include <optional>
#include <string>

#include "forexsrs/numtext.h"

namespace forexsrs::fakes {

class FakeRegionalSettings final : public RegionalSettingsSource {
 public:
  std::optional<std::u16string> wideDecimal = u".";
  std::optional<std::u16string> wideThousand = u",";
  std::optional<std::string> narrowDecimal = ".";
  std::optional<std::string> narrowThousand = ",";

  // One word per call, separated by blanks: "select", "wide-decimal",
  // "wide-thousand", "narrow-decimal", "narrow-thousand".
  std::string calls;

  void selectUserLocale() override { record("select"); }

  std::optional<std::u16string> wideText(SeparatorItem item) override {
    if (item == SeparatorItem::Decimal) {
      record("wide-decimal");
      return wideDecimal;
    }
    record("wide-thousand");
    return wideThousand;
  }

  std::optional<std::string> narrowText(SeparatorItem item) override {
    if (item == SeparatorItem::Decimal) {
      record("narrow-decimal");
      return narrowDecimal;
    }
    record("narrow-thousand");
    return narrowThousand;
  }

 private:
  void record(const char* call) {
    if (!calls.empty()) calls += ' ';
    calls += call;
  }
};

}  // namespace forexsrs::fakes
