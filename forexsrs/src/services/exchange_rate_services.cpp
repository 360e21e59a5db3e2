// SPDX-License-Identifier: MIT
// Exchange-rate services: the stored rate, the conversion of an amount text,
// the error-code texts, the version and the two-text record.

#include "forexsrs/forexsrs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "arithmetic/extended_quotient.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"
#include "writing/float_to_str.h"

namespace forexsrs {
namespace {

// The library's whole state. Only InitForEx writes it; nothing resets it.
double FxRRate = 0.0;
bool boIniCalled = false;
// The rate made ready for division once, when it is stored.
detail::Divisor rateDivisor;

constexpr std::uint8_t kHighestUsedErrorCode = 1;

constexpr std::string_view kNotInitialised = "sCalcUSD called before\rIniForEx called.\rNot allowed.";
static_assert(kNotInitialised.size() == 52);

constexpr std::string_view kCannotConvert = "Cannot convert";

// The longest text, the warning, is the room the header promises to need.
static_assert(kCalcUSDTextMaxLength == kNotInitialised.size());
static_assert(kCalcUSDTextMaxLength >= kCannotConvert.size() && kCalcUSDTextMaxLength >= kFloatTextMaxLength);

struct ErrorTexts {
  std::string_view shortText;
  std::string_view longText;
};

constexpr ErrorTexts kNoError{"NoErr", "No error seen during subroutine call"};
constexpr ErrorTexts kZeroRate{"Exch rate=zero not allowed.",
                               "Setting exchange rate to zero not possible because divisions by zero would arise."};
constexpr ErrorTexts kUnrecognised{
    "Unrecognized err", "The coding of the sub-unit needs revision to handle an as-yet un-provided for error code."};

}  // namespace

std::uint8_t bHighestUsedErrorCode() { return kHighestUsedErrorCode; }

std::string sInterpErrCode(std::uint8_t bWhatCode, bool boShortVersion) {
  const ErrorTexts& texts = bWhatCode == 0 ? kNoError : bWhatCode == 1 ? kZeroRate : kUnrecognised;
  return std::string(boShortVersion ? texts.shortText : texts.longText);
}

std::string sVerForExSRs() { return "16 May 16"; }

std::uint8_t InitForEx(double rTmp) {
  // Comparing a NaN with zero is an invalid operation. It is raised before
  // anything is stored, so a refused rate leaves the library as it was.
  if (std::isnan(rTmp)) throw EInvalidOp();
  FxRRate = rTmp;
  rateDivisor = detail::prepareDivisor(rTmp);
  boIniCalled = true;
  return rTmp == 0.0 ? 1 : 0;  // true for +0 and -0 alike
}

std::size_t CalcUSDToText(std::string_view sTmp, char* buffer, std::size_t size) {
  const auto put = [&](std::string_view text) -> std::size_t {
    if (text.size() > size) return 0;
    std::memcpy(buffer, text.data(), text.size());
    return text.size();
  };
  if (!boIniCalled) return put(kNotInitialised);

  // The non-throwing reading gives the same answer as StrToFloat without the
  // cost of an exception on every keystroke that is no number yet.
  Extended amount;
  if (!TextToFloat(sTmp, amount, DefaultFormatSettings)) return put(kCannotConvert);
  const double rTmp = ExtendedToDouble(amount);
  // An infinity from a finite reading means the amount is beyond the double
  // range; infinities and NaN that the text names pass on to the division.
  if (amount.isFinite() && std::isinf(rTmp)) return put(kCannotConvert);

  const double quotient = detail::extendedQuotient(rTmp, rateDivisor);
  // A room as large as the writing's own takes the text without a call.
  if (size >= detail::kFloatTextRoom) {
    return static_cast<std::size_t>(detail::writeFloatText(quotient, DefaultFormatSettings.DecimalSeparator, buffer) -
                                    buffer);
  }
  return FloatToText(quotient, buffer, size, DefaultFormatSettings);
}

std::string sCalcUSD(std::string_view sTmp) {
  // Room enough for the writing to work in place, without a copy.
  char text[64];
  return std::string(text, CalcUSDToText(sTmp, text, sizeof text));
}

TFXudrTwoStrings sCalcDollarsAndEuros() {
  TFXudrTwoStrings udrResult;
  udrResult.sDollars = "100";
  udrResult.sEuros = "85";
  return udrResult;
}

}  // namespace forexsrs
