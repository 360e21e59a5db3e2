// SPDX-License-Identifier: MIT
#include "handler_gate.h"

namespace toolkit {

void HandlerGate::run(TObject* objectAtWork, const std::function<void()>& handler) noexcept {
  if (halted_) return;
  ++handlersRunning_;
  try {
    handler();
  } catch (...) {
    // Reported while the handler still counts as running, so that what
    // waits for it waits for the report too.
    report_.reportCaughtError(objectAtWork);
  }
  handlerReturned();
}

void HandlerGate::runUnlessDialogOpen(const std::function<void()>& handler) noexcept {
  if (dialogsOpen_ > 0) return;
  run(nullptr, handler);
}

void HandlerGate::runOrHold(const void* source, std::function<void()> handler) {
  if (dialogsOpen_ == 0) {
    run(nullptr, handler);
    return;
  }
  for (const auto& held : heldEvents_) {
    if (held.first == source) return;
  }
  heldEvents_.emplace_back(source, std::move(handler));
}

void HandlerGate::dropHeld(const void* source) noexcept {
  std::erase_if(heldEvents_, [source](const auto& held) { return held.first == source; });
}

void HandlerGate::dialogClosed() noexcept {
  if (--dialogsOpen_ > 0) return;
  runHeldWork();
}

void HandlerGate::settingsChanged() noexcept {
  // A handler that waits in a dialog must not see the settings change
  // under it: the action waits until it has returned.
  if (handlersRunning_ > 0) {
    settingsChangePending_ = true;
    return;
  }
  runSettingsChange();
}

void HandlerGate::handlerReturned() noexcept {
  if (--handlersRunning_ > 0) return;
  runHeldWork();
}

void HandlerGate::runHeldWork() noexcept {
  if (handlersRunning_ > 0 || dialogsOpen_ > 0) return;
  // The new settings first, so that a held change reads with them.
  if (settingsChangePending_) {
    settingsChangePending_ = false;
    runSettingsChange();
  }
  // Each held event is a handler of its own; one that opens a dialog in
  // turn leaves the rest held until it has returned.
  while (!heldEvents_.empty() && handlersRunning_ == 0 && dialogsOpen_ == 0 && !halted_) {
    const std::function<void()> handler = std::move(heldEvents_.front().second);
    heldEvents_.erase(heldEvents_.begin());
    run(nullptr, handler);
  }
}

void HandlerGate::runSettingsChange() noexcept {
  if (!settingsChange_ || halted_) return;
  try {
    settingsChange_();
  } catch (...) {
    // The loop's own work.
    report_.reportCaughtError(nullptr);
  }
}

}  // namespace toolkit
