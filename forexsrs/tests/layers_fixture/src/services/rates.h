// SPDX-License-Identifier: MIT
// Included, wrongly, from the settings.
