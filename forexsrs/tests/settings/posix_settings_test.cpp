// SPDX-License-Identifier: MIT
// The POSIX regional settings source: its text decoding and encoding, and
// the separators it gives for real locales, which each test compiles for
// itself with localedef into a directory of its own.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <iconv.h>
#include <sys/wait.h>

#include <array>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "forexsrs/numtext.h"
#include "settings/posix_locale_text.h"

// glibc's newlocale (2.36) never frees the search list it builds from
// LOCPATH, and these tests set LOCPATH; the leak checker would fail the run
// for it. A leak of our own has no such frame in its stack. The hook's name is
// the leak checker's, reserved or not.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:__argz_add_sep\n";
}

namespace forexsrs {
namespace {

// ---- decoding a locale's bytes ----------------------------------------

// glibc converts UTF-8, UTF-16, UTF-32, Latin-1 and ASCII itself; every
// other codeset is a gconv module loaded at run time. Debian's cross
// sysroots, in which qemu-user runs these tests for other architectures,
// carry no gconv modules (the target's libc6 package holds them), so there
// the cases of these codesets cannot run.
constexpr std::array<std::string_view, 3> kModuleCodesets = {"KOI8-R", "CP1252", "ISO-8859-15"};

// Empty when this system's iconv converts from `codeset`, else why not.
std::string MissingConverter(std::string_view codeset) {
  bool isModule = false;
  for (std::string_view module : kModuleCodesets) isModule = isModule || module == codeset;
  if (!isModule) return {};
  const std::string name(codeset);
  iconv_t converter = iconv_open("UTF-32LE", name.c_str());
  if (converter != reinterpret_cast<iconv_t>(-1)) {
    iconv_close(converter);
    return {};
  }
  return "this system's iconv has no converter from " + name +
         ": its gconv modules are missing (as in a cross sysroot under qemu-user; the target's libc6 holds them)";
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  const char* codeset;
  std::optional<std::u32string> expected;  // nothing: cannot be read
};

const std::vector<DecodeCase> kDecodeCases = {
    {"Utf8Ascii", ",", "UTF-8", U","},
    {"Utf8Empty", "", "UTF-8", U""},
    {"Utf8NoBreakSpace", "\xC2\xA0", "UTF-8", U"\u00A0"},
    {"Utf8NarrowNoBreakSpace", "\xE2\x80\xAF", "UTF-8", U"\u202F"},
    {"Utf8BeyondBasicPlane", "\xF0\x9F\x98\x80", "UTF-8", U"\U0001F600"},
    {"Utf8HighestCodePoint", "\xF4\x8F\xBF\xBF", "UTF-8", U"\U0010FFFF"},
    {"Utf8TwoCharacters", "\xD9\xAB.", "UTF-8", U"\u066B."},
    {"Utf8CodesetSpelledOtherwise", "\xC2\xA0", "utf8", U"\u00A0"},
    {"Utf8StrayContinuationByte", "\xA0", "UTF-8", std::nullopt},
    {"Utf8TruncatedTwoByteForm", "\xC2", "UTF-8", std::nullopt},
    {"Utf8TruncatedThreeByteForm", "\xE2\x80", "UTF-8", std::nullopt},
    {"Utf8ContinuationMissing", "\xC2\x41", "UTF-8", std::nullopt},
    {"Utf8OverlongTwoByteForm", "\xC0\xAE", "UTF-8", std::nullopt},
    {"Utf8OverlongThreeByteForm", "\xE0\x80\xAE", "UTF-8", std::nullopt},
    {"Utf8OverlongFourByteForm", "\xF0\x80\x80\xAE", "UTF-8", std::nullopt},
    {"Utf8Surrogate", "\xED\xA0\x80", "UTF-8", std::nullopt},
    {"Utf8BeyondHighestCodePoint", "\xF4\x90\x80\x80", "UTF-8", std::nullopt},
    {"Utf8InvalidLeadByte", "\xFF", "UTF-8", std::nullopt},
    {"Latin1NoBreakSpace", "\xA0", "ISO-8859-1", U"\u00A0"},
    {"Latin1HighestByte", "\xFF", "ISO-8859-1", U"\u00FF"},
    {"Latin1ControlRange", "\x92", "ISO-8859-1", U"\u0092"},
    {"AsciiPoint", ".", "ANSI_X3.4-1968", U"."},
    {"AsciiRefusesHighByte", "\xA0", "ANSI_X3.4-1968", std::nullopt},
    {"Koi8rNoBreakSpace", "\x9A", "KOI8-R", U"\u00A0"},
    {"Windows1252Euro", "\x80", "CP1252", U"\u20AC"},
    {"Latin9Euro", "\xA4", "ISO-8859-15", U"\u20AC"},
    {"UnknownCodesetAscii", ".", "NO-SUCH-CODESET", U"."},
    {"UnknownCodesetHighByte", "\xA0", "NO-SUCH-CODESET", std::nullopt},
};

// Tests are listed under the case name, not a dump of the case's bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesCodePointsOrNothing) {
  if (const std::string missing = MissingConverter(GetParam().codeset); !missing.empty()) GTEST_SKIP() << missing;
  EXPECT_EQ(detail::decodeLocaleText(GetParam().bytes, GetParam().codeset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(LocaleText, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(LocaleTextForms, Utf16SplitsCodePointsBeyondTheBasicPlane) {
  EXPECT_EQ(detail::toUtf16(U"\u00A0"), u"\u00A0");
  EXPECT_EQ(detail::toUtf16(U",\u202F"), u",\u202F");
  EXPECT_EQ(detail::toUtf16(U"\U0001F600"), (std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}));
  EXPECT_EQ(detail::toUtf16(U"\U0010FFFF"), (std::u16string{char16_t{0xDBFF}, char16_t{0xDFFF}}));
}

TEST(LocaleTextForms, Windows1252UsesTheCodePageAndMarksWhatItLacks) {
  const std::map<char32_t, unsigned char> expected = {
      {U'A', 0x41},      {U'\u007F', 0x7F}, {U'\u20AC', 0x80},    {U'\u201A', 0x82}, {U'\u0152', 0x8C},
      {U'\u2019', 0x92}, {U'\u2014', 0x97}, {U'\u0178', 0x9F},    {U'\u0081', 0x81}, {U'\u00A0', 0xA0},
      {U'\u00B7', 0xB7}, {U'\u00FF', 0xFF}, {U'\u0080', '?'},     {U'\u0100', '?'},  {U'\u202F', '?'},
      {U'\u066B', '?'},  {U'\u2009', '?'},  {U'\U0001F600', '?'},
  };
  for (const auto& [codePoint, byte] : expected) {
    const std::string encoded = detail::toWindows1252(std::u32string(1, codePoint));
    ASSERT_EQ(encoded.size(), 1u) << "U+" << std::hex << static_cast<unsigned>(codePoint);
    EXPECT_EQ(static_cast<unsigned char>(encoded[0]), byte) << "U+" << std::hex << static_cast<unsigned>(codePoint);
  }
  EXPECT_EQ(detail::toWindows1252(U"\u00A0\u20AC."), "\xA0\x80.");
}

// ---- the source against real locales ---------------------------------

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
 public:
  EnvironmentGuard() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG", "LOCPATH"};
  std::map<std::string, std::optional<std::string>> saved_;
};

// Compiles the locales a test names into a temporary directory and points
// LOCPATH at it, so the tests need no locale installed on the machine.
class PosixLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "localedef is not installed (Debian package libc-bin); no locale can be built";
    }
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    ASSERT_FALSE(error) << error.message();
    std::string pattern = (base / "kmw417-locales-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary directory";
    directory_ = pattern;
    EnvironmentGuard::set("LOCPATH", directory_.string());
  }

  void TearDown() override {
    if (!directory_.empty()) {
      std::error_code error;
      std::filesystem::remove_all(directory_, error);
    }
  }

  // Builds "de_DE.UTF-8" from the definition de_DE and the character map
  // UTF-8. Skips the test when the definitions are not installed.
  void build(const std::string& name) {
    const std::string::size_type dot = name.find('.');
    ASSERT_NE(dot, std::string::npos) << name;
    const std::string definition = name.substr(0, dot);
    const std::string charmap = name.substr(dot + 1);
    if (!std::filesystem::exists("/usr/share/i18n/locales/" + definition)) {
      GTEST_SKIP() << "no locale definition " << definition << " (Debian package locales)";
    }
    const std::filesystem::path output = directory_ / name;
    // In the byte order of the machine the tests were compiled for, which
    // is not the host's when they run under qemu-user (s390x is big-endian).
    const char* const byteOrder = std::endian::native == std::endian::big ? " --big-endian" : " --little-endian";
    const std::string command = "localedef" + std::string(byteOrder) + " -i " + definition + " -f " + charmap + " '" +
                                output.string() + "' >'" + (directory_ / (name + ".log")).string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // Exit status 1 only reports warnings; the locale is written.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << command << " failed";
    ASSERT_TRUE(std::filesystem::exists(output / "LC_NUMERIC") && std::filesystem::exists(output / "LC_CTYPE"))
        << "localedef wrote no locale " << name;
  }

  EnvironmentGuard environment_;
  std::filesystem::path directory_;
};

struct LocaleCase {
  const char* name;  // as LC_ALL names it
  bool needsBuild;   // false for the built-in locales and one that is not installed
  std::u16string wideDecimal;
  std::u16string wideThousand;
  std::string narrowDecimal;
  std::string narrowThousand;
  char loadedDecimal;
  char loadedThousand;
  char reloadedDecimal;
  char reloadedThousand;
};

const std::vector<LocaleCase> kLocaleCases = {
    {"de_DE.UTF-8", true, u",", u".", ",", ".", ',', '.', ',', '.'},
    {"en_US.UTF-8", true, u".", u",", ".", ",", '.', ',', '.', ','},
    // glibc groups French digits with a narrow no-break space, which
    // Windows-1252 lacks.
    {"fr_FR.UTF-8", true, u",", u"\u202F", ",", "?", ',', ' ', ',', '?'},
    {"de_DE.ISO-8859-1", true, u",", u".", ",", ".", ',', '.', ',', '.'},
    // In Latin-1 the French grouping symbol is the no-break space, byte 160.
    {"fr_FR.ISO-8859-1", true, u",", u"\u00A0", ",", "\xA0", ',', ' ', ',', '\xA0'},
    // An 8-bit set other than Latin-1: the no-break space is byte 0x9A here.
    {"ru_RU.KOI8-R", true, u",", u"\u00A0", ",", "\xA0", ',', ' ', ',', '\xA0'},
    {"ps_AF.UTF-8", true, u"\u066B", u"\u066C", "?", "?", ',', '\'', '?', '?'},
    // A right single quotation mark is in no substitution but in
    // Windows-1252, as byte 0x92.
    {"de_CH.UTF-8", true, u".", u"\u2019", ".", "\x92", '.', ',', '.', '\x92'},
    {"C", false, u".", u"", ".", "", '.', '\0', '.', '\0'},
    {"POSIX", false, u".", u"", ".", "", '.', '\0', '.', '\0'},
    // A locale that is not installed leaves the program in the C locale.
    {"xx_XX.UTF-8", false, u".", u"", ".", "", '.', '\0', '.', '\0'},
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class RealLocaleTest : public PosixLocaleTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(RealLocaleTest, GivesTheLocaleSeparators) {
  const LocaleCase& c = GetParam();
  const std::string_view name = c.name;
  if (const std::string::size_type dot = name.find('.'); dot != std::string_view::npos) {
    if (const std::string missing = MissingConverter(name.substr(dot + 1)); !missing.empty()) GTEST_SKIP() << missing;
  }
  if (c.needsBuild) build(c.name);
  if (IsSkipped() || HasFatalFailure()) return;
  EnvironmentGuard::set("LC_ALL", c.name);

  RegionalSettingsSource& source = SystemRegionalSettings();
  source.selectUserLocale();
  EXPECT_EQ(source.wideText(SeparatorItem::Decimal), c.wideDecimal);
  EXPECT_EQ(source.wideText(SeparatorItem::Thousand), c.wideThousand);
  EXPECT_EQ(source.narrowText(SeparatorItem::Decimal), c.narrowDecimal);
  EXPECT_EQ(source.narrowText(SeparatorItem::Thousand), c.narrowThousand);

  TFormatSettings settings{'#', '#'};
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, c.loadedDecimal);
  EXPECT_EQ(settings.ThousandSeparator, c.loadedThousand);
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, c.reloadedDecimal);
  EXPECT_EQ(settings.ThousandSeparator, c.reloadedThousand);
}

std::string localeTestName(const ::testing::TestParamInfo<LocaleCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Locales, RealLocaleTest, ::testing::ValuesIn(kLocaleCases), localeTestName);

// The variables that name the locale for numbers, in the order setlocale
// takes them.
TEST_F(PosixLocaleTest, EnvironmentNamesTheLocaleAsSetlocaleDoes) {
  build("de_DE.UTF-8");
  build("en_US.UTF-8");
  if (IsSkipped() || HasFatalFailure()) return;
  RegionalSettingsSource& source = SystemRegionalSettings();
  TFormatSettings settings;

  EnvironmentGuard::set("LANG", "de_DE.UTF-8");
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',') << "LANG alone";

  EnvironmentGuard::set("LANG", "en_US.UTF-8");
  EnvironmentGuard::set("LC_NUMERIC", "de_DE.UTF-8");
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',') << "LC_NUMERIC over LANG";

  EnvironmentGuard::set("LC_ALL", "en_US.UTF-8");
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, '.') << "LC_ALL over LC_NUMERIC";

  EnvironmentGuard::set("LC_ALL", "");
  LoadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',') << "an empty LC_ALL counts as unset";
}

// The separators are in the codeset of the locale that defines them, not in
// the one LC_CTYPE names.
TEST_F(PosixLocaleTest, CodesetComesFromTheNumericLocale) {
  build("fr_FR.UTF-8");
  build("fr_FR.ISO-8859-1");
  if (IsSkipped() || HasFatalFailure()) return;
  RegionalSettingsSource& source = SystemRegionalSettings();

  EnvironmentGuard::set("LC_CTYPE", "fr_FR.ISO-8859-1");
  EnvironmentGuard::set("LC_NUMERIC", "fr_FR.UTF-8");
  source.selectUserLocale();
  EXPECT_EQ(source.wideText(SeparatorItem::Thousand), u"\u202F");

  EnvironmentGuard::set("LC_CTYPE", "C");
  EnvironmentGuard::set("LC_NUMERIC", "fr_FR.ISO-8859-1");
  source.selectUserLocale();
  EXPECT_EQ(source.wideText(SeparatorItem::Thousand), u"\u00A0");
}

// A reload reads the locale chosen at start-up again, even when the
// environment names another one by then.
TEST_F(PosixLocaleTest, ReloadKeepsTheLocaleChosenAtStartUp) {
  build("de_DE.UTF-8");
  if (IsSkipped() || HasFatalFailure()) return;
  RegionalSettingsSource& source = SystemRegionalSettings();
  TFormatSettings settings;

  EnvironmentGuard::set("LC_ALL", "de_DE.UTF-8");
  LoadSeparators(source, settings);
  ASSERT_EQ(settings.DecimalSeparator, ',');

  EnvironmentGuard::set("LC_ALL", "C");
  ReloadSeparators(source, settings);
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(settings.ThousandSeparator, '.');
}

// The overloads without arguments fill the process-wide settings from this
// system's source.
TEST_F(PosixLocaleTest, DefaultOverloadsFillTheProcessWideSettings) {
  build("de_DE.UTF-8");
  if (IsSkipped() || HasFatalFailure()) return;
  const TFormatSettings before = DefaultFormatSettings;

  EnvironmentGuard::set("LC_ALL", "de_DE.UTF-8");
  DefaultFormatSettings = {'#', '#'};
  LoadSeparators();
  EXPECT_EQ(DefaultFormatSettings.DecimalSeparator, ',');
  EXPECT_EQ(DefaultFormatSettings.ThousandSeparator, '.');

  DefaultFormatSettings = {'#', '#'};
  ReloadSeparators();
  EXPECT_EQ(DefaultFormatSettings.DecimalSeparator, ',');
  EXPECT_EQ(DefaultFormatSettings.ThousandSeparator, '.');

  DefaultFormatSettings = before;
}

}  // namespace
}  // namespace forexsrs

#else

TEST(PosixSettings, NotOnWindows) { GTEST_SKIP() << "the POSIX regional settings source is not built on Windows"; }

#endif
