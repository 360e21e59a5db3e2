// SPDX-License-Identifier: MIT
// Included from the services.
