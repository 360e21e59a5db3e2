// SPDX-License-Identifier: MIT
// A public header reaching into the library's sources.
#include "forexsrs/numtext.h"
#include "arithmetic/wide_arithmetic.h"
