// SPDX-License-Identifier: MIT
#pragma once

// The edits' text cursor (the system caret) blinks at the system's rate and
// stops blinking, shown steady, as the toolkit's cursor blink policy says.
// Where the system has a caret time-out of its own, which the user sets
// (SPI_GETCARETTIMEOUT, Windows 10 1709 and later), it stops the caret's
// blinking itself and keeps it shown, and the caret is left to it: no timer
// and no hiding, so that magnifiers and the text cursor indicator, which
// follow the system caret, never lose it. Elsewhere (older Windows, and
// Wine, which never stops its caret) SetCaretBlinkTime would change the
// caret of every program. So there, once the timeout has passed, the edit's
// caret is hidden, which ends its blink timer, and a steady one of the same
// place and size is painted over the edit after each of its own paintings;
// the next key or button shows the system caret again.

#include <windows.h>

#include <chrono>
#include <optional>
#include <vector>

#include "toolkit/cursor_blink_policy.h"

namespace toolkit::win32 {

// For tests: whether the system's caret time-out reads as available to the
// cursor blinks made from now on, as on Windows 10 (true) or as on older
// Windows and Wine (false); nullopt asks the system again.
void OverrideSystemCaretTimeout(std::optional<bool> available) noexcept;

class CursorBlink {
 public:
  // `timerWindow` receives the timeout as WM_TIMER with kTimerId and hands
  // it to timedOut(). Whether the system's caret time-out stands in for
  // ours is decided here, once.
  explicit CursorBlink(HWND timerWindow, std::chrono::milliseconds timeout = kCursorBlinkTimeout);
  ~CursorBlink();

  CursorBlink(const CursorBlink&) = delete;
  CursorBlink& operator=(const CursorBlink&) = delete;

  static constexpr UINT_PTR kTimerId = 1;

  // Counts from now on, blinking.
  void setTimeout(std::chrono::milliseconds timeout);
  // A message taken from the queue: the user's keys and buttons start the
  // blinking again and count afresh.
  void noticeInput(UINT message);
  void timedOut();

  // The edits and the memos, from their window procedure, which calls the
  // functions below only with the messages they name.
  void addEdit(HWND edit);
  void removeEdit(HWND edit);
  // After the edit's WM_SETFOCUS made a new caret, which blinks: counts
  // afresh.
  void editFocused();
  // Before the edit's WM_KILLFOCUS destroys its caret.
  void editLosingFocus(HWND edit);
  // Before the edit's WM_SETFONT: the edit makes its caret anew in the new
  // font's height, which would undo the hiding behind our back.
  void editFontChanging(HWND edit);
  // After the edit changed its text, selection, font or size, or scrolled,
  // outside its painting.
  void editChanged(HWND edit);
  // Around the edit's WM_PAINT: what it is about to paint, in client
  // coordinates, while its caret stands still (null otherwise; the caller
  // deletes it), and the steady caret painted over it afterwards.
  HRGN regionToPaint(HWND edit) const;
  void paintOver(HWND edit, HRGN painted) const;

 private:
  void restart();
  bool isEdit(HWND window) const;

  // The system stops the caret's blinking itself: everything here is left
  // undone.
  const bool systemTimesOut_;
  HWND timerWindow_;
  std::chrono::milliseconds timeout_;
  std::vector<HWND> edits_;
  // The edit whose caret we hid and paint steady.
  HWND steadyEdit_ = nullptr;
};

}  // namespace toolkit::win32
