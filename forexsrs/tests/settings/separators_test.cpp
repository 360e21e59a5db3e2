// SPDX-License-Identifier: MIT
// The start-up load and the reload of the separators, against a source whose
// answers each case sets.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fake_regional_settings.h"
#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

using fakes::FakeRegionalSettings;

// A settings value no rule produces, so a field the code forgot to write
// shows up.
constexpr TFormatSettings kUntouched{'#', '#'};

// The start-up load reads the UTF-16 form of a setting, the reload its
// bytes in the 8-bit code page; each case gives one form to one of them.
enum class Rule { Load, Reload };

struct SeparatorCase {
  const char* name;
  Rule rule;
  std::optional<std::u16string> wide;  // for Load; nothing: the query fails
  std::optional<std::string> narrow;   // for Reload; nothing: the query fails
  char asDecimal;
  char asThousand;
};

SeparatorCase load(const char* name, std::optional<std::u16string> setting, char asDecimal, char asThousand) {
  return {name, Rule::Load, std::move(setting), std::nullopt, asDecimal, asThousand};
}

SeparatorCase reload(const char* name, std::optional<std::string> setting, char asDecimal, char asThousand) {
  return {name, Rule::Reload, std::nullopt, std::move(setting), asDecimal, asThousand};
}

// Each case is tried as the decimal symbol and as the grouping symbol; the
// two differ only where a default applies.
const std::vector<SeparatorCase> kCases = {
    load("AsciiPoint", u".", '.', '.'),
    load("AsciiComma", u",", ',', ','),
    load("AsciiApostrophe", u"'", '\'', '\''),
    load("AsciiSpace", u" ", ' ', ' '),
    load("HighestAscii", u"\u007F", '\x7F', '\x7F'),
    load("EmptySettingGivesCodeZero", u"", '\0', '\0'),
    load("QueryFailsGivesDefault", std::nullopt, '.', ','),
    load("OnlyFirstAsciiUnitCounts", u".,", '.', '.'),
    load("AsciiFirstThenNonAscii", u",\u00A0", ',', ','),
    load("NoBreakSpace", u"\u00A0", ' ', ' '),
    load("EnSpace", u"\u2002", ' ', ' '),
    load("EmSpace", u"\u2003", ' ', ' '),
    load("ThinSpace", u"\u2009", ' ', ' '),
    load("NarrowNoBreakSpace", u"\u202F", ' ', ' '),
    load("MiddleDot", u"\u00B7", '.', '.'),
    load("DotAbove", u"\u02D9", '\'', '\''),
    load("ArabicThousandsSeparator", u"\u066C", '\'', '\''),
    load("DecimalSeparatorKeySymbol", u"\u2396", '\'', '\''),
    load("ArabicDecimalSeparator", u"\u066B", ',', ','),
    load("EmDash", u"\u2014", '-', '-'),
    load("FirstNonAsciiUnit", u"\u0080", '.', ','),
    load("LatinLetterNotInTable", u"\u00E9", '.', ','),
    load("RightQuotationMarkNotInTable", u"\u2019", '.', ','),
    load("EnDashNotInTable", u"\u2013", '.', ','),
    load("TwoNonAsciiCharacters", u"\u066B\u066B", '.', ','),
    load("TableCharacterThenAscii", u"\u00A0.", '.', ','),
    load("CharacterBeyondBasicPlane", u"\U0001F600", '.', ','),
    reload("AsciiPoint", ".", '.', '.'),
    reload("AsciiComma", ",", ',', ','),
    reload("AsciiSpace", " ", ' ', ' '),
    reload("EmptySettingGivesCodeZero", "", '\0', '\0'),
    reload("QueryFailsGivesDefault", std::nullopt, '.', ','),
    reload("OnlyFirstByteCounts", ".,", '.', '.'),
    reload("NoBreakSpaceKeepsItsByte", "\xA0", '\xA0', '\xA0'),
    reload("RightQuotationMarkKeepsItsByte", "\x92", '\x92', '\x92'),
    reload("HighestByte", "\xFF", '\xFF', '\xFF'),
    reload("MissingCharacterMark", "?", '?', '?'),
    reload("TwoNonAsciiBytes", "\xA0\xA0", '\xA0', '\xA0'),
};

std::string caseName(const SeparatorCase& c) {
  return (c.rule == Rule::Load ? "Load" : "Reload") + std::string(c.name);
}

// Tests are listed under the case name, not a dump of the case's bytes.
void PrintTo(const SeparatorCase& c, std::ostream* out) { *out << caseName(c); }

// Runs the case's rule on a source that answers the case's setting for
// `item` and the usual "." and "," for the other.
TFormatSettings separatorsFor(const SeparatorCase& c, SeparatorItem item) {
  FakeRegionalSettings source;
  TFormatSettings settings = kUntouched;
  if (c.rule == Rule::Load) {
    (item == SeparatorItem::Decimal ? source.wideDecimal : source.wideThousand) = c.wide;
    LoadSeparators(source, settings);
  } else {
    (item == SeparatorItem::Decimal ? source.narrowDecimal : source.narrowThousand) = c.narrow;
    ReloadSeparators(source, settings);
  }
  return settings;
}

class SeparatorRules : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorRules, DecimalSymbol) {
  const TFormatSettings settings = separatorsFor(GetParam(), SeparatorItem::Decimal);
  EXPECT_EQ(settings.DecimalSeparator, GetParam().asDecimal);
  EXPECT_EQ(settings.ThousandSeparator, ',');
}

TEST_P(SeparatorRules, GroupingSymbol) {
  const TFormatSettings settings = separatorsFor(GetParam(), SeparatorItem::Thousand);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, GetParam().asThousand);
}

INSTANTIATE_TEST_SUITE_P(Settings, SeparatorRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) { return caseName(info.param); });

TEST(LoadAndReload, LoadSelectsTheUserLocaleOnceThenReadsOnlyTheWideForms) {
  FakeRegionalSettings source;
  TFormatSettings settings;
  LoadSeparators(source, settings);
  EXPECT_EQ(source.calls, "select wide-decimal wide-thousand");
}

TEST(LoadAndReload, ReloadKeepsTheLocaleAndReadsOnlyTheNarrowForms) {
  FakeRegionalSettings source;
  TFormatSettings settings;
  ReloadSeparators(source, settings);
  EXPECT_EQ(source.calls, "narrow-decimal narrow-thousand");
}

TEST(LoadAndReload, BothSettingsUnreadableGiveBothDefaults) {
  FakeRegionalSettings source;
  source.wideDecimal.reset();
  source.wideThousand.reset();
  source.narrowDecimal.reset();
  source.narrowThousand.reset();
  TFormatSettings settings = kUntouched;
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, ',');
  settings = kUntouched;
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, ',');
}

// A user with "," and a no-break space: the load makes the grouping symbol a
// space, so a blank around an amount counts as a thousands separator and the
// amount is refused; after a reload it is byte 160 and the blank is trimmed.
TEST(LoadAndReload, NoBreakSpaceGroupingIsASpaceUntilTheFirstReload) {
  FakeRegionalSettings source;
  source.wideDecimal = u",";
  source.narrowDecimal = ",";
  source.wideThousand = u"\u00A0";
  source.narrowThousand = "\xA0";
  TFormatSettings settings;

  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(settings.ThousandSeparator, ' ');
  Extended value;
  EXPECT_TRUE(TextToFloat("12,5", value, settings));
  EXPECT_FALSE(TextToFloat(" 12,5", value, settings));
  EXPECT_FALSE(TextToFloat("12,5 ", value, settings));

  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(static_cast<unsigned char>(settings.ThousandSeparator), 160);
  ASSERT_TRUE(TextToFloat(" 12,5", value, settings));
  EXPECT_EQ(ExtendedToDouble(value), 12.5);
  ASSERT_TRUE(TextToFloat("12,5 ", value, settings));
  EXPECT_EQ(ExtendedToDouble(value), 12.5);
}

// The user changes the decimal symbol while the program runs; the reload
// after the settings change makes the next written amount use it.
TEST(LoadAndReload, ChangedDecimalSymbolTakesEffectOnReload) {
  FakeRegionalSettings source;
  TFormatSettings settings;
  LoadSeparators(source, settings);
  ASSERT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(FloatToStr(2.5, settings), "2.5");

  source.wideDecimal = u",";
  source.narrowDecimal = ",";
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(settings.ThousandSeparator, ',');
  EXPECT_EQ(FloatToStr(2.5, settings), "2,5");
}

}  // namespace
}  // namespace forexsrs
