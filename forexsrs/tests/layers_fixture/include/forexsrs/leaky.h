// SPDX-License-Identifier: MIT
// A public header reaching into the library's sources.
#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/numtext.h"
