// SPDX-License-Identifier: MIT
// The services may include every layer below them.
#include "arithmetic/extended_quotient.h"
#include "reading/decimal_to_extended.h"
#include "settings/posix_locale_text.h"
#include "writing/float_to_str.h"
