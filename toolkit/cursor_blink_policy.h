// SPDX-License-Identifier: MIT
#pragma once

// When the text cursor stops blinking, for every widget set: as GNOME's
// own programs do, it blinks while the user is at work and stands still,
// shown, once the user has left the program alone for a while; the next
// key or mouse button starts it blinking again. Once it stands still
// nothing wakes an idle program up.

#include <chrono>

namespace toolkit {

// GTK's cursor-blink-timeout.
inline constexpr std::chrono::milliseconds kCursorBlinkTimeout{10'000};

// The user's input as a widget set reports it.
enum class UserInput { Key, MouseButton, Wheel, Touch, InputMethod, PointerMotion };

// Pointer motion alone does not count, as in GTK: a cursor that starts to
// blink because the pointer passes over the window only distracts.
constexpr bool restartsCursorBlink(UserInput input) { return input != UserInput::PointerMotion; }

}  // namespace toolkit
