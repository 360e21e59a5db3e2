// SPDX-License-Identifier: MIT
#pragma once

// The ways a user closes a dialog, the same on every widget set.

namespace testing_support {

enum class Answer { ClickOk, ClickCancel, Enter, Escape, CloseButton };

}  // namespace testing_support
