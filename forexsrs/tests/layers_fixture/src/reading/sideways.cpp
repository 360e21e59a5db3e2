// SPDX-License-Identifier: MIT
// The reading reaching across into the writing; the rest is allowed.
#include <cstdint>

#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/numtext.h"
#include "reading/round_extended.h"
#include "writing/float_to_str.h"
