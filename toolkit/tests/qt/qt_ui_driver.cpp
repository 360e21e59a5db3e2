// SPDX-License-Identifier: MIT
// The core tests' driver on the Qt widget set, on Qt's offscreen platform:
// keys and clicks through QTest to the window, message boxes answered as
// a user answers them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <memory>

#include "core/ui_driver.h"
#include "support/qt_dialog_answerer.h"
#include "support/qt_test_ui.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_window.h"

namespace ui {

namespace {

using testing_support::give;
using testing_support::qt;

// Context object of the timers that later() starts. Qt drops a single-shot timer whose context is
// destroyed, so replacing this object in forgetLater() cancels the calls that have not run yet.
std::unique_ptr<QObject> laterContext = std::make_unique<QObject>();

// Keys go to a window rather than a widget, so Qt itself picks the focused widget. The active
// window stands in while no window has the focus. The result is null when there is neither, so
// activate a form first, as showAndActivate() does.
QWindow* keyTarget() {
  if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
  QWidget* active = QApplication::activeWindow();
  return active != nullptr ? active->windowHandle() : nullptr;
}

// The form whose native window `widget` is; null for any other widget.
const toolkit::TForm* formOf(const QWidget* widget) {
  if (toolkit::Application == nullptr || widget == nullptr) return nullptr;
  for (const auto& form : toolkit::TestSeam::forms(*toolkit::Application)) {
    if (testing_support::qt(form.get()) == widget) return form.get();
  }
  return nullptr;
}

// Has to run while the box is still open: poll() calls it before it gives the answer that closes
// the box.
SeenDialog describe(QMessageBox& box) {
  SeenDialog seen;
  seen.caption = toolkit::qt::toUtf8(box.windowTitle());
  // What the box draws: its text as given when shown as plain text, the
  // text its markup renders to otherwise.
  const bool plain =
      box.textFormat() == Qt::PlainText || (box.textFormat() == Qt::AutoText && !Qt::mightBeRichText(box.text()));
  // With markup "<b>Stop</b>" is seen as "Stop"; under Qt::PlainText the same string keeps its
  // tags.
  seen.text = toolkit::qt::toUtf8(plain ? box.text() : QTextDocumentFragment::fromHtml(box.text()).toPlainText());
  seen.errorIcon = box.icon() == QMessageBox::Critical;
  seen.anyIcon = box.icon() != QMessageBox::NoIcon;
  for (QAbstractButton* button : box.buttons()) seen.buttons.push_back(toolkit::qt::toUtf8(button->text()));
  if (box.defaultButton() != nullptr) seen.defaultButton = toolkit::qt::toUtf8(box.defaultButton()->text());
  seen.owner = formOf(box.parentWidget());
  // The distance is |dx| + |dy|, which leaves room for the rounding of integer centres: an offset
  // of (1, -1) gives 2 and passes, (2, 1) gives 3 and does not.
  const QPoint offset = box.frameGeometry().center() - box.screen()->geometry().center();
  seen.centredOnScreen = offset.manhattanLength() <= 2;
  // Application-modal: no other window of the program takes input.
  seen.otherWindowsDisabled = box.windowModality() == Qt::ApplicationModal;
  return seen;
}

}  // namespace

// Holds the answers still to give and the timers' context. What it sees goes through a pointer
// into the answerer's own list, so the answerer must stay in place while a timer is pending.
struct DialogAnswerer::State {
  std::vector<Answer> answers;
  std::function<void()> whileOpen;
  std::vector<SeenDialog>* seen = nullptr;
  // Index of the answer for the next box. It moves only when a box is answered, not when a poll
  // finds none.
  std::size_t next = 0;
  QObject context;

  // Sets one timer for one poll; poll() sets the next. With two answers, next is 2 after the
  // second box and no timer follows, so a third box would stay open. An empty list never starts
  // polling.
  void schedule() {
    if (next >= answers.size()) return;
    // The timers die with the state, so an answerer that outlives its
    // dialogs stops looking.
    QTimer::singleShot(10, &context, [this] { poll(); });
  }

  // Runs from whichever event loop is turning, a modal box's own loop included, so it can answer a
  // box while the code that opened it is still waiting for the result.
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      schedule();
      return;
    }
    seen->push_back(describe(*box));
    // Runs after the box is described and before it is answered. No poll is pending meanwhile, so
    // this answerer does not answer a dialog that whileOpen itself opens and waits for.
    if (whileOpen) whileOpen();
    give(*box, answers[next++]);
    schedule();
  }
};

// Polling starts here, so build the answerer before the action that opens the first dialog, which
// may not return until the dialog closes. schedule() comes last because it reads the answers.
DialogAnswerer::DialogAnswerer(std::vector<Answer> answers, std::function<void()> whileOpen) : state_(new State) {
  state_->answers = std::move(answers);
  state_->whileOpen = std::move(whileOpen);
  state_->seen = &seen;
  state_->schedule();
}

// Deleting the state destroys its context and with it the pending timer, whose lambda holds a
// pointer to the state.
DialogAnswerer::~DialogAnswerer() { delete state_; }

// Waits until the window is active, because keyTarget() and isActive() depend on it. A timeout
// marks the test as failed but does not stop it.
void showAndActivate(toolkit::TForm& form) {
  form.Show();
  qt(&form)->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(qt(&form)));
}

bool isActive(const toolkit::TForm& form) {
  return QApplication::activeWindow() == qt(const_cast<toolkit::TForm*>(&form));
}

// The target is looked up again for each character, so once a key opens another window the rest go
// there. Each byte is one key, which suits ASCII text only.
void type(std::string_view characters) {
  for (char c : characters) QTest::keyClick(keyTarget(), c);
}

void press(Key key) {
  switch (key) {
    case Key::Tab:
      QTest::keyClick(keyTarget(), Qt::Key_Tab);
      break;
    case Key::ShiftTab:
      // Qt's widgets take Tab with Shift held as a step to the previous control.
      QTest::keyClick(keyTarget(), Qt::Key_Tab, Qt::ShiftModifier);
      break;
    case Key::Enter:
      QTest::keyClick(keyTarget(), Qt::Key_Return);
      break;
    case Key::Space:
      QTest::keyClick(keyTarget(), Qt::Key_Space);
      break;
    case Key::Backspace:
      QTest::keyClick(keyTarget(), Qt::Key_Backspace);
      break;
    case Key::Home:
      QTest::keyClick(keyTarget(), Qt::Key_Home);
      break;
    case Key::End:
      QTest::keyClick(keyTarget(), Qt::Key_End);
      break;
    case Key::Right:
      QTest::keyClick(keyTarget(), Qt::Key_Right);
      break;
  }
}

void click(toolkit::TControl& control) { testing_support::clickOn(qt(&control)); }

// Qt's clicks already go to the window, where modality decides.
void clickOnScreen(toolkit::TControl& control) { testing_support::clickOn(qt(&control)); }

// Only queues the click: the press and then the release arrive when the event loop next handles
// posted events, after this function has returned. They are addressed to the widget itself, not to
// its window as in click().
void queueClick(toolkit::TControl& control) {
  QWidget* widget = qt(&control);
  QWidget* window = widget->window();
  // The same point in three coordinate systems. For an 80 by 24 control at (10, 20) in its window,
  // the local centre is (39, 11) and the point in the window (49, 31).
  const QPointF local = widget->rect().center();
  const QPointF inWindow = widget->mapTo(window, widget->rect().center());
  const QPointF global = widget->mapToGlobal(widget->rect().center());
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // A mouse event carries the buttons held after it: the left one after the press, none after
    // the release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    // The events must be on the heap, since postEvent() takes ownership and deletes them after
    // delivery.
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, inWindow, global, Qt::LeftButton, held, {}));
  }
}

void movePointerOver(toolkit::TControl& control) {
  QWidget* widget = qt(&control);
  QWidget* window = widget->window();
  // Two different points make sure that the pointer moves within the control even if it already
  // rested on its centre.
  QTest::mouseMove(window->windowHandle(), widget->mapTo(window, QPoint(2, 2)));
  QTest::mouseMove(window->windowHandle(), widget->mapTo(window, widget->rect().center()));
}

void captureMouse(toolkit::TControl& control) { qt(&control)->grabMouse(); }

bool mouseCaptured() { return QWidget::mouseGrabber() != nullptr; }

void automationClick(toolkit::TControl& button) {
  // AT-SPI's click action is the accessible interface's press action; a
  // push button animates the press and is clicked when it is released.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(qt(&button));
  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded.
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->actionInterface(), nullptr);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The press returns at once and the release comes from a timer, so the event loop has to run
  // before the click takes effect.
  QTest::qWait(300);
}

void automationSetText(toolkit::TEdit& edit, std::string_view text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(qt(&edit));
  ASSERT_NE(accessible, nullptr);
  accessible->setText(QAccessible::Value, toolkit::qt::fromUtf8(text));
  QTest::qWait(20);
}

void requestClose(toolkit::TForm& form) { qt(&form)->close(); }

void notifySettingsChange(toolkit::TForm& form) {
  QEvent notification(QEvent::LocaleChange);
  // sendEvent() delivers before it returns, so the event can live on the stack and the form has
  // handled it by the end of this function.
  QCoreApplication::sendEvent(qt(&form), &notification);
}

void later(std::function<void()> call) { QTimer::singleShot(0, laterContext.get(), std::move(call)); }

void forgetLater() { laterContext = std::make_unique<QObject>(); }

void settle() { QTest::qWait(20); }

// Looks for visible message boxes first, which finds non-modal ones too, and then for a modal
// window of whatever kind.
bool anyDialogOpen() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) return true;
  }
  return QApplication::activeModalWidget() != nullptr;
}

int displayDpi(const toolkit::TForm& form) {
  return static_cast<int>(96 * qt(const_cast<toolkit::TForm*>(&form))->devicePixelRatioF());
}

DisplaySize displaySize(const toolkit::TForm& form) {
  QWidget* window = qt(const_cast<toolkit::TForm*>(&form));
  const qreal ratio = window->devicePixelRatioF();
  return {static_cast<int>(window->width() * ratio), static_cast<int>(window->height() * ratio)};
}

DisplaySize displaySize(const toolkit::TControl& control) {
  QWidget* widget = qt(const_cast<toolkit::TControl*>(&control));
  const qreal ratio = widget->devicePixelRatioF();
  return {static_cast<int>(widget->width() * ratio), static_cast<int>(widget->height() * ratio)};
}

// The position is relative to the window even when the control sits inside another widget.
DisplayRect placeInWindow(const toolkit::TControl& control) {
  QWidget* widget = qt(const_cast<toolkit::TControl*>(&control));
  const qreal ratio = widget->devicePixelRatioF();
  const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  return {static_cast<int>(place.left() * ratio), static_cast<int>(place.top() * ratio),
          static_cast<int>(place.width() * ratio), static_cast<int>(place.height() * ratio)};
}

void resize(toolkit::TForm& form, DisplaySize size) {
  QWidget* window = qt(&form);
  const qreal ratio = window->devicePixelRatioF();
  // Both conversions cut fractions: at a ratio of 1.5 a width of 100 becomes 66 logical pixels,
  // which displaySize() reports as 99.
  window->resize(static_cast<int>(size.width / ratio), static_cast<int>(size.height / ratio));
  QTest::qWait(10);
}

// Only asks for the state. Calling winId() instead would create the native window that this is
// meant to detect.
bool hasNativeWindow(const toolkit::TForm& form) {
  QWidget* window = qt(const_cast<toolkit::TForm*>(&form));
  return window->testAttribute(Qt::WA_WState_Created) && window->windowHandle() != nullptr;
}

bool shown(const toolkit::TForm& form) { return qt(const_cast<toolkit::TForm*>(&form))->isVisible(); }

bool shownNormal(const toolkit::TForm& form) {
  QWidget* window = qt(const_cast<toolkit::TForm*>(&form));
  // Qt counts a minimized window as visible, so the state is compared too; it also rules out
  // maximized and full screen.
  return window->isVisible() && window->windowState() == Qt::WindowNoState;
}

bool insideWindow(const toolkit::TControl& control, const toolkit::TForm& form) {
  // True for a direct child of the form only, not for a control nested in another one.
  return qt(const_cast<toolkit::TControl*>(&control))->parentWidget() == qt(const_cast<toolkit::TForm*>(&form));
}

// A scroll bar shown as needed counts as present, even while the text is too short for it to
// appear.
SeenMemo seeMemo(toolkit::TMemo& memo) {
  QPlainTextEdit* widget = qt(&memo);
  return {widget->lineWrapMode() == QPlainTextEdit::WidgetWidth,
          widget->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff,
          widget->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff};
}

std::string accessibleName(const toolkit::TControl& control) {
  QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(qt(const_cast<toolkit::TControl*>(&control)));
  return seen == nullptr ? std::string() : toolkit::qt::toUtf8(seen->text(QAccessible::Name));
}

std::string accessibleDescription(const toolkit::TControl& control) {
  QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(qt(const_cast<toolkit::TControl*>(&control)));
  return seen == nullptr ? std::string() : toolkit::qt::toUtf8(seen->text(QAccessible::Description));
}

Role accessibleRole(const toolkit::TControl& control) {
  QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(qt(const_cast<toolkit::TControl*>(&control)));
  if (seen == nullptr) return Role::Other;
  switch (seen->role()) {
    case QAccessible::EditableText:
      return Role::Text;
    case QAccessible::StaticText:
      return Role::StaticText;
    case QAccessible::Button:
      return Role::PushButton;
    default:
      return Role::Other;
  }
}

// Samples the edit for the whole duration. A blinking caret sets both flags if the time covers
// both phases; a steady one sets only one.
SeenCaret watchCaret(toolkit::TEdit& edit, std::chrono::milliseconds duration) {
  QWidget* widget = qt(&edit);
  SeenCaret seen;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) {
    const QRect cursor = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QImage image = widget->grab().toImage();
    // Qt's cursor rectangle reaches past the cursor on both sides.
    const QPoint middle(cursor.left() + cursor.width() / 2, cursor.center().y());
    // Takes a dark pixel on a light field for the caret. A point outside the image counts as
    // hidden.
    if (image.valid(middle) && image.pixelColor(middle).lightness() < 128) {
      seen.shown = true;
    } else {
      seen.hidden = true;
    }
    QTest::qWait(20);
  }
  return seen;
}

std::string selectedText(toolkit::TEdit& edit) { return toolkit::qt::toUtf8(qt(&edit)->selectedText()); }

int caretPosition(toolkit::TEdit& edit) { return qt(&edit)->cursorPosition(); }

bool hasFocus(toolkit::TControl& control) { return qt(&control)->hasFocus(); }

bool anyFormVisible() { return testing_support::anyFormVisible(); }

bool formWindowExists(std::string_view className) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!toolkit::qt::isFormWindow(window)) continue;
    // A form window whose form is gone counts too: it should not be there.
    const toolkit::TForm* form = formOf(window);
    if (form == nullptr || form->published().className() == className) return true;
  }
  return false;
}

}  // namespace ui

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform on construction. A platform already
  // set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
