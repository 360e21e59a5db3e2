// SPDX-License-Identifier: MIT
// A public header, which every layer may include.
