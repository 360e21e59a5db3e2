// SPDX-License-Identifier: MIT
#pragma once

// Counts the program's heap allocations: this benchmark program replaces the
// global operator new and delete with versions that count each allocation.

#include <cstddef>

namespace bench {

std::size_t allocationCount() noexcept;

}  // namespace bench
