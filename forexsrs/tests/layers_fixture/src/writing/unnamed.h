// SPDX-License-Identifier: MIT
// Includes that hide their folder.
#include "../arithmetic/double_bits.h"
#include "digits17.h"
