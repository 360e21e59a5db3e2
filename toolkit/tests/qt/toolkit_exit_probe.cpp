// SPDX-License-Identifier: MIT
// A small program of the toolkit that ends itself in the way its argument
// names, answering its own dialogs as a user would, so that a test can see
// the real end of the process: its status and the windows destroyed, the
// last created first, before it exits.
//   close         the main window's close request
//   cancel        an error in a click handler, answered with Cancel
//   escape        the same, answered with Esc
//   nested        an error while the error dialog is open: a settings change
//                 whose action fails, heard again while its error is shown
//   startup-ok    no stored layout, answered with OK
//   startup-cancel  the same, answered with Cancel

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/qt_test_ui.h"
#include "support/test_form.h"
#include "toolkit/application.h"
#include "toolkit/stored_layout.h"

namespace {

std::string mode;
const toolkit::StoredLayout kLayout = testing_support::testFormLayout();
toolkit::LayoutList layouts;
const toolkit::LayoutList noLayouts;
testing_support::TTestForm* second = nullptr;

void report(const std::string& name) { std::printf("destroyed %s\n", name.c_str()); }

// Answers the next dialog with `key` once it is open.
void answerWith(Qt::Key key, const std::function<void(QMessageBox&)>& first = {}) {
  QTimer::singleShot(20, [key, first] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      answerWith(key, first);
      return;
    }
    if (first) first(*box);
    QTest::keyClick(box, key);
  });
}

void entry() {
  toolkit::RequireDerivedFormResource = true;
  layouts.add(kLayout);
  const bool startup = mode.rfind("startup", 0) == 0;
  toolkit::TestSeam::setLayoutStore(*toolkit::Application, startup ? noLayouts : layouts);
  toolkit::Application->Initialize();
  if (startup) answerWith(mode == "startup-ok" ? Qt::Key_Return : Qt::Key_Escape);
  toolkit::Application->CreateForm(testing_support::TTestForm::reference);
  testing_support::TTestForm* first = testing_support::TTestForm::reference;
  first->SetName("first");
  first->onDestroy = report;
  toolkit::Application->CreateForm(second);
  second->SetName("second");
  second->onDestroy = report;

  if (mode == "close") {
    QTimer::singleShot(0, testing_support::qt(first), [first] { testing_support::qt(first)->close(); });
  } else {
    first->failInClick = [] { testing_support::raise("probe"); };
    first->failInChange = [] { testing_support::raise("while reporting"); };
    if (mode == "nested") {
      // No handler starts behind a dialog; the loop's own work does.
      toolkit::TestSeam::setSettingsChangeAction(*toolkit::Application, [] { testing_support::raise("settings"); });
      const auto notify = [first] {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(testing_support::qt(first), &change);
      };
      answerWith(Qt::Key_Return, [notify](QMessageBox&) { notify(); });
      QTimer::singleShot(0, testing_support::qt(first), notify);
    } else {
      answerWith(mode == "cancel" ? Qt::Key_Return : Qt::Key_Escape, [](QMessageBox& box) {
        // Cancel: move the focus to it first, so Enter presses it.
        for (QAbstractButton* button : box.buttons()) {
          if (button->text() == "Cancel") button->setFocus();
        }
      });
    }
    if (mode != "nested") {
      QTimer::singleShot(0, testing_support::qt(first), [first] { testing_support::qt(first->buAction)->click(); });
    }
  }
  toolkit::Application->Run();
  std::printf("run returned\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1) mode = argv[1];
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  return toolkit::RunProgram(argc, argv, entry);
}
