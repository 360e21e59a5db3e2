// SPDX-License-Identifier: MIT
// A folder named through a climb out of include/.
#include "../src/arithmetic/double_bits.h"
