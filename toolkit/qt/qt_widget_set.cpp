// SPDX-License-Identifier: MIT
#include "qt_widget_set.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QIcon>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <stdexcept>

#include "qt_application_start.h"
#include "qt_command_line.h"
#include "qt_controls.h"
#include "qt_cursor_blink.h"
#include "qt_dialogs.h"
#include "qt_main_icon.h"
#include "qt_text.h"
#include "qt_window.h"

namespace toolkit {

std::unique_ptr<WidgetSet> CreateWidgetSet(int* argc, char** argv) {
  return std::make_unique<qt::QtWidgetSet>(argc, argv);
}

}  // namespace toolkit

namespace toolkit::qt {

namespace {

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

// Only the program's own windows count. Any widget without a parent is a
// window to Qt, even one just being built, such as each button a message box
// adds before it takes the button in; building it sends it a palette change
// that no setting caused. A form's QWindow is left out as well: Qt hands on
// what it hears to the form itself.
bool isProgramWindow(const QObject* object) {
  return object->isWidgetType() && isFormWindow(static_cast<const QWidget*>(object));
}

}  // namespace

// Tells the program whenever one of its windows hears that system settings
// changed, whatever the setting. Qt turns the desktop's notifications into
// these events; nothing is polled. The toolkit's own dialogs hear them too,
// and are left out: a dialog on show would otherwise report a change.
class QtWidgetSet::SettingsWatch : public QObject {
 public:
  explicit SettingsWatch(ProgramEvents& events) : events_(events) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (isSettingsChange(event->type()) && isProgramWindow(watched)) events_.settingsChanged();
    return false;
  }

 private:
  ProgramEvents& events_;
};

QtWidgetSet::QtWidgetSet(int* argc, char** argv) : argc_(argc), argv_(argv) {}

QtWidgetSet::~QtWidgetSet() {
  if (settingsWatch_ != nullptr && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(settingsWatch_.get());
  }
  settingsWatch_.reset();
  cursorBlink_.reset();
  ownQApplication_.reset();
}

void QtWidgetSet::initialize(std::string_view title, ProgramEvents& events) {
  if (QCoreApplication::instance() == nullptr) {
    if (argc_ == nullptr) throw std::logic_error("the Qt widget set needs the program's arguments to start Qt");
    ownQApplication_ = StartQApplication(*argc_, argv_);
  }
  // The title names the taskbar entry: Qt takes the application name for
  // the window class, and the desktop file name for the desktop entry.
  const QString name = fromUtf8(title);
  QCoreApplication::setApplicationName(name);
  QGuiApplication::setDesktopFileName(ProgramDesktopId().empty() ? name : fromUtf8(ProgramDesktopId()));
  // Only closing the main window ends the loop, never the last window that
  // happens to close (such as a dialog shown before the main window).
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The text cursor blinks as the desktop says, and stands still once the
  // user has left the program alone for a while.
  cursorBlink_ = std::make_unique<CursorBlink>();

  // Built in as pixels: no image is decoded and no image plugin loaded.
  const QIcon icon = MainIcon();
  if (!icon.isNull()) QApplication::setWindowIcon(icon);

  if (settingsWatch_ != nullptr) QCoreApplication::instance()->removeEventFilter(settingsWatch_.get());
  settingsWatch_ = std::make_unique<SettingsWatch>(events);
  QCoreApplication::instance()->installEventFilter(settingsWatch_.get());
}

void QtWidgetSet::reportFailedStart(std::string_view title, std::string_view message) noexcept {
  // Without a QApplication no window can show it.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(message.size()),
               message.data());
}

std::string QtWidgetSet::executablePath() const {
  if (QCoreApplication::instance() != nullptr) return toUtf8(QCoreApplication::applicationFilePath());
  if (argv_ != nullptr && argv_[0] != nullptr) return argv_[0];
  return {};
}

std::unique_ptr<NativeWindow> QtWidgetSet::createWindow(WindowEvents& events) {
  return std::make_unique<QtWindow>(events);
}

std::unique_ptr<NativeControl> QtWidgetSet::createControl(ControlKind kind, ControlEvents& events,
                                                          NativeWindow& parent) {
  auto* window = dynamic_cast<QtWindow*>(&parent);
  switch (kind) {
    case ControlKind::Edit:
      return std::make_unique<QtEdit>(events, window);
    case ControlKind::Label:
      return std::make_unique<QtLabel>(events, window);
    case ControlKind::Button:
      return std::make_unique<QtButton>(events, window);
    case ControlKind::Memo:
      return std::make_unique<QtMemo>(events, window);
  }
  return nullptr;
}

void QtWidgetSet::setMainWindow(NativeWindow* window) { mainWindow_ = dynamic_cast<QtWindow*>(window); }

void QtWidgetSet::activate(NativeWindow& window) {
  if (auto* widget = dynamic_cast<QtWindow*>(&window)) widget->activateWindow();
}

void QtWidgetSet::runLoop() {
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
}

void QtWidgetSet::quitLoop() {
  if (loop_ != nullptr) loop_->exit(0);
}

void QtWidgetSet::deliverWaiting() { QCoreApplication::processEvents(); }

bool QtWidgetSet::showDialog(const DialogRequest& request) { return RunDialog(request, mainWindow_); }

void QtWidgetSet::releaseMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void QtWidgetSet::setCursorBlinkTimeout(std::chrono::milliseconds timeout) {
  if (cursorBlink_ != nullptr) cursorBlink_->setTimeout(timeout);
}

}  // namespace toolkit::qt
