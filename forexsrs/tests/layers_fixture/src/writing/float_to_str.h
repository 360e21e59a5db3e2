// SPDX-License-Identifier: MIT
// Included from the services and, wrongly, from the reading.
