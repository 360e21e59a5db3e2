// SPDX-License-Identifier: MIT
// The arithmetic reaching up into the reading.
#include "reading/decimal_to_extended.h"
