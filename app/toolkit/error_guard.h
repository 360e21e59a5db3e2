// SPDX-License-Identifier: MIT
#pragma once

// Every call from a widget set into a handler of the program goes through
// Guarded: an error that escapes the handler goes to the application's
// default error report and never unwinds through the widget set's own
// frames, which do not support it. Once the program has ended itself no
// handler runs any more. While a handler runs, a settings change waits, so
// that it always takes effect between two handlers. While a dialog is open
// no handler starts: input that reaches a window behind it (an automation
// tool's click or new text arrives even at a disabled window) is dropped,
// or, for a change of text, held until the dialog has closed and the
// handler that opened it has returned.

#include <functional>
#include <utility>

namespace toolkit {

class TObject;

// False once the program has ended itself (an error dialog answered other
// than with OK, or an error while one was being reported).
bool HandlersMayRun() noexcept;

// True while one of the program's dialogs is open.
bool DialogOpen() noexcept;

// Runs `raise` once no dialog is open and no handler runs; what `source`
// already holds stands, so that it is raised once however often it was
// asked for.
void HoldUntilFree(const void* source, std::function<void()> raise);
// Forgets what `source` holds, before it goes.
void DropHeld(const void* source) noexcept;

// Hands the error being caught to the default error report; never throws.
void ReportCaughtError(TObject* objectAtWork) noexcept;

// Marks a handler as running for as long as it lives.
class HandlerScope {
 public:
  HandlerScope() noexcept;
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

template <class Call>
void Guarded(TObject* objectAtWork, Call&& call) noexcept {
  if (!HandlersMayRun()) return;
  const HandlerScope running;
  try {
    std::forward<Call>(call)();
  } catch (...) {
    ReportCaughtError(objectAtWork);
  }
}

}  // namespace toolkit
