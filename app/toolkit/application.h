#pragma once

// The application object: brings Qt up, creates the program's windows from
// their stored layouts, runs the event loop until the main window is
// closed, reports errors that escape handlers, and takes everything down
// again, the last created window first.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "form.h"
#include "stored_layout.h"

class QApplication;
class QEventLoop;

namespace forexsrs {
class RegionalSettingsSource;
}

namespace toolkit {

class CursorBlink;

// The exit status of every end caused by an error.
inline constexpr int kErrorExitStatus = 217;

class TApplication {
 public:
  // Ends the process with a status; the real one runs the shutdown steps
  // first and never returns.
  using ProcessEnd = std::function<void(int status)>;

  // Uses the running QApplication, or creates one from `argc` and `argv`
  // in Initialize.
  TApplication();
  TApplication(int& argc, char** argv);
  ~TApplication();

  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the toolkit, names the program after its title and loads the
  // main icon "MAINICON".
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
  void HandleException(QObject* objectAtWork) noexcept;

  // The last-resort handler for an error that escaped start-up.
  void HandleStartupError() noexcept;

  // The executable's file name without folder and without anything from
  // its last point on.
  std::string Title() const;

  TForm* MainForm() const noexcept { return mainForm_; }

  // Destroys the windows, the last created first. Idempotent.
  void DestroyForms() noexcept;

  // 0 after the main window was closed; kErrorExitStatus after an error
  // ended start-up.
  int ExitStatus() const noexcept { return exitStatus_; }

  // Whether the program has ended itself; no handler runs after that.
  bool Halted() const noexcept { return halted_; }

  // Seams for tests: where layouts are looked up, how the process ends,
  // and where reloaded separators come from.
  void SetLayoutStore(const LayoutStore& store) { layouts_ = &store; }
  void SetProcessEnd(ProcessEnd end) { processEnd_ = std::move(end); }
  void SetRegionalSettingsSource(forexsrs::RegionalSettingsSource& source);

 private:
  void adoptForm(std::unique_ptr<TForm> form, const std::function<void()>& resetReference);
  void endAtOnce(int status) noexcept;
  void reloadSeparators() noexcept;

  class SettingsWatch;

  int* argc_ = nullptr;
  char** argv_ = nullptr;
  std::unique_ptr<QApplication> ownQApplication_;
  std::unique_ptr<SettingsWatch> settingsWatch_;
  std::unique_ptr<CursorBlink> cursorBlink_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  QEventLoop* loop_ = nullptr;
  const LayoutStore* layouts_ = &ProgramLayouts();
  forexsrs::RegionalSettingsSource* settingsSource_ = nullptr;
  ProcessEnd processEnd_;
  bool initialized_ = false;
  bool terminated_ = false;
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
// the exit status.
int RunProgram(int& argc, char** argv, void (*entry)());

}  // namespace toolkit
