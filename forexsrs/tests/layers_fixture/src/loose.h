// SPDX-License-Identifier: MIT
// A source in no layer folder.
