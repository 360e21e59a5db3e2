#pragma once

// Every call from Qt into a handler of the program goes through Guarded: an
// error that escapes the handler goes to the application's default error
// report and never unwinds through Qt's own frames, which do not support
// it. Once the program has ended itself no handler runs any more.

#include <QObject>

#include <utility>

namespace toolkit {

// False once the program has ended itself (an error dialog answered other
// than with OK, or an error while one was being reported).
bool HandlersMayRun() noexcept;

// Hands the error being caught to the default error report; never throws.
void ReportCaughtError(QObject* objectAtWork) noexcept;

template <class Call>
void Guarded(QObject* objectAtWork, Call&& call) noexcept {
  if (!HandlersMayRun()) return;
  try {
    std::forward<Call>(call)();
  } catch (...) {
    ReportCaughtError(objectAtWork);
  }
}

}  // namespace toolkit
