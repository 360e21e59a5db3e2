// SPDX-License-Identifier: MIT
// The main window as a user meets it: started the way the program starts
// it, driven with real keys and clicks, its dialogs answered, its controls
// found the way a screen reader finds them.

#include <QAccessible>
#include <QTest>

#include <memory>
#include <optional>

#include "fake_regional_settings.h"
#include "forexsrs/numtext.h"
#include "kmw417u1.h"
#include "support/qt_dialog_answerer.h"
#include "support/qt_test_ui.h"
#include "support/test_application.h"
#include "toolkit/toolkit_errors.h"

using testing_support::Answer;
using testing_support::clickOn;
using testing_support::DialogAnswerer;
using testing_support::qt;
using testing_support::TestApplication;

namespace {

// Follows the error's own message in the error dialog. The overflow test compares the whole text,
// so the blank line and both sentences must match exactly.
const QString kErrorTail =
    QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");

// The control whose accessible name is `name`, searched among the window's
// accessible children.
QWidget* controlNamed(toolkit::TForm* form, const QString& name, QAccessible::Role role) {
  // Looks at the direct accessible children and takes the first that matches both role and name.
  // Without a match the result is null, as it is when the matching child is no widget.
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qt(form));
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (child != nullptr && child->role() == role && child->text(QAccessible::Name) == name) {
      return qobject_cast<QWidget*>(child->object());
    }
  }
  return nullptr;
}

// Reads the label as a screen reader does. Its accessible name follows its caption, so the
// conversion tests can check the result through it.
QString labelSeen() {
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(qt(KMW417f1->Label1));
  return label->text(QAccessible::Name);
}

// The keys go to the window, which passes them to the control with the focus. A test that means
// another control must move the focus first, as the memo test does with a click.
void typeKeys(const QString& keys) { testing_support::typeInto(KMW417f1, keys); }

int visibleMessageBoxes() {
  int count = 0;
  // The list of top-level widgets also holds hidden ones, so a box that exists but is not on
  // screen must be left out of the count.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) ++count;
  }
  return count;
}

}  // namespace

// Each test gets a new application object from init() and reaches the window through the global
// KMW417f1. Most tests pass their checks to withRunningProgram(), which runs them inside the
// program's own event loop; the layout tests stop after CreateForm.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;

  // Starts the program as its entry does and runs `body` once the main
  // window is shown and active; the window is then closed as by its close
  // button, which ends the loop.
  template <class Body>
  void withRunningProgram(Body body) {
    (*app_)->CreateForm(KMW417f1);
    // Tells whether the body was reached. It is set before the body runs, so a check that fails
    // inside the body is not reported a second time here.
    bool ran = false;
    // The zero timer fires once Run() below is handling events, so the body sees a live loop.
    // Capturing by reference works because Run() returns before these locals go away.
    QTimer::singleShot(0, qt(KMW417f1), [&] {
      // QVERIFY and QCOMPARE leave the lambda by a plain return when they fail. Closing in a
      // destructor covers that path too; otherwise Run() would wait for a window that nobody
      // closes.
      struct CloseAtEnd {
        ~CloseAtEnd() { qt(KMW417f1)->close(); }
      } closeAtEnd;
      QVERIFY(QTest::qWaitForWindowActive(qt(KMW417f1)));
      ran = true;
      body();
    });
    (*app_)->Run();
    QVERIFY(ran);
  }

 private slots:
  // Qt Test calls init() and cleanup() around each test function and each data row, so every row
  // starts with default separators and a new application object.
  void init() {
    forexsrs::DefaultFormatSettings = forexsrs::TFormatSettings{};
    app_ = std::make_unique<TestApplication>(TestApplication::Layouts::Program);
  }
  void cleanup() {
    // The application goes first, while the settings its test used are still in place; the global
    // settings return to their defaults after that.
    app_.reset();
    forexsrs::DefaultFormatSettings = forexsrs::TFormatSettings{};
  }

  void startUpState() {
    withRunningProgram([] {
      QCOMPARE(qt(KMW417f1)->windowTitle(), QStringLiteral("KMW417, Units. Vers:16 May 16"));
      QCOMPARE(qt(KMW417f1)->geometry(), QRect(13, 128, 352, 188));
      QVERIFY(!qt(KMW417f1)->windowIcon().isNull());
      QCOMPARE(QApplication::focusWidget(), qt(KMW417f1->Edit1));
      // The typing tests build on this selection: the first key replaces "Edit1", so typing "1"
      // leaves "1" and not "Edit11".
      QCOMPARE(qt(KMW417f1->Edit1)->selectedText(), QStringLiteral("Edit1"));
      QCOMPARE(labelSeen(), QStringLiteral("Label1"));
      QCOMPARE(KMW417f1->meErrCodes->Text(), std::string("meErrCodes"));
      QCOMPARE(QApplication::activeModalWidget(), nullptr);
      QCOMPARE(visibleMessageBoxes(), 0);
    });
    // Closing the window ended the loop; only that gives status 0.
    QVERIFY((*app_)->Terminated());
    QCOMPARE(toolkit::TestSeam::exitStatus(**app_), 0);
    // An ordinary close leaves this empty, in contrast to Cancel in the error dialog, which
    // records a status here.
    QVERIFY(!app_->endedWith.has_value());
  }

  // What a screen reader is told of each control: the edit and the memo by
  // name, the label by its caption and a description, the buttons by their
  // captions, the window by its caption.
  void accessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // An empty control name stands for the window itself; accessibleNames() then skips the search
    // by name.
    QTest::newRow("window") << QString() << static_cast<int>(QAccessible::Window) << "KMW417, Units. Vers:16 May 16"
                            << QString();
    QTest::newRow("Edit1") << "Edit1" << static_cast<int>(QAccessible::EditableText) << "Amount" << QString();
    QTest::newRow("Label1") << "Label1" << static_cast<int>(QAccessible::StaticText) << "Label1"
                            << "Amount in US dollars";
    QTest::newRow("meErrCodes") << "meErrCodes" << static_cast<int>(QAccessible::EditableText) << "Error codes"
                                << QString();
    QTest::newRow("buReportSubUnitVersion")
        << "buReportSubUnitVersion" << static_cast<int>(QAccessible::Button) << "SubUnit Version" << QString();
    QTest::newRow("buListCodeDoc") << "buListCodeDoc" << static_cast<int>(QAccessible::Button) << "List Err Codes"
                                   << QString();
    QTest::newRow("buTwoStrings") << "buTwoStrings" << static_cast<int>(QAccessible::Button) << "Demo Two Strings"
                                  << QString();
  }
  void accessibleNames() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    withRunningProgram([&] {
      toolkit::TControl* found = control.isEmpty() ? nullptr : KMW417f1->FindControl(control.toStdString());
      // A name that FindControl does not know ends as null here, so the row fails at the next
      // check instead of dereferencing a null pointer.
      QObject* object = control.isEmpty() ? qt(KMW417f1) : found != nullptr ? qt(found) : nullptr;
      QVERIFY(object != nullptr);
      QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(object);
      QVERIFY(seen != nullptr);
      QCOMPARE(static_cast<int>(seen->role()), role);
      QCOMPARE(seen->text(QAccessible::Name), name);
      QCOMPARE(seen->text(QAccessible::Description), description);
    });
  }

  void storedLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tabOrder");
    QTest::newRow("Edit1") << "Edit1" << QRect(24, 8, 80, 0) << "Edit1" << 0;
    QTest::newRow("buReportSubUnitVersion")
        << "buReportSubUnitVersion" << QRect(216, 8, 118, 25) << "SubUnit Version" << 1;
    QTest::newRow("meErrCodes") << "meErrCodes" << QRect(32, 112, 208, 64) << "meErrCodes" << 2;
    QTest::newRow("buListCodeDoc") << "buListCodeDoc" << QRect(216, 40, 118, 25) << "List Err Codes" << 3;
    QTest::newRow("buTwoStrings") << "buTwoStrings" << QRect(216, 72, 118, 25) << "Demo Two Strings" << 4;
    // A tab order of -1 stands for a control that has none, matching the value_or(-1) in
    // storedLayout().
    QTest::newRow("Label1") << "Label1" << QRect(32, 40, 0, 0) << "Label1" << -1;
  }
  void storedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, tabOrder);
    (*app_)->CreateForm(KMW417f1);
    toolkit::TControl* control = KMW417f1->FindControl(name.toStdString());
    QVERIFY(control != nullptr);
    QWidget* widget = qt(control);
    QCOMPARE(widget->parentWidget(), qt(KMW417f1));
    QCOMPARE(widget->pos(), geometry.topLeft());
    // Zero stands for a size that follows the font or the caption.
    if (geometry.width() > 0) QCOMPARE(widget->width(), geometry.width());
    if (geometry.height() > 0) QCOMPARE(widget->height(), geometry.height());
    // isEmpty() is true when either side is zero, so this covers Edit1 (80 by 0) as well as Label1
    // (0 by 0). Both must be as high as their size hint.
    if (geometry.size().isEmpty()) QCOMPARE(widget->height(), widget->sizeHint().height());
    QString shown;
    // Each cast gives null for the other kinds of widget, so one of the four fills in the text. A
    // kind not listed leaves it empty, which fails against the rows' non-empty texts.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) shown = button->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) shown = memo->toPlainText();
    QCOMPARE(shown, text);
    QCOMPARE(control->TabOrder.value_or(-1), tabOrder);
    // Only the label stores ParentColor, and stores it off.
    QCOMPARE(control->ParentColor, name != "Label1");
  }

  void typingConvertsAtOnce() {
    withRunningProgram([] {
      typeKeys("1");
      QCOMPARE(qt(KMW417f1->Edit1)->text(), QStringLiteral("1"));
      QCOMPARE(labelSeen(), QStringLiteral("1.5015015015015"));
      typeKeys("2.5");
      // The edit now holds "12.5", as the second call types on after the "1". At 1.5015015 for
      // each unit, 12.5 gives 18.7687687687688, rounded to 15 significant digits.
      QCOMPARE(labelSeen(), QStringLiteral("18.7687687687688"));
      // The label fits its caption on one line from its corner on.
      QCOMPARE(qt(KMW417f1->Label1)->pos(), QPoint(32, 40));
      QCOMPARE(qt(KMW417f1->Label1)->size(), qt(KMW417f1->Label1)->sizeHint());
      QVERIFY(!qt(KMW417f1->Label1)->wordWrap());
    });
  }

  void textThatIsNoNumberCannotConvert() {
    withRunningProgram([] {
      // The caret after "Edit1", then "2".
      QTest::keyClick(qt(KMW417f1)->windowHandle(), Qt::Key_End);
      typeKeys("2");
      QCOMPARE(qt(KMW417f1->Edit1)->text(), QStringLiteral("Edit12"));
      QCOMPARE(labelSeen(), QStringLiteral("Cannot convert"));
      typeKeys("");
      // Selecting everything makes the "7" replace "Edit12", so the text is a number again and the
      // label recovers from the failed conversion.
      QTest::keyClick(qt(KMW417f1)->windowHandle(), Qt::Key_A, Qt::ControlModifier);
      typeKeys("7");
      QCOMPARE(labelSeen(), QStringLiteral("10.5105105105105"));
      // Removing the single character leaves an empty edit, which counts as text that is no number
      // and not as zero.
      QTest::keyClick(qt(KMW417f1)->windowHandle(), Qt::Key_Backspace);
      QCOMPARE(qt(KMW417f1->Edit1)->text(), QString());
      QCOMPARE(labelSeen(), QStringLiteral("Cannot convert"));
    });
  }

  void listErrCodesReplacesTheMemo() {
    withRunningProgram([] {
      // The click moves the focus from the edit to the memo, so the typed text lands among the
      // lines that the list must replace.
      clickOn(KMW417f1->meErrCodes);
      typeKeys("typed");
      QWidget* list = controlNamed(KMW417f1, QStringLiteral("List Err Codes"), QAccessible::Button);
      QVERIFY(list != nullptr);
      clickOn(list);
      // The second click shows that the list replaces and does not append: two lines remain, where
      // appending would leave more.
      clickOn(list);
      QCOMPARE(KMW417f1->meErrCodes->Lines().Count(), 2);
      QCOMPARE(KMW417f1->meErrCodes->Text(), std::string("Code 0: NoErr\nCode 1: Exch rate=zero not allowed."));
    });
  }

  void demoTwoStringsShowsTwoDialogsInTurn() {
    withRunningProgram([] {
      std::vector<int> openAtOnce;
      // The answerer must be waiting before the click, because the click does not return until
      // both dialogs are closed. That is also why the checks can follow it directly.
      DialogAnswerer answerer({Answer::ClickOk, Answer::Escape},
                              [&](QMessageBox&) { openAtOnce.push_back(visibleMessageBoxes()); });
      clickOn(controlNamed(KMW417f1, QStringLiteral("Demo Two Strings"), QAccessible::Button));
      QCOMPARE(answerer.seen.size(), std::size_t{2});
      QCOMPARE(answerer.seen[0].text, QStringLiteral("Value returned in sDollars: 100"));
      QCOMPARE(answerer.seen[1].text, QStringLiteral("Value returned in sEuros: 85"));
      // Counted while each dialog was open. Two boxes on screen together would have put a 2 in the
      // list.
      QCOMPARE(openAtOnce, (std::vector<int>{1, 1}));
      QCOMPARE(answerer.seen[0].caption, QStringLiteral("main_window_test"));
      QCOMPARE(answerer.seen[0].owner, qt(KMW417f1));
    });
  }

  void subUnitVersionShowsOneDialog() {
    withRunningProgram([] {
      // One answer more than expected, and a wait after the click, so that a second dialog would
      // be answered and counted instead of going unnoticed.
      DialogAnswerer answerer({Answer::Enter, Answer::Enter});
      clickOn(controlNamed(KMW417f1, QStringLiteral("SubUnit Version"), QAccessible::Button));
      QTest::qWait(100);
      QCOMPARE(answerer.seen.size(), std::size_t{1});
      QCOMPARE(answerer.seen[0].text, QStringLiteral("Version of ForExSRs unit used in this is: 16 May 16"));
      QCOMPARE(answerer.seen[0].icon, QMessageBox::NoIcon);
      // The focus is back on the button that opened it.
      QCOMPARE(QApplication::focusWidget(), qt(KMW417f1->buReportSubUnitVersion));
    });
  }

  void overflowIsReportedAndTheWindowStaysUsable() {
    withRunningProgram([] {
      typeKeys("1.5e30");
      const QString before = labelSeen();
      DialogAnswerer answerer({Answer::ClickOk});
      // The text becomes "1.5e308", which a double can still hold, but the conversion gives about
      // 2.25e308, above the largest double of about 1.8e308.
      typeKeys("8");
      QCOMPARE(answerer.seen.size(), std::size_t{1});
      QCOMPARE(answerer.seen[0].text, "Floating point overflow." + kErrorTail);
      QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
      // The label keeps what it showed before the failed change.
      QCOMPARE(labelSeen(), before);
      // The window becomes active again some time after the dialog closes, so wait for that before
      // asking where the focus is.
      QVERIFY(QTest::qWaitForWindowActive(qt(KMW417f1)));
      QCOMPARE(QApplication::focusWidget(), qt(KMW417f1->Edit1));
      // The focus came back to the edit that had it, which selects
      // nothing: Backspace takes the last character, and the amount
      // converts again.
      QVERIFY(qt(KMW417f1->Edit1)->selectedText().isEmpty());
      QTest::keyClick(qt(KMW417f1)->windowHandle(), Qt::Key_Backspace);
      QCOMPARE(qt(KMW417f1->Edit1)->text(), QStringLiteral("1.5e30"));
      QCOMPARE(labelSeen(), before);
      QTest::keyClick(qt(KMW417f1)->windowHandle(), Qt::Key_A, Qt::ControlModifier);
      typeKeys("2");
      QCOMPARE(labelSeen(), QStringLiteral("3.003003003003"));
    });
    QVERIFY(!app_->endedWith.has_value());
  }

  void cancellingTheOverflowEndsTheProgram() {
    withRunningProgram([this] {
      typeKeys("1.5e30");
      {
        // The inner block ends the answerer as soon as its one dialog has been checked.
        DialogAnswerer answerer({Answer::ClickCancel});
        typeKeys("8");
        QCOMPARE(answerer.seen.size(), std::size_t{1});
      }
      // The end of the process is only recorded in the tests, so execution goes on here and the
      // state after Cancel can be examined.
      QCOMPARE(app_->endedWith, std::optional<int>(toolkit::kErrorExitStatus));
      // Nothing of the program runs any more.
      const QString before = labelSeen();
      // setText() signals a change just as typing does. If the handler still ran, the label would
      // turn to 1.5015015015015.
      qt(KMW417f1->Edit1)->setText("1");
      QCOMPARE(labelSeen(), before);
    });
  }

  void settingsChangeReloadsTheSeparators() {
    forexsrs::fakes::FakeRegionalSettings settings;
    settings.narrowDecimal = ",";
    settings.narrowThousand = ".";
    app_->onSettingsChange = [&settings] { forexsrs::ReloadSeparators(settings, forexsrs::DefaultFormatSettings); };
    withRunningProgram([&settings] {
      typeKeys("1");
      QCOMPARE(labelSeen(), QStringLiteral("1.5015015015015"));
      // No calls so far: typing and converting do not read the regional settings, which wait for
      // the notification below.
      QCOMPARE(settings.calls, std::string());
      QEvent notification(QEvent::ThemeChange);
      // sendEvent() delivers before it returns, so the event can live on the stack and the new
      // separators apply to the next key.
      QCoreApplication::sendEvent(qt(KMW417f1), &notification);
      typeKeys(",5");
      // The edit holds "1,5". The comma is now understood in the input and used in the result: 1.5
      // times 1.5015015 is 2.25225225225225.
      QCOMPARE(labelSeen(), QStringLiteral("2,25225225225225"));
    });
  }

  void missingLayoutFailsWithTheClassName() {
    const toolkit::LayoutList empty;
    // Takes the place of the program's layouts that init() supplied, so the search for the
    // window's class finds nothing.
    toolkit::TestSeam::setLayoutStore(**app_, empty);
    bool raised = false;
    try {
      (*app_)->CreateForm(KMW417f1);
    } catch (const toolkit::EResNotFound& error) {
      raised = true;
      QCOMPARE(error.message(), std::string("Form resource TKMW417f1 not found. For resourceless forms CreateNew "
                                            "constructor must be used. See the global variable "
                                            "RequireDerivedFormResource."));
    }
    // Without this flag the test would pass when CreateForm raises nothing, since the checks on
    // the message sit in the handler.
    QVERIFY(raised);
    QCOMPARE(KMW417f1, nullptr);
  }
};

// Provides main() with the one QApplication that the application objects of all the tests share.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
