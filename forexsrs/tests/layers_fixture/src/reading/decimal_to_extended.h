// SPDX-License-Identifier: MIT
// Included from above and, wrongly, from below.
