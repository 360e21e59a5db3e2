// SPDX-License-Identifier: MIT
// A source in a folder that is no layer.
