// SPDX-License-Identifier: MIT
#pragma once

// The application object: starts the widget set, creates the program's
// windows from their stored layouts, runs the event loop until the main
// window is closed, reports errors that escape handlers, and takes
// everything down again, the last created window first. It knows no widget
// set of its own: CreateWidgetSet gives it the one the program is linked
// with.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form.h"
#include "stored_layout.h"
#include "tobject.h"
#include "widget_set.h"

namespace toolkit {

// The exit status of every end caused by an error.
inline constexpr int kErrorExitStatus = 217;

class TApplication : public TObject, private ProgramEvents {
 public:
  // Ends the process with a status; the real one runs the shutdown steps
  // first and never returns.
  using ProcessEnd = std::function<void(int status)>;

  // The widget set may start from the program's arguments in Initialize;
  // without them it uses what is already running.
  TApplication();
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Starts the widget set, creates the application window with the title
  // and loads the main icon "MAINICON". Nothing can show the error report
  // before this has completed, so a failure here is shown the way the
  // system allows without an application window, and ends the program
  // with kErrorExitStatus.
  void Initialize();

  // Creates a window of class Form from its stored layout. `reference`
  // refers to the new window before the layout is applied and before its
  // creation handler runs; it is set back to none when construction fails,
  // and the error passes on. The first window becomes the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    adoptForm(std::move(form), [&reference] { reference = nullptr; });
  }

  // Shows the main window, gives the focus to its first control and runs
  // the event loop until Terminated is set.
  void Run();

  // Ends the event loop once the messages already waiting are delivered.
  void Terminate();
  bool Terminated() const noexcept { return terminated_; }

  // The default error report for the error being caught.
  void HandleException(TObject* objectAtWork) noexcept;

  // The last-resort handler for an error that escaped start-up.
  void HandleStartupError() noexcept;

  // The executable's file name without folder and without anything from
  // its last point on.
  std::string Title() const;

  TForm* MainForm() const noexcept { return mainForm_; }
  const std::vector<std::unique_ptr<TForm>>& Forms() const noexcept { return forms_; }

  // Destroys the windows, the last created first. Idempotent.
  void DestroyForms() noexcept;

  // 0 after the main window was closed; kErrorExitStatus after an error
  // ended the program.
  int ExitStatus() const noexcept { return exitStatus_; }

  // Whether the program has ended itself; no handler runs after that.
  bool Halted() const noexcept { return halted_; }

  // What to do when the system's settings change: the program hands it
  // over, and it runs between two handlers, never inside one.
  void SetSettingsChangeAction(std::function<void()> action) { settingsChange_ = std::move(action); }

  // A handler starts or ends (see HandlerScope).
  void enterHandler() noexcept { ++handlersRunning_; }
  void leaveHandler() noexcept;

  // A dialog opens or closes (see DialogScope in dialogs.cpp); while one is
  // open no handler starts.
  bool DialogOpen() const noexcept { return dialogsOpen_ > 0; }
  void enterDialog() noexcept { ++dialogsOpen_; }
  void leaveDialog() noexcept;

  // An event that arrived behind a dialog, raised once the dialog has
  // closed and the handler that opened it has returned (see HoldUntilFree).
  void holdEvent(const void* source, std::function<void()> raise);
  void dropHeldEvent(const void* source) noexcept;

  WidgetSet& widgetSet() const noexcept { return *widgetSet_; }

  // Seams for tests: where layouts are looked up and how the process ends.
  void SetLayoutStore(const LayoutStore& store) { layouts_ = &store; }
  void SetProcessEnd(ProcessEnd end) { processEnd_ = std::move(end); }

 private:
  // The widget set's report that system settings changed, whatever the
  // setting.
  void settingsChanged() noexcept override;
  void adoptForm(std::unique_ptr<TForm> form, const std::function<void()>& resetReference);
  void endAtOnce(int status) noexcept;
  void runSettingsChange() noexcept;
  // Runs what waited for the handlers and dialogs to end, if they have.
  void runHeldWork() noexcept;

  std::unique_ptr<WidgetSet> widgetSet_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  const LayoutStore* layouts_ = &ProgramLayouts();
  ProcessEnd processEnd_;
  std::function<void()> settingsChange_;
  int handlersRunning_ = 0;
  int dialogsOpen_ = 0;
  std::vector<std::pair<const void*, std::function<void()>>> heldEvents_;
  bool settingsChangePending_ = false;
  bool initialized_ = false;
  bool terminated_ = false;
  bool looping_ = false;
  bool reporting_ = false;
  bool cancelled_ = false;
  bool halted_ = false;
  int exitStatus_ = 0;
};

// The one application object while it exists.
extern TApplication* Application;

// The title for an executable at `path`: its file name without folder and
// without anything from its last point on ("C:/bin/calc.exe" gives "calc").
std::string TitleFromExecutablePath(std::string_view path);

// Creates the application object, runs `entry` (the program's start-up
// sequence) with the last-resort handler around it, shuts down and returns
// the exit status. `onSettingsChange`, when given, runs whenever the
// system's settings change.
int RunProgram(int& argc, char** argv, void (*entry)(), void (*onSettingsChange)() = nullptr);

}  // namespace toolkit
