// SPDX-License-Identifier: MIT
// Included through a relative name.
