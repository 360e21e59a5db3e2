// SPDX-License-Identifier: MIT
// Included, from the layers that may.
