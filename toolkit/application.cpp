// SPDX-License-Identifier: MIT
#include "application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "dialogs.h"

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

void TApplication::attachForm(TForm& form) { form.attach(*widgetSet_, gate_, *this); }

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
  if (gate_.halted() || mainForm_ == nullptr) return;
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
  if (!terminated_ && !gate_.halted()) widgetSet_->runLoop();
  looping_ = false;
  // What was already waiting when the loop was told to end is still
  // delivered before shutdown.
  if (!gate_.halted()) widgetSet_->deliverWaiting();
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
    if (cancelled_ || terminated_ || !initialized_ || gate_.halted()) return;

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
  if (reporting_ || gate_.halted()) {
    endAtOnce(kErrorExitStatus);
    return;
  }
  HandleException(nullptr);
  // Answered with OK, or dropped: start-up has failed all the same.
  exitStatus_ = kErrorExitStatus;
}

void TApplication::endAtOnce(int status) noexcept {
  gate_.halt();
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

void TApplication::settingsChanged() noexcept { gate_.settingsChanged(); }

void TApplication::reportCaughtError(TObject* objectAtWork) noexcept { HandleException(objectAtWork); }

bool TApplication::formClosed(const TForm& form) {
  if (&form != mainForm_) return false;
  Terminate();
  return true;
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
