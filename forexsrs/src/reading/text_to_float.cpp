// SPDX-License-Identifier: MIT
// Reading a decimal text: separator checks, trimming, syntax, the 28-digit
// significand, and the value nearest in the extended format.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"
#include "reading/decimal_to_extended.h"

namespace forexsrs {
namespace {

using detail::DecimalNumber;
using detail::kMaxSignificantDigits;
using detail::Wide128;

// Texts longer than this after trimming are refused.
constexpr std::size_t kMaxTrimmedLength = 255;

// An exponent beyond this many decades yields infinity or zero for any
// significand a text can hold, so larger ones are held at this value and
// never overflow.
constexpr std::int32_t kExponentLimit = 100000;

// Significant digits that fit a 64-bit significand exactly.
constexpr int kFastDigits = 19;

constexpr bool isBlank(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }
constexpr bool isDigit(char c) noexcept { return static_cast<unsigned>(c - '0') < 10; }
char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isWord(const char* p, const char* end, std::string_view word) noexcept {
  if (static_cast<std::size_t>(end - p) != word.size()) return false;
  for (char c : word) {
    if (lower(*p++) != c) return false;
  }
  return true;
}

// Eight characters in one 64-bit word, the first in the lowest byte, on any
// byte order.
std::uint64_t load64(const char* p) noexcept {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(p[i]);
  }
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kTopBits = 0x8080808080808080;
constexpr std::uint64_t kZeros = kEachByte * '0';

// The top bit of each byte of `word` that is not zero, exactly: the seven
// low bits plus 0x7F carry into the top bit, and never into the next byte.
constexpr std::uint64_t nonZeroBytes(std::uint64_t word) noexcept {
  return (((word & ~kTopBits) + ~kTopBits) | word) & kTopBits;
}

// The top bit of each byte that is no ASCII digit: those whose difference
// from '0' is 10 or more (or has its top bit set).
constexpr std::uint64_t nonDigitBytes(std::uint64_t word) noexcept {
  const std::uint64_t fromZero = word ^ kZeros;  // '0' to '9' give 0 to 9
  return (((fromZero & ~kTopBits) + kEachByte * (0x80 - 10)) | fromZero) & kTopBits;
}

// The value of eight ASCII digits, the first (most significant) in the
// lowest byte: pairs, then fours, then all eight, three multiplications.
constexpr std::uint64_t eightDigits(std::uint64_t word) noexcept {
  std::uint64_t v = word - kZeros;
  v = (v * 10) + (v >> 8);  // each even byte now holds a two-digit pair
  v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
      32;
  return v;
}

// Where the run of digits from p ends, eight characters at a time. When
// fewer than eight are left, the last eight of the text (from `begin` on)
// are loaded instead, shifted so that zero bytes, which are no digits, come
// in past its end: no load reaches beyond it.
const char* digitRunEnd(const char* begin, const char* p, const char* end) noexcept {
  for (; end - p >= 8; p += 8) {
    if (const std::uint64_t others = nonDigitBytes(load64(p)); others != 0) return p + (std::countr_zero(others) >> 3);
  }
  if (p == end) return p;
  if (end - begin >= 8) {
    const auto shift = static_cast<unsigned>(8 * (8 - (end - p)));
    const std::uint64_t others = nonDigitBytes(load64(end - 8) >> shift);
    return p + (std::countr_zero(others) >> 3);
  }
  while (p < end && isDigit(*p)) ++p;
  return p;
}

// value * 10^count plus the `count` digits from p.
std::uint64_t accumulate(std::uint64_t value, const char* p, std::ptrdiff_t count) noexcept {
  for (; count >= 8; count -= 8, p += 8) value = value * 100000000 + eightDigits(load64(p));
  for (; count > 0; --count) value = value * 10 + static_cast<unsigned>(*p++ - '0');
  return value;
}

// The significand of more than 19 significant digits, the integer ones
// [integer, integer + integerCount) and then the fraction's [fraction,
// fraction + fractionCount): its first 28 digits, rounded half to even on
// the rest. The first 29 are gathered into a row of '0's, so that they
// combine by fixed steps whatever their number and wherever the point
// stood; their value then stands for D * 10^(integerCount - 28), D the row's
// first 28 digits.
Wide128 longSignificand(const char* integer, std::ptrdiff_t integerCount, const char* fraction,
                        std::ptrdiff_t fractionCount) noexcept {
  constexpr std::ptrdiff_t kGathered = kMaxSignificantDigits + 1;
  char row[32];
  std::memset(row, '0', sizeof row);
  const std::ptrdiff_t fromInteger = std::min(integerCount, kGathered);
  const std::ptrdiff_t fromFraction = std::min(fractionCount, kGathered - fromInteger);
  std::memcpy(row, integer, static_cast<std::size_t>(fromInteger));
  std::memcpy(row + fromInteger, fraction, static_cast<std::size_t>(fromFraction));

  // 3 + 8 + 8 digits, then 1 + 8.
  const std::uint64_t leading =
      static_cast<std::uint64_t>((row[0] - '0') * 100 + (row[1] - '0') * 10 + (row[2] - '0')) * 10000000000000000ULL +
      eightDigits(load64(row + 3)) * 100000000 + eightDigits(load64(row + 11));
  const std::uint64_t trailing = static_cast<std::uint64_t>(row[19] - '0') * 100000000 + eightDigits(load64(row + 20));
  const Wide128 product = detail::multiply64(leading, 1000000000);
  Wide128 value{product.high, product.low + trailing};
  if (value.low < product.low) ++value.high;

  const int next = row[kMaxSignificantDigits] - '0';
  bool up = next > 5;
  if (next == 5) {
    // A tie unless a digit after the 29th is not zero; then to even.
    bool laterNonZero = false;
    for (std::ptrdiff_t i = kGathered; i < integerCount; ++i) laterNonZero = laterNonZero || integer[i] != '0';
    for (std::ptrdiff_t i = fromFraction; i < fractionCount; ++i) {
      laterNonZero = laterNonZero || fraction[i] != '0';
    }
    up = laterNonZero || ((row[kMaxSignificantDigits - 1] - '0') & 1) != 0;
  }
  if (up) {
    // At most 10^28 then, all nines rounded up.
    if (++value.low == 0) ++value.high;
  }
  return value;
}

// What the full scan found in a text.
enum class Scanned { invalid, number, infinity, nan };

// Scans the trimmed text [p, end), at most 255 characters, its decimal
// separator already replaced by "."; a number, or an infinity's sign, goes
// to `number`.
Scanned scanTrimmed(const char* p, const char* end, DecimalNumber& number) noexcept {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (end - p == 3 && !isDigit(*p) && *p != '.') {
    number.negative = negative;
    if (isWord(p, end, "inf")) return Scanned::infinity;
    if (isWord(p, end, "nan")) return Scanned::nan;
  }

  // Up to 19 significant digits go straight into a 64-bit significand;
  // longer runs keep 28 of them and round on the rest. Any of digits, a
  // point or an exponent makes a number; a sign alone does not.
  const char* const begin = p;
  const char* const numberBegin = p;
  while (p < end && *p == '0') ++p;  // leading zeros are not significant
  const char* const integer = p;
  p = digitRunEnd(begin, p, end);
  const std::ptrdiff_t integerCount = p - integer;
  const char* fraction = p;
  std::ptrdiff_t zeros = 0, fractionCount = 0;
  std::int32_t scale = 0;  // the power of ten of the last digit, when all are taken
  if (p < end && *p == '.') {
    ++p;
    const char* const point = p;
    if (integerCount == 0) {
      while (p < end && *p == '0') ++p;  // nor are zeros right after the point
    }
    zeros = p - point;
    fraction = p;
    p = digitRunEnd(begin, p, end);
    fractionCount = p - fraction;
    scale = -static_cast<std::int32_t>(p - point);
  }

  std::int32_t exponentPart = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p == end) return Scanned::invalid;  // the exponent letter may not be last
    bool exponentNegative = false;
    if (*p == '+' || *p == '-') {
      exponentNegative = *p == '-';
      ++p;
    } else if (!isDigit(*p)) {
      return Scanned::invalid;
    }
    for (; p < end && isDigit(*p); ++p) {
      if (exponentPart < kExponentLimit) exponentPart = exponentPart * 10 + (*p - '0');
    }
    if (exponentNegative) exponentPart = -exponentPart;
  }
  if (p != end || p == numberBegin) return Scanned::invalid;

  const std::ptrdiff_t significant = integerCount + fractionCount;
  if (significant == 0) {
    number = {negative, {0, 0}, 0};
  } else if (significant <= kFastDigits) {
    const std::uint64_t m = accumulate(accumulate(0, integer, integerCount), fraction, fractionCount);
    number = {negative, {0, m}, scale + exponentPart};
  } else {
    number = {negative, longSignificand(integer, integerCount, fraction, fractionCount),
              static_cast<std::int32_t>(integerCount - zeros - kMaxSignificantDigits) + exponentPart};
  }
  return Scanned::number;
}

// Separators the word-wise scan cannot tell from the characters of a plain
// amount: digits, signs and blanks for either, and an exponent letter for
// the decimal separator. One table look-up each instead of a chain of
// comparisons on every call.
constexpr std::uint8_t kClashAsDecimal = 1, kClashAsThousand = 2;
constexpr std::array<std::uint8_t, 256> kSeparatorClash = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    const auto ch = static_cast<char>(c);
    if (isBlank(ch) || isDigit(ch) || ch == '+' || ch == '-') table[c] = kClashAsDecimal | kClashAsThousand;
    if (ch == 'e' || ch == 'E') table[c] = kClashAsDecimal;
  }
  return table;
}();

// The longest plain amount the word-wise scan takes, sign not counted.
constexpr std::size_t kWordScanLength = 16;

// The plain amounts typed most, read eight characters at a time: blanks
// around, an optional sign, then at most 16 characters that are digits with
// at most one decimal separator, which stands among the last eight when
// there is one (up to seven decimals). Declines (returns false) for
// anything else, and when a separator could be one of those characters or
// a blank; the full reading then decides. When it answers, every separator
// rule has been met, as for the full reading: neither separator is among
// the characters, and a "." can only stand as the decimal separator.
//
// The text goes right-aligned into a 16-byte window of two words, filled
// with '0' on the left; the separator is taken out of the window by shifts,
// and the 16 digits left are combined eight at a time. Every load lies
// within the text: none reads a byte past its end.
bool scanShortAmount(std::string_view text, char decimal, char thousand, DecimalNumber& number) noexcept {
  if ((kSeparatorClash[static_cast<unsigned char>(decimal)] & kClashAsDecimal) != 0 ||
      (kSeparatorClash[static_cast<unsigned char>(thousand)] & kClashAsThousand) != 0) {
    return false;
  }
  // Neither separator is a blank here, so blanks may go before the checks.
  // A NUL ends the text: at the front it would leave nothing (it is not
  // skipped, and then declines as no digit); at the back only blanks can
  // stand between the text's real end and it.
  const char* p = text.data();
  const char* end = p + text.size();
  const auto leadingBlank = [](char c) { return std::size_t{static_cast<unsigned char>(c - 1) < 32}; };  // 1 to 32
  const auto trailingBlank = [](char c) { return std::size_t{static_cast<unsigned char>(c) <= 32}; };
  // Only the texts that start or end with a blank pay for the trimming. In
  // them up to two blanks on either side are counted without branches:
  // whether and how many there are is a coin toss where someone types them,
  // and the loops' ends would be mispredicted. With four characters or more,
  // the two of each side lie within the text and the sides cannot cross.
  if (p == end) return false;
  if ((leadingBlank(p[0]) | trailingBlank(end[-1])) != 0) {
    if (end - p >= 4) {
      const std::size_t first = leadingBlank(p[0]);
      p += first + (first & leadingBlank(p[1]));
      const std::size_t last = trailingBlank(end[-1]);
      end -= last + (last & trailingBlank(end[-2]));
    }
    while (p < end && leadingBlank(*p) != 0) ++p;
    while (end > p && trailingBlank(end[-1]) != 0) --end;
    if (p == end) return false;
  }
  const bool negative = *p == '-';
  const std::size_t signLength = (*p == '-' || *p == '+') ? 1 : 0;
  p += signLength;
  const auto m = static_cast<std::size_t>(end - p);
  if (m == 0 || m > kWordScanLength) return false;

  // The window's left word `high` holds characters 0 to 7 of 16, `low` 8 to
  // 15; shifts of up to 64 bits go in two steps.
  std::uint64_t high = kZeros, low = kZeros;
  if (m >= 8) {
    low = load64(p + m - 8);
    const auto gap = static_cast<unsigned>(8 * (kWordScanLength - m));  // 0 to 64
    high = ((load64(p) << (gap / 2)) << (gap - gap / 2)) | ((kZeros >> (32 - gap / 2)) >> (32 - (gap - gap / 2)));
  } else {
    // Seven loads at indices held within the text; those past its end land
    // above the window's last byte and are shifted out.
    const std::size_t last = m - 1;
    // The index min(i, last) by a mask, which compilers do not turn into a
    // branch (a branch on the length here is a coin toss).
    const auto at = [&](std::size_t i) {
      const std::size_t index = last + ((i - last) & (0 - std::size_t{i < last}));
      return std::uint64_t{static_cast<unsigned char>(p[index])} << (8 * i);
    };
    const std::uint64_t gathered = at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6);
    low = (gathered << (8 * (8 - m))) | (kZeros >> (8 * m));
  }

  // At most one separator, and only in the window's right word: byte j of
  // it leaves 7 - j decimals. Without branches: the number of decimals is a
  // coin toss for typed amounts; with no separator the count of trailing
  // zeros meets bit 63, so no decimals.
  const std::uint64_t separators = nonZeroBytes(low ^ (kEachByte * static_cast<unsigned char>(decimal))) ^ kTopBits;
  if ((nonDigitBytes(high) | (nonDigitBytes(low) & ~separators) | (separators & (separators - 1))) != 0) {
    return false;
  }
  const int decimals = 7 - (std::countr_zero(separators | (std::uint64_t{1} << 63)) >> 3);

  // The separator's byte drops out: the bytes after it stay, those before
  // it move one place right, the first word's last byte included, and a '0'
  // comes in on the left. Masks, not a choice, decide whether there is one.
  const std::uint64_t taken = 0 - std::uint64_t{separators != 0};
  const std::uint64_t separatorByte = separators >> 7;  // its lowest bit
  const std::uint64_t before = (separatorByte - 1) & taken;
  const std::uint64_t after = ~(before | (separatorByte * 0xFF));
  const std::uint64_t lowDigits = (low & after) | ((low & before) << 8) | ((high >> 56) & taken);
  const std::uint64_t highDigits = (high << (8 & taken)) | (kZeros & 0xFF & taken);
  const std::uint64_t significand = eightDigits(highDigits) * 100000000 + eightDigits(lowDigits);
  number = {negative, {0, significand}, -decimals};
  return true;
}

// Every text the word-wise scan leaves undecided: the separator rules,
// trimming, then the whole syntax. Kept out of line so that the plain
// amounts do not pay for this function's stack buffer (some compilers would
// otherwise inline this only call).
FOREXSRS_OUT_OF_LINE Scanned scanAnyText(std::string_view text, const TFormatSettings& settings,
                                         DecimalNumber& number) noexcept {
  const char decimal = settings.DecimalSeparator;
  const char thousand = settings.ThousandSeparator;
  const bool checkThousand = thousand != decimal;
  const bool checkDot = decimal != '.';
  std::size_t pointAt = std::string_view::npos;

  // The text ends at its first NUL. Separator checks look at all of it,
  // blanks included.
  text = text.substr(0, text.find('\0'));
  if (checkThousand && text.find(thousand) != std::string_view::npos) return Scanned::invalid;
  if (checkDot) {
    if (text.find('.') != std::string_view::npos) return Scanned::invalid;
    pointAt = text.find(decimal);
  }

  // Trimming happens after the first separator became "." (so a blank used
  // as decimal separator is not trimmed away).
  std::size_t begin = 0, end = text.size();
  while (begin < end && begin != pointAt && isBlank(text[begin])) ++begin;
  while (end > begin && end - 1 != pointAt && isBlank(text[end - 1])) --end;
  const std::size_t length = end - begin;
  if (length > kMaxTrimmedLength) return Scanned::invalid;

  if (pointAt == std::string_view::npos || decimal == '.') {
    return scanTrimmed(text.data() + begin, text.data() + end, number);
  }
  char buffer[kMaxTrimmedLength];
  std::memcpy(buffer, text.data() + begin, length);
  if (pointAt >= begin && pointAt < end) buffer[pointAt - begin] = '.';
  return scanTrimmed(buffer, buffer + length, number);
}

}  // namespace

// The whole reading, every way in the order it is tried; each step either
// proves its result or declines to the next.
//   1. scanShortAmount: blanks around, an optional sign and at most 16
//      characters of digits with up to seven decimals, eight characters at
//      a time (the amounts typed most; no separator check needed beyond its
//      own);
//   2. scanAnyText: everything else, separators, blanks, "inf", "nan", the
//      exponent and up to 28 significant digits; it alone refuses a text.
// The number then goes down the ladder of detail::decimalToExtended
// (decimal_to_extended.h), inline here, in this order: zero; a plain amount
// by the table of reciprocals (byShortFraction), an exact binary fraction
// (byExactProduct) or one exact division (byDivision); infinity and zero
// beyond the format's range; an exact 128-bit product; the table product
// with its error bound (byTable); the exact big-integer reading.
bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
  // Two numbers, so that the first stays in registers: the second's address
  // goes to the out-of-line scan.
  if (DecimalNumber amount; scanShortAmount(text, settings.DecimalSeparator, settings.ThousandSeparator, amount)) {
    value = detail::decimalToExtended(amount);
    return true;
  }
  DecimalNumber number;
  switch (scanAnyText(text, settings, number)) {
    case Scanned::invalid:
      return false;
    case Scanned::infinity:
      value = Extended::infinity(number.negative);
      return true;
    case Scanned::nan:
      value = Extended::quietNaN();
      return true;
    case Scanned::number:
      break;
  }
  value = detail::decimalToExtended(number);
  return true;
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TextToFloat(text, value, DefaultFormatSettings)) throw EConvertError(SInvalidFloat(text));
  return value;
}

}  // namespace forexsrs
