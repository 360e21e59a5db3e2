// SPDX-License-Identifier: MIT
#include "qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <cstdlib>

#include "qt_text.h"

namespace toolkit::qt {

namespace {

// Centres the dialog on the screen with its frame, as the window manager
// draws it. Until the window manager has framed the dialog only the frame of
// the window it stands over is known, drawn by the same window manager, so
// it is placed by that; once its own frame is known (at the latest when the
// window manager activates it), that frame settles the place.
class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The box settles its size here; only then can it be centred.
    QMessageBox::showEvent(event);
    corrections_ = kCorrections;
    placedWith_ = ownFrameMargins();
    if (placedWith_.isNull()) placedWith_ = ownerFrameMargins();
    centre(placedWith_);
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        settle();
        break;
      default:
        break;
    }
    return handled;
  }

 private:
  // Enough for the first framing and one more by a window manager that
  // frames twice; never an endless chase after one that places the dialog
  // itself.
  static constexpr int kCorrections = 2;

  QMargins ownFrameMargins() const {
    const QWindow* handle = windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
  }

  QMargins ownerFrameMargins() const {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr || owner->windowHandle() == nullptr) return {};
    return owner->windowHandle()->frameMargins();
  }

  QRect screenArea() const {
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return where != nullptr ? where->geometry() : QRect();
  }

  // Where the client area stands when the frame around it is centred.
  QPoint centredClientTopLeft(const QMargins& frame) const {
    const QRect area = screenArea();
    const QSize outer = size().grownBy(frame);
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2 + frame.left(),
                                   (area.height() - outer.height()) / 2 + frame.top());
  }

  // Placed by its client area, which window managers keep where it is put,
  // so that nothing depends on what Qt already knows of the frame.
  void centre(const QMargins& frame) {
    if (screenArea().isNull()) return;
    setGeometry(QRect(centredClientTopLeft(frame), size()));
  }

  // Once the dialog's own frame is known: centre it again if that frame
  // differs from the one it was placed by, or it does not stand there.
  void settle() {
    if (!isVisible() || corrections_ <= 0 || screenArea().isNull()) return;
    // The box has a fixed size; any other size is a late report of the
    // window from before it took that size, and the frame the toolkit works
    // out against it is as wrong. Acting on it would spend the corrections.
    if (size() != size().expandedTo(minimumSize()).boundedTo(maximumSize())) return;
    const QMargins frame = ownFrameMargins();
    if (frame.isNull()) return;
    const QPoint off = geometry().topLeft() - centredClientTopLeft(frame);
    if (frame == placedWith_ && std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1) return;
    --corrections_;
    placedWith_ = frame;
    centre(frame);
  }

  int corrections_ = 0;
  QMargins placedWith_;
};

}  // namespace

bool RunDialog(const DialogRequest& request, QWidget* mainWindow) {
  const QPointer<QWidget> wasActive = QApplication::activeWindow();
  const QPointer<QWidget> hadFocus = QApplication::focusWidget();
  QWidget* owner = wasActive != nullptr ? wasActive.data() : mainWindow;
  const bool error = request.kind == DialogKind::Error;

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
