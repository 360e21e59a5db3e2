// Reading a decimal text: separator checks, trimming, syntax, the 28-digit
// significand, and the value nearest in the extended format.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decimal_to_extended.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

using detail::DecimalNumber;
using detail::kMaxSignificantDigits;

// Texts longer than this after trimming are refused.
constexpr std::size_t kMaxTrimmedLength = 255;

// An exponent beyond this many decades yields infinity or zero for any
// significand a text can hold, so larger ones are held at this value and
// never overflow.
constexpr std::int32_t kExponentLimit = 100000;

// The text with its first decimal separator read as ".".
class SeparatedText {
 public:
  SeparatedText(std::string_view text, std::size_t pointAt) : text_(text), pointAt_(pointAt) {}
  char operator[](std::size_t i) const noexcept { return i == pointAt_ ? '.' : text_[i]; }
  std::size_t size() const noexcept { return text_.size(); }

 private:
  std::string_view text_;
  std::size_t pointAt_;
};

bool isBlank(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isWord(const SeparatedText& t, std::size_t begin, std::size_t end, std::string_view word) noexcept {
  if (end - begin != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(t[begin + i]) != word[i]) return false;
  }
  return true;
}

// Collects the significant digits: the first 28 form the significand, the
// 29th and whether any later one is non-zero decide its rounding.
class DigitCollector {
 public:
  void add(int digit, bool inFraction) noexcept {
    if (count_ == 0 && digit == 0) {
      // A leading zero; in the fraction it still moves the point.
      if (inFraction) --exponent_;
      return;
    }
    if (count_ < kMaxSignificantDigits) {
      number_.digits[count_++] = static_cast<std::uint8_t>(digit);
      if (inFraction) --exponent_;
      return;
    }
    if (!inFraction) ++exponent_;
    if (!haveNext_) {
      haveNext_ = true;
      next_ = digit;
    } else if (digit != 0) {
      laterNonZero_ = true;
    }
  }

  DecimalNumber finish(bool negative, std::int32_t exponentPart) noexcept {
    number_.negative = negative;
    if (count_ == 0) return number_;
    const bool odd = (number_.digits[count_ - 1] & 1U) != 0;
    if (haveNext_ && (next_ > 5 || (next_ == 5 && (laterNonZero_ || odd)))) roundUp();
    // Trailing zeros go into the exponent, which keeps the significand small.
    while (count_ > 1 && number_.digits[count_ - 1] == 0) {
      --count_;
      ++exponent_;
    }
    number_.count = count_;
    number_.exponent = exponent_ + exponentPart;
    return number_;
  }

 private:
  void roundUp() noexcept {
    int i = count_ - 1;
    while (i >= 0 && number_.digits[i] == 9) number_.digits[i--] = 0;
    if (i >= 0) {
      ++number_.digits[i];
      return;
    }
    // All nines: 10^count, held as a single 1.
    number_.digits[0] = 1;
    exponent_ += count_;
    count_ = 1;
  }

  DecimalNumber number_{};
  int count_ = 0;
  std::int32_t exponent_ = 0;
  int next_ = 0;
  bool haveNext_ = false;
  bool laterNonZero_ = false;
};

}  // namespace

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
  text = text.substr(0, text.find('\0'));

  // Separator checks look at the whole text, blanks included.
  const char decimal = settings.DecimalSeparator;
  const char thousand = settings.ThousandSeparator;
  if (thousand != decimal && text.find(thousand) != std::string_view::npos) return false;
  if (decimal != '.' && text.find('.') != std::string_view::npos) return false;
  const SeparatedText t(text, text.find(decimal));

  std::size_t begin = 0, end = t.size();
  while (begin < end && isBlank(t[begin])) ++begin;
  while (end > begin && isBlank(t[end - 1])) --end;
  if (end - begin > kMaxTrimmedLength) return false;

  std::size_t i = begin;
  bool negative = false;
  if (i < end && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (isWord(t, i, end, "inf")) {
    value = Extended::infinity(negative);
    return true;
  }
  if (isWord(t, i, end, "nan")) {
    value = Extended::quietNaN();
    return true;
  }

  // Any of digits, a point or an exponent makes a number; a sign alone does not.
  const std::size_t numberBegin = i;
  DigitCollector digits;
  for (; i < end && isDigit(t[i]); ++i) digits.add(t[i] - '0', false);
  if (i < end && t[i] == '.') {
    for (++i; i < end && isDigit(t[i]); ++i) digits.add(t[i] - '0', true);
  }
  std::int32_t exponentPart = 0;
  if (i < end && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i == end) return false;  // the exponent letter may not be last
    bool exponentNegative = false;
    const bool hasSign = t[i] == '+' || t[i] == '-';
    if (hasSign) {
      exponentNegative = t[i] == '-';
      ++i;
    } else if (!isDigit(t[i])) {
      return false;
    }
    for (; i < end && isDigit(t[i]); ++i) {
      if (exponentPart < kExponentLimit) exponentPart = exponentPart * 10 + (t[i] - '0');
    }
    if (exponentNegative) exponentPart = -exponentPart;
  }
  if (i != end || i == numberBegin) return false;

  value = detail::decimalToExtended(digits.finish(negative, exponentPart));
  return true;
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TextToFloat(text, value, DefaultFormatSettings)) throw EConvertError(SInvalidFloat(text));
  return value;
}

}  // namespace forexsrs
