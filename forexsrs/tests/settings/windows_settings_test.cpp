// SPDX-License-Identifier: MIT
// The Windows regional settings source against the user locale it runs
// under. What that locale must give comes from the environment, one
// variable per separator, because only the runner knows which locale it
// chose:
//   EXPECT_DECIMAL="wide=2C ansi=2C load=2C reload=2C"
//   EXPECT_THOUSAND="wide=A0 ansi=A0 load=20 reload=A0"
// wide: the UTF-16 code units of the setting, ansi: its bytes in the ANSI
// code page (both hexadecimal, separated by commas, empty for an empty
// setting); load and reload: the separator byte each rule gives.

#include <gtest/gtest.h>

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

struct Expected {
  std::u16string wide;
  std::string ansi;
  char loaded = 0;
  char reloaded = 0;
};

std::vector<unsigned long> hexList(const std::string& text, bool& ok) {
  std::vector<unsigned long> values;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    char* end = nullptr;
    values.push_back(std::strtoul(item.c_str(), &end, 16));
    if (item.empty() || *end != '\0') ok = false;
  }
  return values;
}

// Reads one EXPECT_ variable; a missing or malformed one is a failure of
// the run, never a reason to pass.
std::optional<Expected> expectedFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) {
    ADD_FAILURE() << variable << " is not set; the runner must say what the user locale gives";
    return std::nullopt;
  }
  std::map<std::string, std::string> fields;
  std::stringstream stream(value);
  std::string field;
  while (stream >> field) {
    const std::string::size_type equals = field.find('=');
    if (equals == std::string::npos) {
      ADD_FAILURE() << variable << ": no '=' in \"" << field << '"';
      return std::nullopt;
    }
    fields[field.substr(0, equals)] = field.substr(equals + 1);
  }
  for (const char* key : {"wide", "ansi", "load", "reload"}) {
    if (fields.count(key) == 0) {
      ADD_FAILURE() << variable << " lacks " << key << "=";
      return std::nullopt;
    }
  }
  bool ok = true;
  Expected expected;
  for (unsigned long unit : hexList(fields["wide"], ok)) expected.wide += static_cast<char16_t>(unit);
  for (unsigned long byte : hexList(fields["ansi"], ok)) expected.ansi += static_cast<char>(byte);
  const std::vector<unsigned long> loaded = hexList(fields["load"], ok);
  const std::vector<unsigned long> reloaded = hexList(fields["reload"], ok);
  if (!ok || loaded.size() != 1 || reloaded.size() != 1) {
    ADD_FAILURE() << variable << " is malformed: \"" << value << '"';
    return std::nullopt;
  }
  expected.loaded = static_cast<char>(loaded[0]);
  expected.reloaded = static_cast<char>(reloaded[0]);
  return expected;
}

int byteOf(char c) { return static_cast<unsigned char>(c); }

TEST(WindowsSettings, UserLocaleGivesTheExpectedSeparators) {
  const std::optional<Expected> decimal = expectedFromEnvironment("EXPECT_DECIMAL");
  const std::optional<Expected> thousand = expectedFromEnvironment("EXPECT_THOUSAND");
  ASSERT_TRUE(decimal && thousand);

  RegionalSettingsSource& source = SystemRegionalSettings();
  TFormatSettings settings{'#', '#'};
  LoadSeparators(source, settings);
  EXPECT_EQ(byteOf(settings.DecimalSeparator), byteOf(decimal->loaded));
  EXPECT_EQ(byteOf(settings.ThousandSeparator), byteOf(thousand->loaded));

  EXPECT_EQ(source.wideText(SeparatorItem::Decimal), decimal->wide);
  EXPECT_EQ(source.wideText(SeparatorItem::Thousand), thousand->wide);
  EXPECT_EQ(source.narrowText(SeparatorItem::Decimal), decimal->ansi);
  EXPECT_EQ(source.narrowText(SeparatorItem::Thousand), thousand->ansi);

  ReloadSeparators(source, settings);
  EXPECT_EQ(byteOf(settings.DecimalSeparator), byteOf(decimal->reloaded));
  EXPECT_EQ(byteOf(settings.ThousandSeparator), byteOf(thousand->reloaded));

  // The overloads without arguments fill the process-wide settings.
  const TFormatSettings before = DefaultFormatSettings;
  DefaultFormatSettings = {'#', '#'};
  LoadSeparators();
  EXPECT_EQ(byteOf(DefaultFormatSettings.DecimalSeparator), byteOf(decimal->loaded));
  EXPECT_EQ(byteOf(DefaultFormatSettings.ThousandSeparator), byteOf(thousand->loaded));
  DefaultFormatSettings = {'#', '#'};
  ReloadSeparators();
  EXPECT_EQ(byteOf(DefaultFormatSettings.DecimalSeparator), byteOf(decimal->reloaded));
  EXPECT_EQ(byteOf(DefaultFormatSettings.ThousandSeparator), byteOf(thousand->reloaded));
  DefaultFormatSettings = before;
}

// The load works in the user's default locale whatever locale the thread
// had before, and the reload stays in it.
TEST(WindowsSettings, LoadPutsTheThreadIntoTheUserDefaultLocale) {
  const LCID user = GetUserDefaultLCID();
  const LCID other = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);
  ASSERT_NE(user, other) << "pick a user locale other than Japanese for this run";
  ASSERT_TRUE(SetThreadLocale(other));
  ASSERT_EQ(GetThreadLocale(), other);

  TFormatSettings settings;
  LoadSeparators(SystemRegionalSettings(), settings);
  EXPECT_EQ(GetThreadLocale(), user);
  ReloadSeparators(SystemRegionalSettings(), settings);
  EXPECT_EQ(GetThreadLocale(), user);
}

}  // namespace
}  // namespace forexsrs

#else

TEST(WindowsSettings, OnlyOnWindows) {
  GTEST_SKIP() << "the Windows regional settings source is built only for Windows";
}

#endif
