// SPDX-License-Identifier: MIT
#pragma once

// The whole seam between the toolkit's core and a widget set, both ways.
// Down: what a widget set provides to the core (native windows and
// controls, the event loop, the two dialogs, mouse capture, the program's
// executable). Up: what it reports back, only what happened natively (a
// change, a click, a focus entry, a close request, a settings-change
// notification), through the small event interfaces below, which the core
// implements and hands in when it creates the native object or starts the
// widget set. A widget set includes nothing else of the core but the cursor
// blink policy and the error kinds. The core decides everything else: when
// events are raised, what the dialogs say, how the program ends.
//
// Sizes and positions cross this interface in pixels at 96 DPI; a widget
// set scales them to the display. Texts cross it as UTF-8.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind { Edit, Label, Button, Memo };

// How a control came to have the keyboard focus.
enum class FocusEntry {
  // Moved onto it from elsewhere by the keyboard, or given by the program.
  Keyboard,
  // A mouse click on it.
  Mouse,
  // Given back to the control that had it before, when a dialog closed or
  // its window became active again.
  Restored,
};

// What a native control reports to the control it stands for.
class ControlEvents {
 public:
  // The text changed, by the user or by the program.
  virtual void changed() = 0;
  // Clicked, or pressed from the keyboard.
  virtual void clicked() = 0;
  virtual void focusEntered(FocusEntry how) = 0;

 protected:
  ~ControlEvents() = default;
};

// What a native window reports to its form, and asks of it.
class WindowEvents {
 public:
  // The name of the form's class, for a widget set that names its native
  // window class after it; known once the form is fully constructed.
  virtual std::string className() const = 0;
  // Any request to close the window; true when it is to be hidden.
  virtual bool closeRequested() = 0;

 protected:
  ~WindowEvents() = default;
};

// What a widget set reports to the program as a whole.
class ProgramEvents {
 public:
  // One of the program's windows heard that system settings changed,
  // whatever the setting.
  virtual void settingsChanged() noexcept = 0;

 protected:
  ~ProgramEvents() = default;
};

class NativeControl {
 public:
  virtual ~NativeControl() = default;

  virtual Rect bounds() const = 0;
  virtual void setBounds(const Rect& bounds) = 0;
  virtual std::string getText() const = 0;
  // Lines of a memo are separated by LF in both directions.
  virtual void putText(std::string_view text) = 0;
  // Sizes the control to its font (edit: the height) or its text (label:
  // both), keeping its top-left corner.
  virtual void fitToContent() = 0;
  virtual void selectWholeText() = 0;
  virtual bool focused() const = 0;
  // What a screen reader announces of the control, where its own text does
  // not say what it is.
  virtual void putAccessibleName(std::string_view name) = 0;
  virtual void putAccessibleDescription(std::string_view description) = 0;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  virtual std::string getCaption() const = 0;
  virtual void putCaption(std::string_view caption) = 0;
  // The client area, in screen coordinates: the frame goes around it.
  virtual Rect clientArea() const = 0;
  virtual void setClientArea(const Rect& area) = 0;
  // The controls that take the focus, in tab order.
  virtual void setTabStops(const std::vector<NativeControl*>& stops) = 0;
  // Creates the native window and its controls, still hidden.
  virtual void createHandle() = 0;
  virtual bool handleCreated() const = 0;
  virtual void showInNormalState() = 0;
  virtual bool shown() const = 0;
  // Gives `control` the focus as the keyboard would.
  virtual void focusControl(NativeControl& control) = 0;
};

enum class DialogKind { Message, Error };

struct DialogRequest {
  DialogKind kind = DialogKind::Message;
  std::string caption;
  // Lines separated by LF.
  std::string text;
};

class WidgetSet {
 public:
  virtual ~WidgetSet() = default;

  // Starts the widget set for a program titled `title`: the application
  // window that owns the taskbar entry, and the main icon. `events` hears
  // from then on what concerns the whole program. Raises
  // toolkit::Exception when the system refuses.
  virtual void initialize(std::string_view title, ProgramEvents& events) = 0;
  // Shows why starting failed, the way the system allows while there is
  // no application window: a message box without owner, or standard error.
  virtual void reportFailedStart(std::string_view title, std::string_view message) noexcept = 0;
  // The path of the running executable, UTF-8.
  virtual std::string executablePath() const = 0;

  // Both report to `events`, which outlives what they return. A system's
  // refusal to create a native object raises toolkit::Exception, here or
  // when the window's handle is created.
  virtual std::unique_ptr<NativeWindow> createWindow(WindowEvents& events) = 0;
  virtual std::unique_ptr<NativeControl> createControl(ControlKind kind, ControlEvents& events,
                                                       NativeWindow& parent) = 0;

  // The main window has been chosen; it is owned by the application window.
  virtual void setMainWindow(NativeWindow* window) = 0;
  // Activates the main window after it was first shown.
  virtual void activate(NativeWindow& window) = 0;

  // Delivers messages until quitLoop; blocks whenever none is waiting.
  virtual void runLoop() = 0;
  virtual void quitLoop() = 0;
  // Delivers every message already waiting, then returns.
  virtual void deliverWaiting() = 0;

  // Shows a dialog modal over every window of the program and returns once
  // it is closed: true when it was closed with OK. The message dialog
  // counts every way of closing it as OK.
  virtual bool showDialog(const DialogRequest& request) = 0;

  virtual void releaseMouseCapture() = 0;

  // How long the text cursor blinks after the user's last input (see
  // cursor_blink_policy.h); counts afresh from now, blinking. Shorter
  // timeouts are for tests.
  virtual void setCursorBlinkTimeout(std::chrono::milliseconds timeout) = 0;
};

// The widget set this program is linked with; `argc` and `argv` may start
// it when it needs them.
std::unique_ptr<WidgetSet> CreateWidgetSet(int* argc, char** argv);

// The program's command line, read before anything else starts. What a
// program accepts is the widget set's: on Qt, --help, --version and Qt's own
// standard options; the Win32 program takes no arguments and ignores any.

// What the program says of itself on its command line.
struct ProgramInfo {
  // The command's name, as a user types it.
  std::string_view name;
  // One or more lines on what the program does, for --help.
  std::string_view summary;
  // The lines --version prints: the program's release first.
  std::string_view versionText;
  // The desktop entry's ID (its file name without ".desktop"), by which a
  // desktop finds the entry and icon of the program's windows.
  std::string_view desktopId;
};

// Reads the arguments. Returns the exit status when they end the program
// before it starts (help or version shown: 0; a usage error, reported in one
// line on standard error: kUsageErrorExitStatus), nothing when it goes on.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramInfo& program);

// The exit status of a command line the program cannot use.
inline constexpr int kUsageErrorExitStatus = 2;
// The exit status when there is no display to show the program on.
inline constexpr int kNoDisplayExitStatus = 1;

}  // namespace toolkit
