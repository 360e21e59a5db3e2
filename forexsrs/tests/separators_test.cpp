// The start-up load and the reload of the separators, against a source whose
// answers each case sets.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fake_regional_settings.h"
#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

using fakes::FakeRegionalSettings;

// A settings value no rule produces, so a field the code forgot to write
// shows up.
constexpr TFormatSettings kUntouched{'#', '#'};

struct LoadCase {
  const char* name;
  std::optional<std::u16string> setting;  // nothing: the query fails
  char asDecimal;
  char asThousand;
};

// Each case is tried as the decimal symbol and as the grouping symbol; the
// two differ only where a default applies.
const std::vector<LoadCase> kLoadCases = {
    {"AsciiPoint", u".", '.', '.'},
    {"AsciiComma", u",", ',', ','},
    {"AsciiApostrophe", u"'", '\'', '\''},
    {"AsciiSpace", u" ", ' ', ' '},
    {"HighestAscii", u"\u007F", '\x7F', '\x7F'},
    {"EmptySettingGivesCodeZero", u"", '\0', '\0'},
    {"QueryFailsGivesDefault", std::nullopt, '.', ','},
    {"OnlyFirstAsciiUnitCounts", u".,", '.', '.'},
    {"AsciiFirstThenNonAscii", u",\u00A0", ',', ','},
    {"NoBreakSpace", u"\u00A0", ' ', ' '},
    {"EnSpace", u"\u2002", ' ', ' '},
    {"EmSpace", u"\u2003", ' ', ' '},
    {"ThinSpace", u"\u2009", ' ', ' '},
    {"NarrowNoBreakSpace", u"\u202F", ' ', ' '},
    {"MiddleDot", u"\u00B7", '.', '.'},
    {"DotAbove", u"\u02D9", '\'', '\''},
    {"ArabicThousandsSeparator", u"\u066C", '\'', '\''},
    {"DecimalSeparatorKeySymbol", u"\u2396", '\'', '\''},
    {"ArabicDecimalSeparator", u"\u066B", ',', ','},
    {"EmDash", u"\u2014", '-', '-'},
    {"FirstNonAsciiUnit", u"\u0080", '.', ','},
    {"LatinLetterNotInTable", u"\u00E9", '.', ','},
    {"RightQuotationMarkNotInTable", u"\u2019", '.', ','},
    {"EnDashNotInTable", u"\u2013", '.', ','},
    {"TwoNonAsciiCharacters", u"\u066B\u066B", '.', ','},
    {"TableCharacterThenAscii", u"\u00A0.", '.', ','},
    {"CharacterBeyondBasicPlane", u"\U0001F600", '.', ','},
};

// Tests are listed under the case name, not a dump of the case's bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, DecimalSymbol) {
  FakeRegionalSettings source;
  source.wideDecimal = GetParam().setting;
  TFormatSettings settings = kUntouched;
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, GetParam().asDecimal);
  EXPECT_EQ(settings.ThousandSeparator, ',');
}

TEST_P(LoadTest, GroupingSymbol) {
  FakeRegionalSettings source;
  source.wideThousand = GetParam().setting;
  TFormatSettings settings = kUntouched;
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, GetParam().asThousand);
}

INSTANTIATE_TEST_SUITE_P(Settings, LoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

struct ReloadCase {
  const char* name;
  std::optional<std::string> setting;  // nothing: the query fails
  char asDecimal;
  char asThousand;
};

const std::vector<ReloadCase> kReloadCases = {
    {"AsciiPoint", ".", '.', '.'},
    {"AsciiComma", ",", ',', ','},
    {"AsciiSpace", " ", ' ', ' '},
    {"EmptySettingGivesCodeZero", "", '\0', '\0'},
    {"QueryFailsGivesDefault", std::nullopt, '.', ','},
    {"OnlyFirstByteCounts", ".,", '.', '.'},
    {"NoBreakSpaceKeepsItsByte", "\xA0", '\xA0', '\xA0'},
    {"RightQuotationMarkKeepsItsByte", "\x92", '\x92', '\x92'},
    {"HighestByte", "\xFF", '\xFF', '\xFF'},
    {"MissingCharacterMark", "?", '?', '?'},
    {"TwoNonAsciiBytes", "\xA0\xA0", '\xA0', '\xA0'},
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class ReloadTest : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ReloadTest, DecimalSymbol) {
  FakeRegionalSettings source;
  source.narrowDecimal = GetParam().setting;
  TFormatSettings settings = kUntouched;
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, GetParam().asDecimal);
  EXPECT_EQ(settings.ThousandSeparator, ',');
}

TEST_P(ReloadTest, GroupingSymbol) {
  FakeRegionalSettings source;
  source.narrowThousand = GetParam().setting;
  TFormatSettings settings = kUntouched;
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, '.');
  EXPECT_EQ(settings.ThousandSeparator, GetParam().asThousand);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReloadTest, ::testing::ValuesIn(kReloadCases),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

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
