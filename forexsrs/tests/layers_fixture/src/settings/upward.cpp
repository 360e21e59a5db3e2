// SPDX-License-Identifier: MIT
// The settings reaching up, once in angle brackets.
#include <reading/decimal_to_extended.h>

#include "services/rates.h"
