// SPDX-License-Identifier: MIT
#pragma once

// Every call from a widget set into a handler of the program goes through
// Guarded: an error that escapes the handler goes to the application's
// default error report and never unwinds through the widget set's own
// frames, which do not support it. Once the program has ended itself no
// handler runs any more. While a handler runs, a settings change waits, so
// that it always takes effect between two handlers.

#include <utility>

namespace toolkit {

class TObject;

// False once the program has ended itself (an error dialog answered other
// than with OK, or an error while one was being reported).
bool HandlersMayRun() noexcept;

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
