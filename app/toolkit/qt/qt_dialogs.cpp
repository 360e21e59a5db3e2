/*
 * Shows a modal message box centred on its screen, waits for the answer and then gives activation
 * and keyboard focus back to the widgets that had them. An error offers OK and Cancel; other
 * requests offer OK alone and count as accepted however they are closed.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "qt_text.h"

namespace toolkit::qt {

namespace {

class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The box settles its size here; only then can it be centred.
    QMessageBox::showEvent(event);
    // The primary screen stands in when the box has none; with no screen at all it stays where Qt
    // put it.
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (where == nullptr) return;
    QRect box = frameGeometry();
    box.moveCenter(where->geometry().center());
    move(box.topLeft());
  }
};

}  // namespace

bool RunDialog(const DialogRequest& request, QWidget* mainWindow) {
  const QPointer<QWidget> wasActive = QApplication::activeWindow();
  const QPointer<QWidget> hadFocus = QApplication::focusWidget();
  QWidget* owner = wasActive != nullptr ? wasActive.data() : mainWindow;
  const bool error = request.kind == DialogKind::Error;

  // The owner deletes its children, so the box can vanish while exec() runs; the QPointer then
  // reads null, an error counts as not accepted, and the delete below does nothing.
  QPointer<ScreenCentredBox> box = new ScreenCentredBox(owner);
  box->setWindowModality(Qt::ApplicationModal);
  box->setWindowTitle(fromUtf8(request.caption));
  box->setIcon(error ? QMessageBox::Critical : QMessageBox::NoIcon);
  box->setTextFormat(Qt::PlainText);
  box->setText(fromUtf8(request.text));
  QPushButton* ok = box->addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  if (error) {
    box->setEscapeButton(box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
  } else {
    box->setEscapeButton(ok);
  }
  box->exec();
  const bool accepted = !error || (box != nullptr && box->clickedButton() == ok);
  delete box.data();

  if (wasActive != nullptr) wasActive->activateWindow();
  if (hadFocus != nullptr) hadFocus->setFocus(Qt::ActiveWindowFocusReason);
  return accepted;
}

}  // namespace toolkit::qt
