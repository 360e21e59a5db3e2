// SPDX-License-Identifier: MIT
// The text coding of the POSIX regional settings source: a locale's bytes
// decoded from its codeset (UTF-8, ASCII and Latin-1 by hand, any other
// through iconv), and the code points written as UTF-16 and as Windows-1252.

// Empty on Windows, so that a build may compile every source in src/.
#if !defined(_WIN32)

#include "settings/posix_locale_text.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forexsrs::detail {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

constexpr bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The codeset name without case and punctuation, so that "UTF-8", "utf8"
// and "UTF_8" compare equal.
std::string canonicalCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c >= 'a' && c <= 'z') {
      name += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    }
  }
  return name;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF,
// no stray or missing continuation bytes.
std::optional<std::u32string> decodeUtf8(std::string_view bytes) {
  std::u32string text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1Fu;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0Fu;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (bytes.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (c < smallest || c > kMaxCodePoint || isSurrogate(c)) return std::nullopt;
    text += c;
    i += length;
  }
  return text;
}

std::optional<std::u32string> decodeAscii(std::string_view bytes) {
  std::u32string text;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte >= 0x80) return std::nullopt;
    text += static_cast<char32_t>(byte);
  }
  return text;
}

std::u32string decodeLatin1(std::string_view bytes) {
  std::u32string text;
  for (char b : bytes) text += static_cast<char32_t>(static_cast<unsigned char>(b));
  return text;
}

// Any other codeset through the C library's converter. Without a converter
// for it only ASCII can be trusted: the sets a locale may use all agree with
// ASCII there.
std::optional<std::u32string> decodeWithIconv(std::string_view bytes, std::string_view codeset) {
  const std::string from(codeset);
  iconv_t converter = iconv_open("UTF-32LE", from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return decodeAscii(bytes);

  std::string input(bytes);
  std::string output(4 * (bytes.size() + 1), '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  bool ok = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  // A stateful set may owe a final shift back to its initial state.
  ok = ok && iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) return std::nullopt;

  const std::size_t produced = output.size() - outLeft;
  std::u32string text;
  for (std::size_t i = 0; i + 4 <= produced; i += 4) {
    char32_t c = 0;
    for (std::size_t k = 4; k-- > 0;) c = (c << 8) | static_cast<unsigned char>(output[i + k]);
    if (c > kMaxCodePoint || isSurrogate(c)) return std::nullopt;
    text += c;
  }
  return text;
}

// The characters that Windows-1252 puts at bytes 0x80 to 0x9F. Windows keeps
// the five bytes that have no character of their own as the C1 controls of
// the same number, so that every byte converts there and back.
constexpr std::array<char32_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(static_cast<unsigned char>(c));
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] == c) return static_cast<char>(static_cast<unsigned char>(0x80 + i));
  }
  return '?';
}

}  // namespace

std::optional<std::u32string> decodeLocaleText(std::string_view bytes, std::string_view codeset) {
  const std::string name = canonicalCodeset(codeset);
  if (name == "UTF8") return decodeUtf8(bytes);
  if (name == "ISO88591" || name == "LATIN1") return decodeLatin1(bytes);
  if (name == "ANSIX341968" || name == "ASCII" || name == "USASCII") return decodeAscii(bytes);
  return decodeWithIconv(bytes, codeset);
}

std::u16string toUtf16(std::u32string_view text) {
  std::u16string units;
  for (char32_t c : text) {
    if (c <= 0xFFFF) {
      units += static_cast<char16_t>(c);
    } else {
      const char32_t offset = c - 0x10000;
      units += static_cast<char16_t>(0xD800 + (offset >> 10));
      units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
  }
  return units;
}

std::string toWindows1252(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) bytes += windows1252Byte(c);
  return bytes;
}

}  // namespace forexsrs::detail

#endif
