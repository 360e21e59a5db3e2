// SPDX-License-Identifier: MIT
#pragma once

// Whether one of the program's handlers may run, decided in one place.
// Every call from a widget set into a handler of the program passes the
// gate: an error that escapes the handler goes to the error report and
// never unwinds through the widget set's own frames, which do not support
// it. Once the program has ended itself no handler runs any more. While a
// handler runs, a settings change waits, so that it always takes effect
// between two handlers. While a dialog is open no handler starts: input
// that reaches a window behind it (an automation tool's click or new text
// arrives even at a disabled window) is dropped, or, for a change of text,
// held until the dialog has closed and the handler that opened it has
// returned. The application object owns the gate and hands it to the forms
// and controls it creates.

#include <functional>
#include <utility>
#include <vector>

namespace toolkit {

class TObject;

// Where the gate sends an error that escaped a handler: the application's
// default error report.
class ErrorReport {
 public:
  // Reports the error being caught; `objectAtWork` is what was at work, or
  // null. Never throws.
  virtual void reportCaughtError(TObject* objectAtWork) noexcept = 0;

 protected:
  ~ErrorReport() = default;
};

class HandlerGate {
 public:
  explicit HandlerGate(ErrorReport& report) noexcept : report_(report) {}
  HandlerGate(const HandlerGate&) = delete;
  HandlerGate& operator=(const HandlerGate&) = delete;

  // Runs `handler`, unless the program has ended itself; while it runs, a
  // settings change and the held events wait. An error that escapes it is
  // reported with `objectAtWork`.
  void run(TObject* objectAtWork, const std::function<void()>& handler) noexcept;
  // Input that a person cannot give behind a dialog: dropped while one is
  // open, as a person's click on the disabled window is; run otherwise.
  void runUnlessDialogOpen(const std::function<void()>& handler) noexcept;
  // A change of what `source` holds: runs `handler` now, or, while a dialog
  // is open, once no dialog is open and no handler runs. What `source`
  // already holds stands, so that it runs once however often it was asked
  // for, and then reads what is there by then.
  void runOrHold(const void* source, std::function<void()> handler);
  // Forgets what `source` holds, before it goes.
  void dropHeld(const void* source) noexcept;

  // A dialog of the program opens or closes; while one is open no handler
  // starts.
  bool dialogOpen() const noexcept { return dialogsOpen_ > 0; }
  void dialogOpened() noexcept { ++dialogsOpen_; }
  void dialogClosed() noexcept;

  // What to do when the system's settings change: it runs between two
  // handlers, never inside one. An error that escapes it is reported as
  // the loop's own, with no object at work.
  void setSettingsChangeAction(std::function<void()> action) { settingsChange_ = std::move(action); }
  // The widget set heard that the system's settings changed.
  void settingsChanged() noexcept;

  // The program has ended itself: no handler runs from now on.
  void halt() noexcept { halted_ = true; }
  bool halted() const noexcept { return halted_; }

 private:
  void handlerReturned() noexcept;
  void runSettingsChange() noexcept;
  // Runs what waited for the handlers and dialogs to end, if they have.
  void runHeldWork() noexcept;

  ErrorReport& report_;
  std::function<void()> settingsChange_;
  int handlersRunning_ = 0;
  int dialogsOpen_ = 0;
  std::vector<std::pair<const void*, std::function<void()>>> heldEvents_;
  bool settingsChangePending_ = false;
  bool halted_ = false;
};

}  // namespace toolkit
