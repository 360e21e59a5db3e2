// SPDX-License-Identifier: MIT
// The default error report: an error that escapes a handler is shown in
// the error dialog; OK goes on with the handler abandoned where it failed,
// anything else ends the program with the error status; the errors that
// are dropped; an error while one is being reported; errors in the
// creation handler and at start-up.

#include <QEvent>
#include <QTest>

#include <memory>

#include "support/qt_dialog_answerer.h"
#include "support/qt_test_ui.h"
#include "support/test_application.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit_errors.h"

using testing_support::Answer;
using testing_support::clickOn;
using testing_support::DialogAnswerer;
using testing_support::qt;
using testing_support::raise;
using testing_support::showTestForm;
using testing_support::TestApplication;
using testing_support::TTestForm;

// Checks the toolkit's error path by making form handlers throw while a scripted answerer stands
// in for the user at the message box. The tests then compare three records: what the answerer saw,
// the form's log of handler steps, and the end status kept in endedWith instead of the process
// really ending. Most cases go through a click or a key press; a few call HandleException directly
// from a catch block. The start-up cases hand a plain function to RunProgram, so their results
// travel through variables at namespace scope.
Q_DECLARE_METATYPE(testing_support::Answer)

namespace {

// Follows the message directly, so the box for "Done." reads "Done.", an empty line, then the two
// instructions.
const QString kTail =
    QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");

// For the start-up runs, which create their own application object.
std::optional<int> startupEndedWith;
const toolkit::LayoutList kNoLayouts;
// Set once CreateForm has returned; if it is still false after RunProgram, the error left the
// start-up code before the event loop.
bool startupReachedRun = false;

// Passed to RunProgram as the start-up body. The end handler must be replaced before CreateForm
// fails, so that an end from the dialog is recorded here and the test process lives on to check
// it.
void startWithoutLayout() {
  // Makes a missing layout an error; with the flag off, CreateForm would give a bare window and
  // start-up would go on to Run.
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->SetLayoutStore(kNoLayouts);
  toolkit::Application->SetProcessEnd([](int status) { startupEndedWith = status; });
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(TTestForm::reference);
  startupReachedRun = true;
  toolkit::Application->Run();
}

}  // namespace

// QtTest runs init and cleanup around each data row as well as each plain test, so no row inherits
// an application object that an earlier row has ended.
class ToolkitErrorTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;

 private slots:
  void init() { app_ = std::make_unique<TestApplication>(); }
  // Destroys the application here because the assignment in init would build the new one while the
  // old one still existed. Resetting an already empty pointer is harmless, which the tests that
  // drop app_ themselves rely on.
  void cleanup() { app_.reset(); }

  // A point is added only to a message that has text and does not end in one already: "Wait.."
  // keeps both points, and an empty message stays empty, so that dialog starts with the line
  // breaks of kTail.
  void messageGetsOnePoint_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no point") << "Floating point overflow"
                              << "Floating point overflow.";
    QTest::newRow("point") << "Done."
                           << "Done.";
    QTest::newRow("two points kept") << "Wait.."
                                     << "Wait..";
    QTest::newRow("empty") << ""
                           << "";
  }
  void messageGetsOnePoint() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TTestForm* form = showTestForm(*app_);
    const std::string text = message.toStdString();
    form->failInClick = [text] { raise(text); };
    // The answerer has to exist before the click: handler, report and dialog all run inside
    // clickOn, and an unanswered modal dialog would not return.
    DialogAnswerer answerer({Answer::ClickOk});
    clickOn(form->buAction);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text, shown + kTail);
    QCOMPARE(answerer.seen[0].caption, QStringLiteral("toolkit_error_test"));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
  }

  // Raises a library error from the change handler instead of a click. The expected text shows
  // that "\r\n" becomes a single "\n" and that the point goes after the last line, not after each
  // one.
  void errorKindsOfTheLibraryShowTheirMessage() {
    TTestForm* form = showTestForm(*app_);
    form->failInChange = [] { throw toolkit::EReadError("line one\r\nline two"); };
    DialogAnswerer answerer({Answer::ClickOk});
    qt(form->edText)->setFocus();
    // The key goes to the native window, so Qt passes it on to the focused edit as it would real
    // typing.
    QTest::keyClick(qt(form)->windowHandle(), Qt::Key_A);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text, "line one\nline two." + kTail);
  }

  void okAbandonsTheHandlerAndTheWindowStaysUsable() {
    TTestForm* form = showTestForm(*app_);
    form->failInClick = [] { raise("boom"); };
    DialogAnswerer answerer({Answer::ClickOk});
    clickOn(form->buAction);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    // What the handler did before the failure stays; what came after did
    // not run.
    QCOMPARE(form->log.back(), std::string("click"));
    QCOMPARE(form->lbResult->Caption(), std::string("clicked"));
    QVERIFY(!app_->endedWith.has_value());

    // Second half: with the failure removed, the same button must run its handler to the end. The
    // wait is there because the dialog may have taken the activation from the form.
    form->failInClick = nullptr;
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    clickOn(form->buAction);
    QCOMPARE(form->log.back(), std::string("click done"));
    QVERIFY(!(*app_)->Terminated());
  }

  void everyOtherAnswerEndsTheProgram_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Cancel") << Answer::ClickCancel;
    QTest::newRow("Esc") << Answer::Escape;
    QTest::newRow("close button") << Answer::CloseButton;
  }
  void everyOtherAnswerEndsTheProgram() {
    QFETCH(Answer, answer);
    TTestForm* form = showTestForm(*app_);
    form->failInClick = [] { raise("boom"); };
    {
      // The answerer lives for this one click; the checks after the block expect no further
      // dialog.
      DialogAnswerer answerer({answer});
      clickOn(form->buAction);
      QCOMPARE(answerer.seen.size(), std::size_t{1});
    }
    QCOMPARE(app_->endedWith, std::optional<int>(toolkit::kErrorExitStatus));
    // No handler runs after the end, and reporting never set Terminated.
    const std::size_t logged = form->log.size();
    // Both actions would normally add to the log, one through the click handler and one through
    // the change handler, so an unchanged size covers both routes.
    qt(form->buAction)->click();
    form->edText->SetText("changed");
    QCOMPARE(form->log.size(), logged);
    QVERIFY(!(*app_)->Terminated());
  }

  void errorsAfterCancelAreDropped() {
    TTestForm* form = showTestForm(*app_);
    form->failInClick = [] { raise("first"); };
    {
      DialogAnswerer answerer({Answer::ClickCancel});
      clickOn(form->buAction);
    }
    // Clears the status left by Cancel; a second end caused by the later error would then show up
    // as a new value.
    app_->endedWith.reset();
    try {
      raise("later");
    } catch (...) {
      (*app_)->HandleException(nullptr);
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!app_->endedWith.has_value());
  }

  void errorsAfterTerminateAreDroppedWhileHandlersStillRun() {
    TTestForm* form = showTestForm(*app_);
    form->failInClick = [] { raise("after the close"); };
    (*app_)->Terminate();
    // No dialog may open: a dialog would block this call.
    qt(form->buAction)->click();
    // The entry proves that the handler ran up to its failure, so the error was raised and dropped
    // rather than the click being ignored.
    QCOMPARE(form->log.back(), std::string("click"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!app_->endedWith.has_value());
  }

  void errorsBeforeInitializeAreDropped() {
    app_.reset();
    TestApplication fresh(TestApplication::Layouts::TestForm, false);
    try {
      raise("too early");
    } catch (...) {
      fresh->HandleException(nullptr);
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!fresh->Halted());
  }

  // The first error is answered with OK, which by itself would not end the program, so the error
  // status can come only from the second one. The answerer sees a single box because the second
  // error is not shown.
  void anErrorWhileOneIsReportedEndsTheProgramAtOnce() {
    TTestForm* form = showTestForm(*app_);
    // No handler starts behind the dialog, but the loop's own work does: a
    // settings change heard while the loop's error is reported fails in
    // turn.
    app_->onSettingsChange = [] { raise("second"); };
    std::optional<int> endedWhileOpen;
    DialogAnswerer answerer({Answer::ClickOk}, [&](QMessageBox&) {
      QEvent change(QEvent::LocaleChange);
      // sendEvent is synchronous: the settings hook has thrown and been dealt with by the time the
      // next line copies the status, while the first box is still open.
      QCoreApplication::sendEvent(qt(form), &change);
      endedWhileOpen = app_->endedWith;
    });
    try {
      raise("first");
    } catch (...) {
      (*app_)->HandleException(&**app_);
    }
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(endedWhileOpen, std::optional<int>(toolkit::kErrorExitStatus));
  }

  // A grab left in place would send the user's mouse input to the memo instead of the dialog, so
  // it must be gone when the box opens and not come back afterwards.
  void mouseCaptureIsReleased() {
    TTestForm* form = showTestForm(*app_);
    form->failInClick = [form] {
      qt(form->meNotes)->grabMouse();
      raise("while holding the mouse");
    };
    // A QCOMPARE that fails in here leaves only the lambda, but the test is still marked as
    // failed.
    DialogAnswerer answerer({Answer::ClickOk}, [](QMessageBox&) { QCOMPARE(QWidget::mouseGrabber(), nullptr); });
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    qt(form->buAction)->click();
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
  }

  void errorInTheCreationHandlerIsShownBeforeAnyWindow_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK") << Answer::ClickOk;
    QTest::newRow("Cancel") << Answer::ClickCancel;
  }
  void errorInTheCreationHandlerIsShownBeforeAnyWindow() {
    QFETCH(Answer, answer);
    TTestForm::createFailure = [] { raise("in create"); };
    bool windowVisible = false;
    DialogAnswerer answerer({answer}, [&](QMessageBox&) { windowVisible = testing_support::anyFormVisible(); });
    TTestForm* form = app_->createTestForm();
    // createFailure is static and would make later forms fail too. It is cleared before the first
    // QCOMPARE because a failing check returns from the test at once.
    TTestForm::createFailure = nullptr;
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text, "in create." + kTail);
    QCOMPARE(answerer.seen[0].owner, nullptr);
    QVERIFY(!windowVisible);
    // Creation carried on as if the handler had returned.
    QCOMPARE(form->log, std::vector<std::string>{"create"});
    QCOMPARE((*app_)->MainForm(), form);

    bool shown = false;
    // Fires only when an event loop runs, so shown tells whether Run really put the window up. It
    // is read before the close, and the close lets Run return.
    QTimer::singleShot(0, qt(form), [&] {
      shown = form->Visible();
      qt(form)->close();
    });
    (*app_)->Run();
    if (answer == Answer::ClickOk) {
      QVERIFY(!app_->endedWith.has_value());
      QVERIFY(shown);
    } else {
      QCOMPARE(app_->endedWith, std::optional<int>(toolkit::kErrorExitStatus));
      QVERIFY(!form->Visible());
    }
  }

  void unhandledStartupErrorOkEndsWithTheErrorStatus_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK") << Answer::ClickOk;
    QTest::newRow("Cancel") << Answer::ClickCancel;
    QTest::newRow("Esc") << Answer::Escape;
  }
  // The three answers give the same status from RunProgram but reach it differently; the last
  // check tells the ways apart by whether the end handler was called.
  void unhandledStartupErrorOkEndsWithTheErrorStatus() {
    QFETCH(Answer, answer);
    app_.reset();
    // Both variables outlive a row, so results of the previous answer have to be wiped first.
    startupEndedWith.reset();
    startupReachedRun = false;
    // An address that is no form, used purely as a non-null marker and not dereferenced here.
    // Finding null afterwards proves that the failed CreateForm reset the reference; starting from
    // null would prove nothing.
    TTestForm::reference = reinterpret_cast<TTestForm*>(&startupEndedWith);
    DialogAnswerer answerer({answer});
    int argc = 1;
    char name[] = "toolkit_error_test";
    char* argv[] = {name, nullptr};
    const int status = toolkit::RunProgram(argc, argv, startWithoutLayout);
    QCOMPARE(status, toolkit::kErrorExitStatus);
    QVERIFY(!startupReachedRun);
    QCOMPARE(TTestForm::reference, nullptr);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Form resource TTestForm not found. For resourceless forms CreateNew "
                            "constructor must be used. See the global variable "
                            "RequireDerivedFormResource.") +
                 kTail);
    // OK ends the program as start-up fails; any other answer ended it
    // already, from the dialog.
    QCOMPARE(startupEndedWith.has_value(), answer != Answer::ClickOk);
  }
};

// The class is defined in a .cpp file, so its moc output has to be included below, after the
// class.
QTEST_MAIN(ToolkitErrorTest)
#include "toolkit_error_test.moc"
