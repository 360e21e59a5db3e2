// SPDX-License-Identifier: MIT
#include "application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "dialogs.h"
#include "error_guard.h"

namespace toolkit {

TApplication* Application = nullptr;

namespace {

std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

bool HandlersMayRun() noexcept { return Application == nullptr || !Application->Halted(); }

bool DialogOpen() noexcept { return Application != nullptr && Application->DialogOpen(); }

void HoldUntilFree(const void* source, std::function<void()> raise) {
  if (Application != nullptr) Application->holdEvent(source, std::move(raise));
}

void DropHeld(const void* source) noexcept {
  if (Application != nullptr) Application->dropHeldEvent(source);
}

void ReportCaughtError(TObject* objectAtWork) noexcept {
  if (Application != nullptr) Application->HandleException(objectAtWork);
}

HandlerScope::HandlerScope() noexcept {
  if (Application != nullptr) Application->enterHandler();
}

HandlerScope::~HandlerScope() {
  if (Application != nullptr) Application->leaveHandler();
}

std::string TitleFromExecutablePath(std::string_view path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.find_last_of('/');
#endif
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t point = name.find_last_of('.');
  if (point != std::string_view::npos) name = name.substr(0, point);
  return std::string(name);
}

TApplication::TApplication() : widgetSet_(CreateWidgetSet(nullptr, nullptr)) { Application = this; }

TApplication::TApplication(int& argc, char** argv) : widgetSet_(CreateWidgetSet(&argc, argv)) { Application = this; }

TApplication::~TApplication() {
  DestroyForms();
  widgetSet_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  try {
    widgetSet_->initialize(Title(), *this);
  } catch (...) {
    widgetSet_->reportFailedStart(Title(), messageOf(std::current_exception()));
    endAtOnce(kErrorExitStatus);
    return;
  }
  initialized_ = true;
}

std::string TApplication::Title() const { return TitleFromExecutablePath(widgetSet_->executablePath()); }

void TApplication::adoptForm(std::unique_ptr<TForm> form, const std::function<void()>& resetReference) {
  TForm* created = form.get();
  try {
    created->applyStoredLayout(*layouts_);
  } catch (...) {
    resetReference();
    throw;
  }
  // Owned from here on, so that an end from within the creation handler
  // still destroys it.
  forms_.push_back(std::move(form));
  created->doCreate();
  if (mainForm_ == nullptr) {
    mainForm_ = created;
    created->createNativeWindow();
    widgetSet_->setMainWindow(&created->native());
  }
}

void TApplication::Run() {
  if (halted_ || mainForm_ == nullptr) return;
  try {
    mainForm_->Show();
    widgetSet_->activate(mainForm_->native());
    mainForm_->focusFirstControl();
  } catch (...) {
    // The loop's own work; the application object is what was at work.
    HandleException(this);
  }
  looping_ = true;
  // Blocks in the widget set's wait for the next message whenever none is
  // waiting.
  if (!terminated_ && !halted_) widgetSet_->runLoop();
  looping_ = false;
  // What was already waiting when the loop was told to end is still
  // delivered before shutdown.
  if (!halted_) widgetSet_->deliverWaiting();
}

void TApplication::Terminate() {
  terminated_ = true;
  // The loop finishes delivering what is already waiting, then returns.
  if (looping_) widgetSet_->quitLoop();
}

void TApplication::HandleException(TObject* /*objectAtWork: does not change the report*/) noexcept {
  const std::exception_ptr error = std::current_exception();
  if (!error) return;
  if (reporting_) {
    endAtOnce(kErrorExitStatus);
    return;
  }
  try {
    widgetSet_->releaseMouseCapture();
    std::string message = messageOf(error);
    if (!message.empty() && message.back() != '.') message += '.';
    if (cancelled_ || terminated_ || !initialized_ || halted_) return;

    reporting_ = true;
    const bool ok = ShowErrorDialog(message);
    reporting_ = false;
    if (ok) return;
    cancelled_ = true;
    endAtOnce(kErrorExitStatus);
  } catch (...) {
    // Reporting the error failed in turn.
    endAtOnce(kErrorExitStatus);
  }
}

void TApplication::HandleStartupError() noexcept {
  if (reporting_ || halted_) {
    endAtOnce(kErrorExitStatus);
    return;
  }
  HandleException(nullptr);
  // Answered with OK, or dropped: start-up has failed all the same.
  exitStatus_ = kErrorExitStatus;
}

void TApplication::endAtOnce(int status) noexcept {
  halted_ = true;
  exitStatus_ = status;
  if (processEnd_) {
    try {
      processEnd_(status);
    } catch (...) {
      std::_Exit(status);
    }
  } else {
    // Shutdown from here: the windows go, the last created first; then the
    // process ends without returning into the handler that failed.
    DestroyForms();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  // Only a test's replacement returns here: the loop ends and nothing else
  // runs.
  if (looping_) widgetSet_->quitLoop();
}

void TApplication::DestroyForms() noexcept {
  mainForm_ = nullptr;
  if (widgetSet_ != nullptr) widgetSet_->setMainWindow(nullptr);
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::settingsChanged() noexcept {
  // A handler that waits in a dialog must not see the separators change
  // under it: the reload waits until it has returned.
  if (handlersRunning_ > 0) {
    settingsChangePending_ = true;
    return;
  }
  runSettingsChange();
}

void TApplication::leaveHandler() noexcept {
  if (--handlersRunning_ > 0) return;
  runHeldWork();
}

void TApplication::leaveDialog() noexcept {
  if (--dialogsOpen_ > 0) return;
  runHeldWork();
}

void TApplication::holdEvent(const void* source, std::function<void()> raise) {
  for (const auto& held : heldEvents_) {
    if (held.first == source) return;
  }
  heldEvents_.emplace_back(source, std::move(raise));
}

void TApplication::dropHeldEvent(const void* source) noexcept {
  std::erase_if(heldEvents_, [source](const auto& held) { return held.first == source; });
}

void TApplication::runHeldWork() noexcept {
  if (handlersRunning_ > 0 || dialogsOpen_ > 0) return;
  // The new settings first, so that a held change reads with them.
  if (settingsChangePending_) {
    settingsChangePending_ = false;
    runSettingsChange();
  }
  // Each held event is a handler of its own; one that opens a dialog in
  // turn leaves the rest held until it has returned.
  while (!heldEvents_.empty() && handlersRunning_ == 0 && dialogsOpen_ == 0 && !halted_) {
    const std::function<void()> raise = std::move(heldEvents_.front().second);
    heldEvents_.erase(heldEvents_.begin());
    raise();
  }
}

void TApplication::runSettingsChange() noexcept {
  if (!settingsChange_ || halted_) return;
  try {
    settingsChange_();
  } catch (...) {
    // The loop's own work.
    HandleException(this);
  }
}

int RunProgram(int& argc, char** argv, void (*entry)(), void (*onSettingsChange)()) {
  TApplication application(argc, argv);
  if (onSettingsChange != nullptr) application.SetSettingsChangeAction(onSettingsChange);
  try {
    entry();
  } catch (...) {
    application.HandleStartupError();
  }
  application.DestroyForms();
  return application.ExitStatus();
}

}  // namespace toolkit
