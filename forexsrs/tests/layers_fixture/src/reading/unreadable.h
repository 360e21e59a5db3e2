// SPDX-License-Identifier: MIT
// An include that names no file in quotes or brackets.
#include FOREXSRS_HEADER
