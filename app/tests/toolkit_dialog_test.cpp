// SPDX-License-Identifier: MIT
// The message dialog and the error dialog as a user meets them: caption,
// text, icon, buttons, the keys and clicks that close them, where they
// stand and whose they are, and where the focus goes afterwards.

#include <QTest>

#include <memory>

#include "support/qt_dialog_answerer.h"
#include "support/qt_test_ui.h"
#include "support/test_application.h"
#include "toolkit/dialogs.h"

using testing_support::Answer;
using testing_support::DialogAnswerer;
using testing_support::qt;
using testing_support::TestApplication;
using testing_support::TTestForm;

// The cases open real modal dialogs and let a timer answer them. A DialogAnswerer is built with a
// list of answers, then the toolkit call blocks in the dialog's own event loop while the answerer
// finds the active box, records it and closes it. What was recorded is checked once the call has
// returned. Answer is declared a metatype so that it can be a column in the data-driven cases.
Q_DECLARE_METATYPE(testing_support::Answer)

class ToolkitDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;

 private slots:
  void init() { app_ = std::make_unique<TestApplication>(); }
  // Runs after each data row too, and also when a check failed, so no row inherits windows from
  // the one before.
  void cleanup() { app_.reset(); }

  // CR LF and LF CR count as one break, while the same character twice counts as two. Pairs are
  // taken from the left: in "a\n\r\nb" the LF CR makes one break and the remaining LF a second,
  // giving "a\n\nb".
  void lineBreaksAreNormalised_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("normalised");
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\nb");
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\nb");
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\nb");
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\n\nb");
    QTest::newRow("LF LF") << QByteArray("a\n\nb") << QByteArray("a\n\nb");
    QTest::newRow("CR LF CR LF") << QByteArray("a\r\n\r\nb") << QByteArray("a\n\nb");
    QTest::newRow("LF CR LF") << QByteArray("a\n\r\nb") << QByteArray("a\n\nb");
    QTest::newRow("trailing CR") << QByteArray("a\r") << QByteArray("a\n");
    QTest::newRow("none") << QByteArray("plain") << QByteArray("plain");
  }
  void lineBreaksAreNormalised() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, normalised);
    // Must exist before ShowMessage, which doesn't return until something closes the dialog.
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage(text.toStdString());
    // A failed QCOMPARE leaves the function, so seen[0] is not read from an empty vector.
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text, QString::fromUtf8(normalised));
  }

  void messageDialogAsShown() {
    DialogAnswerer answerer({Answer::ClickOk});
    // The literal is split because a hex escape takes in as many hex digits as follow: joined, the
    // "e" would become part of \x9f.
    toolkit::ShowMessage(
        "Gr\xc3\xbc\xc3\x9f"
        "e <b>1</b>");
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    const testing_support::SeenDialog& seen = answerer.seen[0];
    QCOMPARE(seen.caption, QStringLiteral("toolkit_dialog_test"));
    // UTF-8 in, shown as plain text.
    QCOMPARE(seen.text, QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                          "e <b>1</b>"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("&OK")});
    QCOMPARE(seen.defaultButton, QStringLiteral("&OK"));
    // The distance is summed over both axes: one pixel off in each still passes, two in one and
    // one in the other does not.
    QVERIFY((seen.centre - seen.screenCentre).manhattanLength() <= 2);
  }

  void emptyMessageShowsOnlyCaptionAndButton() {
    DialogAnswerer answerer({Answer::Enter});
    toolkit::ShowMessage("");
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    // QString compares null and empty as equal, so either passes.
    QCOMPARE(answerer.seen[0].text, QString());
    QCOMPARE(answerer.seen[0].buttons.size(), 1);
  }

  // There is no row for ClickCancel, since this dialog has just the OK button.
  void everyWayOfClosingTheMessageDialogReturns_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK clicked") << Answer::ClickOk;
    QTest::newRow("Enter") << Answer::Enter;
    QTest::newRow("Esc") << Answer::Escape;
    QTest::newRow("close button") << Answer::CloseButton;
  }
  void everyWayOfClosingTheMessageDialogReturns() {
    QFETCH(Answer, answer);
    DialogAnswerer answerer({answer});
    toolkit::ShowMessage("close me");
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void errorDialogAsShown_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    const QString tail =
        QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
    QTest::newRow("one line") << QByteArray("Disk full.") << "Disk full." + tail;
    QTest::newRow("line breaks inside") << QByteArray("a\r\nb\rc") << "a\nb\nc" + tail;
    // With no message the text still begins with the two line breaks of the tail.
    QTest::newRow("empty") << QByteArray() << tail;
  }
  void errorDialogAsShown() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    DialogAnswerer answerer({Answer::ClickOk});
    QVERIFY(toolkit::ShowErrorDialog(message.toStdString()));
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    const testing_support::SeenDialog& seen = answerer.seen[0];
    QCOMPARE(seen.caption, QStringLiteral("toolkit_dialog_test"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // Two lookups and the count fix the set of buttons without depending on their order.
    QVERIFY(seen.buttons.contains(QStringLiteral("&OK")));
    QVERIFY(seen.buttons.contains(QStringLiteral("Cancel")));
    QCOMPARE(seen.buttons.size(), 2);
    QCOMPARE(seen.defaultButton, QStringLiteral("&OK"));
    QVERIFY((seen.centre - seen.screenCentre).manhattanLength() <= 2);
  }

  // Enter goes to the default button, OK, and so gives true; Esc and the close button count as
  // Cancel.
  void errorDialogAnswers_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK clicked") << Answer::ClickOk << true;
    QTest::newRow("Enter") << Answer::Enter << true;
    QTest::newRow("Cancel clicked") << Answer::ClickCancel << false;
    QTest::newRow("Esc") << Answer::Escape << false;
    QTest::newRow("close button") << Answer::CloseButton << false;
  }
  void errorDialogAnswers() {
    QFETCH(Answer, answer);
    QFETCH(bool, ok);
    DialogAnswerer answerer({answer});
    QCOMPARE(toolkit::ShowErrorDialog("m"), ok);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
  }

  // The three stages build on each other and must keep this order: no window, then a main window
  // created but not shown, then two windows with the second active.
  void ownerIsTheActiveWindowElseTheMainWindowElseNone() {
    {
      // No window yet: the dialog stands alone.
      DialogAnswerer answerer({Answer::ClickOk});
      toolkit::ShowMessage("alone");
      QCOMPARE(answerer.seen.at(0).owner, nullptr);
    }
    TTestForm* form = app_->createTestForm();
    {
      // A main window that is not active owns it.
      DialogAnswerer answerer({Answer::ClickOk});
      toolkit::ShowMessage("main");
      QCOMPARE(answerer.seen.at(0).owner, qt(form));
    }
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    // The first window still exists here, so the owner shows that the active window is preferred
    // to the main one.
    TTestForm* second = testing_support::showTestForm(*app_);
    {
      DialogAnswerer answerer({Answer::ClickOk});
      toolkit::ShowMessage("active");
      QCOMPARE(answerer.seen.at(0).owner, qt(second));
    }
  }

  void messageFromTheCreationHandlerStandsAloneBeforeTheWindow() {
    // The hook is used here to open a dialog, not to fail, so FormCreate carries on once it is
    // closed.
    TTestForm::createFailure = [] { toolkit::ShowMessage("from FormCreate"); };
    bool windowVisible = false;
    // Visibility is sampled while the dialog is open, the moment the case is about.
    DialogAnswerer answerer({Answer::Escape}, [&](QMessageBox&) { windowVisible = testing_support::anyFormVisible(); });
    TTestForm* form = app_->createTestForm();
    // The hook is static and outlives this case; left set, it would open a dialog in later ones.
    // It is cleared before the first check, since a failing check returns early.
    TTestForm::createFailure = nullptr;
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].owner, nullptr);
    QVERIFY(!windowVisible);
    // Logged after the hook returns, so the handler ran to its end.
    QCOMPARE(form->log.back(), std::string("create done"));
    QVERIFY(!form->Visible());
  }

  void dialogIsModalOverEveryWindowAndFocusComesBack() {
    TTestForm* form = testing_support::showTestForm(*app_);
    // A real click gives the button the focus and opens the dialog.
    form->failInClick = [] { toolkit::ShowMessage("from the button"); };
    // The callback runs before the answer is given. A click that got through would log "click"
    // again, and a typed key would log a change.
    DialogAnswerer answerer({Answer::Escape}, [form](QMessageBox&) {
      // While the dialog is open, input to the window goes nowhere.
      const std::size_t clicksBefore = form->log.size();
      testing_support::clickOn(form->buAction);
      testing_support::typeInto(form, "x");
      QCOMPARE(form->log.size(), clicksBefore);
      QCOMPARE(form->edText->Text(), std::string("initial"));
    });
    testing_support::clickOn(form->buAction);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    // Activation comes back asynchronously after the dialog closes, so focus is checked after
    // waiting.
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    QCOMPARE(QApplication::activeWindow(), qt(form));
    QCOMPARE(QApplication::focusWidget(), qt(form->buAction));
    QCOMPARE(form->log.back(), std::string("click done"));
  }

  void focusGivenBackToTheEditKeepsItsCaret() {
    TTestForm* form = testing_support::showTestForm(*app_);
    QLineEdit* edit = qt(form->edText);
    // Focus by Tab selects the whole text; the End key then drops the selection and puts the caret
    // last. A second entry by Tab would select everything again, which the checks below would
    // notice.
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(qt(form)->windowHandle(), Qt::Key_End);
    form->failInChange = [] { toolkit::ShowMessage("from the edit"); };
    {
      DialogAnswerer answerer({Answer::ClickOk});
      testing_support::typeInto(form, "x");
      QCOMPARE(answerer.seen.size(), std::size_t{1});
    }
    // The Backspace below changes the text too and would open another dialog, with no answerer
    // left to close it.
    form->failInChange = nullptr;
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    QCOMPARE(QApplication::focusWidget(), edit);
    // Not entered anew: nothing is selected, and Backspace takes one
    // character.
    QVERIFY(edit->selectedText().isEmpty());
    QTest::keyClick(qt(form)->windowHandle(), Qt::Key_Backspace);
    // "initial" became "initialx" and loses just the "x"; with everything selected, Backspace
    // would have left an empty edit.
    QCOMPARE(QString::fromStdString(form->edText->Text()), QStringLiteral("initial"));
  }
};

// Creates the QApplication that the dialogs and each TestApplication need.
QTEST_MAIN(ToolkitDialogTest)
#include "toolkit_dialog_test.moc"
