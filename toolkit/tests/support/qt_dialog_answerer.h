// SPDX-License-Identifier: MIT
#pragma once

// Answering the toolkit's dialogs on Qt as a user would: what a user sees
// of a message box, and the ways a user closes one.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "support/dialog_answer.h"

namespace testing_support {

// What a user sees of a message box.
struct SeenDialog {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  QWidget* owner = nullptr;
  QPoint centre;
  QPoint screenCentre;
};

inline SeenDialog describe(QMessageBox& box) {
  SeenDialog seen;
  seen.caption = box.windowTitle();
  seen.text = box.text();
  seen.icon = box.icon();
  for (QAbstractButton* button : box.buttons()) seen.buttons << button->text();
  if (box.defaultButton() != nullptr) seen.defaultButton = box.defaultButton()->text();
  seen.owner = box.parentWidget();
  seen.centre = box.frameGeometry().center();
  seen.screenCentre = box.screen()->geometry().center();
  return seen;
}

inline QAbstractButton* buttonCaptioned(QMessageBox& box, const QString& caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

inline void give(QMessageBox& box, Answer answer) {
  switch (answer) {
    case Answer::ClickOk:
      QTest::mouseClick(buttonCaptioned(box, QStringLiteral("&OK")), Qt::LeftButton);
      break;
    case Answer::ClickCancel:
      QTest::mouseClick(buttonCaptioned(box, QStringLiteral("Cancel")), Qt::LeftButton);
      break;
    case Answer::Enter:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case Answer::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case Answer::CloseButton:
      // What the window manager's close request turns into.
      box.close();
      break;
  }
}

// Answers the dialogs that open from now on, one after the other: each is
// described into `seen` and closed with the next of `answers`. Start it
// before the action that opens the first dialog.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<Answer> answers, std::function<void(QMessageBox&)> whileOpen = {})
      : answers_(std::move(answers)), whileOpen_(std::move(whileOpen)) {
    schedule();
  }
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;
  ~DialogAnswerer() = default;

  std::vector<SeenDialog> seen;

 private:
  void schedule() {
    if (next_ >= answers_.size()) return;
    // Timers die with the answerer, so one that outlives its dialogs
    // stops looking.
    QTimer::singleShot(10, &context_, [this] { poll(); });
  }

  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      schedule();
      return;
    }
    seen.push_back(describe(*box));
    if (whileOpen_) whileOpen_(*box);
    const Answer answer = answers_[next_++];
    give(*box, answer);
    schedule();
  }

  std::vector<Answer> answers_;
  std::function<void(QMessageBox&)> whileOpen_;
  std::size_t next_ = 0;
  QObject context_;
};

}  // namespace testing_support
