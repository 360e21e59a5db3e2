// SPDX-License-Identifier: MIT
// Included from its own layer.
