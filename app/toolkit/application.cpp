#include "application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "cursor_blink.h"
#include "dialogs.h"
#include "error_guard.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"

namespace toolkit {

TApplication* Application = nullptr;

namespace {

constexpr std::array kIconSizes{256, 128, 64, 48, 32, 16};

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const forexsrs::Exception& e) {
    return e.message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

bool isSettingsChange(QEvent::Type type) {
  switch (type) {
    case QEvent::LocaleChange:
    case QEvent::ThemeChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
      return true;
    default:
      return false;
  }
}

bool isProgramWindow(const QObject* object) {
  if (object->isWindowType()) return true;
  return object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow();
}

}  // namespace

// Reloads the separators whenever one of the program's windows hears that
// system settings changed, whatever the setting. Qt turns the desktop's
// notifications into these events; nothing is polled.
class TApplication::SettingsWatch : public QObject {
 public:
  explicit SettingsWatch(TApplication& application) : application_(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (isSettingsChange(event->type()) && isProgramWindow(watched)) application_.reloadSeparators();
    return false;
  }

 private:
  TApplication& application_;
};

bool HandlersMayRun() noexcept { return Application == nullptr || !Application->Halted(); }

void ReportCaughtError(QObject* objectAtWork) noexcept {
  if (Application != nullptr) Application->HandleException(objectAtWork);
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

TApplication::TApplication() { Application = this; }

TApplication::TApplication(int& argc, char** argv) : argc_(&argc), argv_(argv) { Application = this; }

TApplication::~TApplication() {
  DestroyForms();
  if (settingsWatch_ != nullptr && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(settingsWatch_.get());
  }
  settingsWatch_.reset();
  cursorBlink_.reset();
  ownQApplication_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) {
    if (argc_ == nullptr) throw std::logic_error("TApplication needs the program's arguments to start Qt");
    ownQApplication_ = std::make_unique<QApplication>(*argc_, argv_);
  }
  // The title names the taskbar entry: Qt takes the application name for
  // the window class, and the desktop file name for the desktop entry.
  const QString title = fromUtf8(Title());
  QCoreApplication::setApplicationName(title);
  QGuiApplication::setDesktopFileName(title);
  // Only closing the main window ends the loop, never the last window that
  // happens to close (such as a dialog shown before the main window).
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The text cursor blinks as the desktop says, and stands still once the
  // user has left the program alone for a while.
  cursorBlink_ = std::make_unique<CursorBlink>();

  QIcon icon;
  for (int size : kIconSizes) {
    const QString file = QStringLiteral(":/MAINICON/%1.png").arg(size);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);

  settingsWatch_ = std::make_unique<SettingsWatch>(*this);
  QCoreApplication::instance()->installEventFilter(settingsWatch_.get());
  initialized_ = true;
}

std::string TApplication::Title() const {
  if (QCoreApplication::instance() != nullptr) {
    return TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString());
  }
  if (argv_ != nullptr && argv_[0] != nullptr) return TitleFromExecutablePath(argv_[0]);
  return {};
}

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
  }
}

void TApplication::Run() {
  if (halted_ || mainForm_ == nullptr) return;
  try {
    mainForm_->showNormal();
    mainForm_->activateWindow();
    mainForm_->focusFirstControl();
  } catch (...) {
    // The loop's own work; the application object is what was at work,
    // which does not change the report.
    HandleException(nullptr);
  }
  QEventLoop loop;
  loop_ = &loop;
  // Blocks in Qt's wait for the next message whenever none is waiting.
  if (!terminated_ && !halted_) loop.exec();
  loop_ = nullptr;
  // What was already waiting when the loop was told to end is still
  // delivered before shutdown.
  if (!halted_) QCoreApplication::processEvents();
}

void TApplication::Terminate() {
  terminated_ = true;
  // The loop finishes delivering what is already waiting, then returns.
  if (loop_ != nullptr) loop_->exit(0);
}

void TApplication::HandleException(QObject* /*objectAtWork: does not change the report*/) noexcept {
  const std::exception_ptr error = std::current_exception();
  if (!error) return;
  if (reporting_) {
    endAtOnce(kErrorExitStatus);
    return;
  }
  try {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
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
  if (loop_ != nullptr) loop_->exit(status);
}

void TApplication::DestroyForms() noexcept {
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::SetRegionalSettingsSource(forexsrs::RegionalSettingsSource& source) { settingsSource_ = &source; }

void TApplication::reloadSeparators() noexcept {
  try {
    if (settingsSource_ != nullptr) {
      forexsrs::ReloadSeparators(*settingsSource_, forexsrs::DefaultFormatSettings);
    } else {
      forexsrs::ReloadSeparators();
    }
  } catch (...) {
    HandleException(nullptr);
  }
}

int RunProgram(int& argc, char** argv, void (*entry)()) {
  TApplication application(argc, argv);
  try {
    entry();
  } catch (...) {
    application.HandleStartupError();
  }
  application.DestroyForms();
  return application.ExitStatus();
}

}  // namespace toolkit
