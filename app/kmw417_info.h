// SPDX-License-Identifier: MIT
#pragma once

// What kmw417 says of itself on its command line: its summary for --help,
// and for --version its release and the exchange-rate library's.

#include "toolkit/widget_set.h"

const toolkit::ProgramInfo& Kmw417Info();
