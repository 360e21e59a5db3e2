/*
 * Shows the program's modal message and error boxes. Both public calls go through runDialog, which
 * normalizes the text, blocks in the box's own event loop until it closes, then restores the
 * active window and the focus. Only the error box offers Cancel, and its result tells the caller
 * which way the user went.
 */
#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "application.h"

namespace toolkit {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The box settles its size here; only then can it be centred.
    QMessageBox::showEvent(event);
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (where == nullptr) return;
    // The frame is included and the whole screen counts, panels too: a box of 400 by 200 on a 1920
    // by 1080 screen at the origin lands at (760, 440).
    QRect box = frameGeometry();
    box.moveCenter(where->geometry().center());
    move(box.topLeft());
  }
};

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QWidget* dialogOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (Application != nullptr && Application->MainForm() != nullptr) return Application->MainForm();
  return nullptr;
}

// Runs the dialog modal over every window of the program and gives the
// activation and the focus back where they were. True when `accept` was
// the button that closed it.
bool runDialog(QMessageBox::Icon icon, std::string_view text, bool withCancel) {
  // Events keep running while the box is open, so these widgets may be destroyed meanwhile;
  // QPointer then turns null and the restoring steps below are skipped.
  const QPointer<QWidget> wasActive = QApplication::activeWindow();
  const QPointer<QWidget> hadFocus = QApplication::focusWidget();

  QPointer<ScreenCentredBox> box = new ScreenCentredBox(dialogOwner());
  box->setWindowModality(Qt::ApplicationModal);
  box->setWindowTitle(fromUtf8(Application != nullptr ? Application->Title() : std::string()));
  box->setIcon(icon);
  box->setTextFormat(Qt::PlainText);
  box->setText(fromUtf8(NormalizeLineBreaks(text)));
  QPushButton* ok = box->addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  if (withCancel) {
    box->setEscapeButton(box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
  } else {
    box->setEscapeButton(ok);
  }
  box->exec();
  // The box goes with its owner if that is destroyed during exec(). That counts as not accepted,
  // and deleting the null pointer does nothing.
  const bool accepted = box != nullptr && box->clickedButton() == ok;
  delete box.data();

  if (wasActive != nullptr) wasActive->activateWindow();
  if (hadFocus != nullptr) hadFocus->setFocus(Qt::ActiveWindowFocusReason);
  return accepted;
}

}  // namespace

// A CR and LF side by side, in either order, make one break, while two equal characters make two:
// "a\r\nb" becomes "a\nb", and "\n\n" stays as it is. Text already normalized passes through
// unchanged.
std::string NormalizeLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != kCr && c != kLf) {
      result += c;
      continue;
    }
    result += kLf;
    const char partner = c == kCr ? kLf : kCr;
    if (i + 1 < text.size() && text[i + 1] == partner) ++i;
  }
  return result;
}

void ShowMessage(std::string_view text) { runDialog(QMessageBox::NoIcon, text, false); }

std::string ErrorDialogText(std::string_view message) {
  std::string text(message);
  text += "\r\n\r\n";
  text += "Press OK to ignore and risk data corruption.";
  text += "\r\n";
  text += "Press Cancel to kill the program.";
  return NormalizeLineBreaks(text);
}

bool ShowErrorDialog(std::string_view message) {
  return runDialog(QMessageBox::Critical, ErrorDialogText(message), true);
}

}  // namespace toolkit
