// SPDX-License-Identifier: MIT
#pragma once

// Driving the toolkit's real windows as a user and the system do, the same
// way for every widget set: each widget set's test driver defines these
// functions with its own native means (real key and mouse messages, the
// system's close command and settings-change notification) and answers the
// dialogs as a user answers them. The core's tests are written once
// against this header.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/dialog_answer.h"
#include "support/test_seam.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace ui {

enum class Key { Tab, ShiftTab, Enter, Space, Backspace, Home, End, Right };

using Answer = testing_support::Answer;

// What a user sees of a dialog.
struct SeenDialog {
  std::string caption;
  // Lines separated by LF.
  std::string text;
  bool errorIcon = false;
  bool anyIcon = false;
  std::vector<std::string> buttons;
  std::string defaultButton;
  // Owned by the form's window; false when it stands on its own or is
  // owned by an invisible window of the program.
  const toolkit::TForm* owner = nullptr;
  // Its centre is the screen's, within a pixel or two.
  bool centredOnScreen = false;
  // Every other window of the program takes no input while it is open.
  bool otherWindowsDisabled = false;
};

// Answers the dialogs that open from now on, one after the other: each is
// described into `seen` and closed with the next of `answers`; `whileOpen`
// runs while each is open, before it is answered.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<Answer> answers, std::function<void()> whileOpen = {});
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  std::vector<SeenDialog> seen;

  // Used by the drivers.
  struct State;

 private:
  State* state_;
};

// Shows the form and waits until it is the active window.
void showAndActivate(toolkit::TForm& form);
bool isActive(const toolkit::TForm& form);

// Keys as the keyboard delivers them, to the control with the focus.
void type(std::string_view characters);
void press(Key key);

// A mouse click at the middle of the control.
void click(toolkit::TControl& control);
// A click at the control's place on the screen, delivered to whichever
// window the system finds there and lets take input.
void clickOnScreen(toolkit::TControl& control);
// A click at the middle of the control that waits in the program's queue
// until the event loop next runs.
void queueClick(toolkit::TControl& control);
// The pointer moved over the control, no button pressed.
void movePointerOver(toolkit::TControl& control);

// The control takes the mouse capture as a drag does; whether any window
// of the program holds it.
void captureMouse(toolkit::TControl& control);
bool mouseCaptured();

// What an automation tool or a screen reader does: presses the button, or
// gives the edit a new text, through the control itself; it reaches the
// control even while a dialog has disabled its window.
void automationClick(toolkit::TControl& button);
void automationSetText(toolkit::TEdit& edit, std::string_view text);

// The system's request to close the window (its close button).
void requestClose(toolkit::TForm& form);

// The system's notification that its settings changed.
void notifySettingsChange(toolkit::TForm& form);

// Runs `call` once the event loop runs again; forgetLater drops what has
// not run yet.
void later(std::function<void()> call);
void forgetLater();

// Delivers what is waiting, for a while.
void settle();

// Whether a dialog of the program is open.
bool anyDialogOpen();

// The DPI the form's window is shown at, and the size of its client area
// and of a control in the display's own pixels.
int displayDpi(const toolkit::TForm& form);
struct DisplaySize {
  int width = 0;
  int height = 0;
};
DisplaySize displaySize(const toolkit::TForm& form);
DisplaySize displaySize(const toolkit::TControl& control);

// Where the control stands in its window's client area, in the display's
// own pixels.
struct DisplayRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DisplayRect&) const = default;
};
DisplayRect placeInWindow(const toolkit::TControl& control);

// The user drags the window's frame until its client area has `size`.
void resize(toolkit::TForm& form, DisplaySize size);

// The form's window as the system knows it: whether the system has made
// it yet (hidden or not), whether it is shown, and shown neither minimised
// nor maximised; and whether the control is a child of it.
bool hasNativeWindow(const toolkit::TForm& form);
bool shown(const toolkit::TForm& form);
bool shownNormal(const toolkit::TForm& form);
bool insideWindow(const toolkit::TControl& control, const toolkit::TForm& form);

// What a user sees of a memo: whether long lines wrap at its width, and
// its scroll bars.
struct SeenMemo {
  bool wrapsWords = false;
  bool verticalScrollBar = false;
  bool horizontalScrollBar = false;
};
SeenMemo seeMemo(toolkit::TMemo& memo);

// What a screen reader is told of the control, asked the way a screen
// reader asks: its name, description and role.
std::string accessibleName(const toolkit::TControl& control);
std::string accessibleDescription(const toolkit::TControl& control);
enum class Role { Text, StaticText, PushButton, Other };
Role accessibleRole(const toolkit::TControl& control);

// What a user sees of the edit's text cursor while the program runs for
// `duration`: the middle of the cursor drawn at some moment, and not drawn
// at some moment.
struct SeenCaret {
  bool shown = false;
  bool hidden = false;
};
SeenCaret watchCaret(toolkit::TEdit& edit, std::chrono::milliseconds duration);

std::string selectedText(toolkit::TEdit& edit);
// Where the caret stands, in characters from the start of the text.
int caretPosition(toolkit::TEdit& edit);
bool hasFocus(toolkit::TControl& control);

// Whether any of the program's form windows is visible.
bool anyFormVisible();
// Whether any window of a form of the class `className` exists, shown or
// not.
bool formWindowExists(std::string_view className);

}  // namespace ui
