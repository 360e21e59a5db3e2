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
#include <vector>

#include "form.h"
#include "handler_gate.h"
#include "stored_layout.h"
#include "tobject.h"
#include "widget_set.h"

namespace toolkit {

// The exit status of every end caused by an error.
inline constexpr int kErrorExitStatus = 217;

class DialogScope;
struct TestSeam;

class TApplication : public TObject, private ProgramEvents, private ErrorReport, private FormOwner {
 public:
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
    attachForm(*form);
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

  // The executable's file name without folder and without anything from
  // its last point on.
  std::string Title() const;

  TForm* MainForm() const noexcept { return mainForm_; }

 private:
  // The program's start-up runs in RunProgram, a dialog's in DialogScope
  // (dialogs.cpp); the tests reach the rest through their seam.
  friend int RunProgram(int& argc, char** argv, void (*entry)(), void (*onSettingsChange)());
  friend class DialogScope;
  friend struct TestSeam;

  // Ends the process with a status; the real one runs the shutdown steps
  // first and never returns.
  using ProcessEnd = std::function<void(int status)>;

  // The last-resort handler for an error that escaped start-up.
  void HandleStartupError() noexcept;

  // Destroys the windows, the last created first. Idempotent.
  void DestroyForms() noexcept;

  // 0 after the main window was closed; kErrorExitStatus after an error
  // ended the program.
  int ExitStatus() const noexcept { return exitStatus_; }

  // What to do when the system's settings change: the program hands it
  // over, and it runs between two handlers, never inside one.
  void SetSettingsChangeAction(std::function<void()> action) { gate_.setSettingsChangeAction(std::move(action)); }

  // Where layouts are looked up and how the process ends; tests replace
  // both.
  void SetLayoutStore(const LayoutStore& store) { layouts_ = &store; }
  void SetProcessEnd(ProcessEnd end) { processEnd_ = std::move(end); }

  // The widget set's report that system settings changed, whatever the
  // setting.
  void settingsChanged() noexcept override;
  // An error escaped a handler.
  void reportCaughtError(TObject* objectAtWork) noexcept override;
  // A form's close was granted.
  bool formClosed(const TForm& form) override;

  void attachForm(TForm& form);
  void adoptForm(std::unique_ptr<TForm> form, const std::function<void()>& resetReference);
  void endAtOnce(int status) noexcept;

  std::unique_ptr<WidgetSet> widgetSet_;
  // Outlives the windows, whose handlers it lets run.
  HandlerGate gate_{*this};
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  const LayoutStore* layouts_ = &ProgramLayouts();
  ProcessEnd processEnd_;
  bool initialized_ = false;
  bool terminated_ = false;
  bool looping_ = false;
  bool reporting_ = false;
  bool cancelled_ = false;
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
