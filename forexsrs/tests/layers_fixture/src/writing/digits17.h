// SPDX-License-Identifier: MIT
// Included by a bare name, which hides its folder.
