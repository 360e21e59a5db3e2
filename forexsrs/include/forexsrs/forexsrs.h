// SPDX-License-Identifier: MIT
#pragma once

// Exchange-rate services: one stored rate, the conversion of an amount text
// into US dollars, a small error-code protocol, the version and a two-text
// demonstration record. All of it is meant for one thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"
#include "forexsrs/export.h"
#include "forexsrs/numtext.h"
#include "forexsrs/version.h"

namespace forexsrs {

struct TFXudrTwoStrings {
  std::string sDollars;
  std::string sEuros;
};

// The highest error code in use: 1.
FOREXSRS_EXPORT std::uint8_t bHighestUsedErrorCode();

// The short (boShortVersion) or long text of any error code; codes 2 to 255
// share one pair of texts.
FOREXSRS_EXPORT std::string sInterpErrCode(std::uint8_t bWhatCode, bool boShortVersion);

// The library's version text, "16 May 16".
FOREXSRS_EXPORT std::string sVerForExSRs();

// Stores the rate, bit for bit, and marks the library initialised. Returns 1
// when the rate is zero (either sign; the zero rate is stored all the same),
// else 0. A NaN rate cannot be compared with zero: it raises EInvalidOp and
// leaves the stored rate and the initialised mark as they were.
FOREXSRS_EXPORT std::uint8_t InitForEx(double rTmp);

// The amount in `sTmp` divided by the rate, as FloatToStr writes it;
// "Cannot convert" for a text that is no number or an amount beyond the
// double range; a fixed warning text before InitForEx has run. Raises
// EOverflow, EDivByZero or EInvalidOp when the division faults.
FOREXSRS_EXPORT std::string sCalcUSD(std::string_view sTmp);

// A fresh record holding "100" and "85".
FOREXSRS_EXPORT TFXudrTwoStrings sCalcDollarsAndEuros();

}  // namespace forexsrs
