// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Exchange-rate services: one stored rate, the conversion of an amount text
/// into US dollars, a small error-code protocol, the version text and a
/// two-text demonstration record. All of it is meant for one thread: the
/// rate is one process-wide value, without locking. The errors raised are
/// those of errors.h, all derived from forexsrs::Exception.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"
#include "forexsrs/export.h"
#include "forexsrs/numtext.h"
#include "forexsrs/version.h"

/// Everything of the library: the exchange-rate services (forexsrs.h), the
/// decimal number text (numtext.h) and the errors (errors.h).
namespace forexsrs {

/// The record sCalcDollarsAndEuros returns: two texts, sDollars then sEuros,
/// both empty in a new record. Assigning or returning it copies both texts.
struct TFXudrTwoStrings {
  /// The first text ("100" from sCalcDollarsAndEuros).
  std::string sDollars;
  /// The second text ("85" from sCalcDollarsAndEuros).
  std::string sEuros;
};

/// Error codes are bytes; 0 means no error and 1 a zero rate (InitForEx is the
/// only function that returns one). The codes in use run from 0 to
/// bHighestUsedErrorCode(), which is always 1. Raises nothing.
FOREXSRS_EXPORT std::uint8_t bHighestUsedErrorCode();

/// The texts of any error code, the short one when boShortVersion is true,
/// else the long one:
/// - 0: "NoErr";
///   "No error seen during subroutine call"
/// - 1: "Exch rate=zero not allowed.";
///   "Setting exchange rate to zero not possible because divisions
///   by zero would arise."
/// - 2 to 255: "Unrecognized err";
///   "The coding of the sub-unit needs revision to handle an
///   as-yet un-provided for error code."
///
/// (each long text is one line, broken here only to fit). Raises nothing.
FOREXSRS_EXPORT std::string sInterpErrCode(std::uint8_t bWhatCode, bool boShortVersion);

/// The library's version text, always "16 May 16": part of the library's
/// interface, it stays the same from release to release. The release itself
/// is FOREXSRS_VERSION_STRING (forexsrs/version.h). Raises nothing.
FOREXSRS_EXPORT std::string sVerForExSRs();

/// Stores the exchange rate, bit for bit, and marks the library initialised;
/// each later call replaces the rate. Returns 1 when the rate is zero (+0 or
/// -0; the zero rate is stored and the library counts as initialised all the
/// same, so that a later sCalcUSD of a non-zero amount raises EDivByZero),
/// else 0. A NaN rate cannot be compared with zero: it raises EInvalidOp and
/// leaves the stored rate and the initialised mark as they were. An infinite
/// rate, of either sign, is stored like any other and returns 0; sCalcUSD
/// then gives "0" for every finite amount and raises EInvalidOp for an
/// infinite one ("Inf" divided by an infinity).
FOREXSRS_EXPORT std::uint8_t InitForEx(double rTmp);

/// The amount in `sTmp` divided by the stored rate, as text. The amount is
/// read as StrToFloat reads it, with DefaultFormatSettings (numtext.h), and
/// rounded to the nearest double; the quotient is formed with a 64-bit
/// significand, rounded to a double and written by FloatToStr. Before the
/// first InitForEx it returns, whatever `sTmp` holds, the 52 characters
///
///     "sCalcUSD called before" CR "IniForEx called." CR "Not allowed."
///
/// where CR is a carriage return (``'\r'``, with no line feed). It returns
/// "Cannot convert" for a text that StrToFloat refuses and for an amount
/// that is finite but beyond the double range (such as 1e400). An infinity
/// or NaN that the text names passes through: "Inf" gives "+Inf", "Nan"
/// gives "Nan". An amount beyond even the 80-bit range is read as an
/// infinity and passes through as one: "1e5000" gives "+Inf", not "Cannot
/// convert". It raises only when the division faults, each time with the
/// library's state untouched:
///
/// | raises | when |
/// |---|---|
/// | EOverflow | the quotient is beyond the double range (1.5e308 at 0.666) |
/// | EDivByZero | a finite non-zero amount and a zero rate |
/// | EInvalidOp | a zero amount and a zero rate, or an infinite amount and an infinite rate |
///
/// Example: after InitForEx(0.666) with "." as the decimal separator, "100"
/// gives "150.15015015015" and "0.666" gives "1".
FOREXSRS_EXPORT std::string sCalcUSD(std::string_view sTmp);

/// The most characters CalcUSDToText writes (and so the most that sCalcUSD
/// returns): 52, the warning before the first InitForEx. Once the library
/// is initialised, a result has at most 22 characters (kFloatTextMaxLength,
/// numtext.h), or 14 for "Cannot convert".
inline constexpr std::size_t kCalcUSDTextMaxLength = 52;

/// Writes the text of sCalcUSD(sTmp) into the caller's room, the `size`
/// bytes at `buffer`, without allocating, and returns its length, at least
/// 1. When the text is longer than `size` it returns 0 and writes nothing
/// (as strftime does). No NUL is added. A room of kCalcUSDTextMaxLength bytes always suffices; the bytes
/// of the room past the text may be changed. `buffer` may be null when
/// `size` is 0. It raises what sCalcUSD raises, in the same cases, and then
/// writes nothing.
///
///     char text[forexsrs::kCalcUSDTextMaxLength];
///     const std::size_t length = forexsrs::CalcUSDToText("100", text, sizeof text);
///     // after InitForEx(0.666): std::string_view(text, length) == "150.15015015015"
FOREXSRS_EXPORT std::size_t CalcUSDToText(std::string_view sTmp, char* buffer, std::size_t size);

/// A fresh record with sDollars "100" and sEuros "85", whatever the rate and
/// also before InitForEx. Raises nothing.
FOREXSRS_EXPORT TFXudrTwoStrings sCalcDollarsAndEuros();

}  // namespace forexsrs
