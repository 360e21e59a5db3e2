// SPDX-License-Identifier: MIT
#pragma once

// The text steps of the POSIX regional settings source: a locale's bytes
// decoded from the locale's codeset, and the decoded text given as UTF-16
// code units and in Windows-1252, the two forms the separator rules take.

#include <optional>
#include <string>
#include <string_view>

namespace forexsrs::detail {

// The code points of `bytes` in the character set `codeset` (a name as
// nl_langinfo(CODESET) gives it), or nothing when the bytes are not valid
// text in that set or the set is unknown.
std::optional<std::u32string> decodeLocaleText(std::string_view bytes, std::string_view codeset);

// Code points as UTF-16 code units; a code point beyond U+FFFF becomes a
// surrogate pair. `text` holds valid code points only.
std::u16string toUtf16(std::u32string_view text);

// Code points in Windows-1252, with "?" for every one the code page lacks.
std::string toWindows1252(std::u32string_view text);

}  // namespace forexsrs::detail
