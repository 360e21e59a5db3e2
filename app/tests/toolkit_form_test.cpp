// SPDX-License-Identifier: MIT
// The form and the application object without any dialog: building a
// window from its stored layout, the change events it must not raise, the
// main window, the event loop and its end, and the title.

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

#include "support/qt_test_ui.h"
#include "support/test_application.h"
#include "toolkit/toolkit_errors.h"

using testing_support::qt;
using testing_support::TestApplication;
using testing_support::TTestForm;

// Checks how forms are built from stored layouts and how the application object owns, runs and
// destroys them, using real Qt widgets. A test usually creates the form through the fixture, which
// uses the built-in test layout unless another store has been set first, and then compares the
// wrapper objects with the Qt widgets behind them. The form's log is the shared witness: its
// handlers append entries such as "create" or "change:a", so order and absence of events can both
// be compared. Tests that need the event loop queue their steps with a zero timer before calling
// Run, since Run returns only after the window is closed.
class ToolkitFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;

  // Exceptions from building the form pass straight through, which the missing and faulty layout
  // tests depend on.
  TTestForm* createTestForm() { return app_->createTestForm(); }

 private slots:
  void init() { app_ = std::make_unique<TestApplication>(); }

  void cleanup() { app_.reset(); }

  void storedLayoutIsAppliedAndBound() {
    TTestForm* form = createTestForm();
    QVERIFY(form != nullptr);
    // FormCreate ran once, and the reference already named the new window.
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done"}));
    QCOMPARE(form->referenceDuringCreate, form);

    QCOMPARE(form->Name(), std::string("TestForm1"));
    QCOMPARE(form->Caption(), std::string("stored caption"));
    QCOMPARE(qt(form)->geometry(), QRect(40, 60, 300, 200));
    QVERIFY(form->edText && form->lbResult && form->buAction && form->meNotes);
    QCOMPARE(qt(form->edText)->parentWidget(), qt(form));
    QCOMPARE(qt(form->edText)->geometry().topLeft(), QPoint(10, 10));
    QCOMPARE(qt(form->edText)->width(), 90);
    // Only the width is checked against the stored size; the height is the one the edit itself
    // prefers for its font and style.
    QCOMPARE(qt(form->edText)->height(), qt(form->edText)->sizeHint().height());
    QCOMPARE(form->edText->Text(), std::string("initial"));
    QCOMPARE(form->buAction->Caption(), std::string("Action"));
    QCOMPARE(qt(form->buAction)->geometry(), QRect(180, 10, 100, 25));
    // The lines are counted from zero, so Strings(1) is the second and last of the two.
    QCOMPARE(form->meNotes->Lines().Count(), 2);
    QCOMPARE(form->meNotes->Lines().Strings(1), std::string("two"));
    // The auto-sized label fits its caption from its stored corner on.
    QCOMPARE(form->lbResult->Caption(), std::string("lbResult"));
    QCOMPARE(qt(form->lbResult)->pos(), QPoint(10, 50));
    QCOMPARE(qt(form->lbResult)->size(), qt(form->lbResult)->sizeHint());
    // The controls exist in stored order.
    QCOMPARE(form->controls().size(), std::size_t{4});
    QCOMPARE(form->controls()[2]->Name(), std::string("meNotes"));
  }

  // The form class stays TTestForm in each row; only the spelling of the stored name changes.
  void lookupIgnoresLetterCase_data() {
    QTest::addColumn<QString>("storedName");
    QTest::newRow("upper") << "TTESTFORM";
    QTest::newRow("lower") << "ttestform";
    QTest::newRow("as declared") << "TTestForm";
  }
  void lookupIgnoresLetterCase() {
    QFETCH(QString, storedName);
    const std::string name = storedName.toStdString();
    // Layout and list are named locals so that both still exist while the form is being built from
    // them.
    const toolkit::StoredLayout layout = testing_support::testFormLayout(name);
    toolkit::LayoutList store;
    store.add(layout);
    (*app_)->SetLayoutStore(store);
    // A bound edit is the proof that the layout was found, as a window without a layout has a null
    // edText.
    QVERIFY(createTestForm()->edText != nullptr);
  }

  void missingLayoutFailsAndResetsTheReference() {
    const toolkit::LayoutList empty;
    (*app_)->SetLayoutStore(empty);
    // The checks in the catch block would be skipped silently if nothing were thrown; this flag
    // turns that into a failure.
    bool raised = false;
    try {
      createTestForm();
    } catch (const toolkit::EResNotFound& error) {
      raised = true;
      QCOMPARE(error.kind(), std::string("EResNotFound"));
      QCOMPARE(error.message(),
               std::string("Form resource TTestForm not found. For resourceless forms CreateNew constructor must be "
                           "used. See the global variable RequireDerivedFormResource."));
    }
    QVERIFY(raised);
    QCOMPARE(TTestForm::reference, nullptr);
    QCOMPARE((*app_)->MainForm(), nullptr);
    // The form that failed half-way must leave no window behind, not even a hidden one, so all
    // top-level widgets are searched.
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!toolkit::qt::isFormWindow(window));
  }

  void withoutTheRequirementAMissingLayoutGivesABareWindow() {
    toolkit::RequireDerivedFormResource = false;
    const toolkit::LayoutList empty;
    (*app_)->SetLayoutStore(empty);
    TTestForm* form = createTestForm();
    QVERIFY(form != nullptr);
    QCOMPARE(form->edText, nullptr);
    // Without a layout no creation handler runs either, so not even "create" is logged.
    QVERIFY(form->log.empty());
  }

  void faultyLayoutsFailWithAReadError_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("unknown property") << 0;
    QTest::newRow("unknown handler") << 1;
    QTest::newRow("unknown control class") << 2;
    QTest::newRow("member of another type") << 3;
    QTest::newRow("value of the wrong type") << 4;
  }
  // Spoils the first control of an otherwise good layout in one way per row. The error must leave
  // CreateForm as an EReadError, and the reference must be null again rather than name a form that
  // was given up.
  void faultyLayoutsFailWithAReadError() {
    QFETCH(int, fault);
    using namespace std::string_view_literals;
    toolkit::StoredLayout layout = testing_support::testFormLayout();
    // A reference into layout, so the changes below must be made before the layout is added to the
    // store.
    auto& edit = layout.controls[0];
    switch (fault) {
      case 0:
        edit.properties.push_back({"Colour"sv, 3});
        break;
      // The property itself exists here; it is the handler name that cannot be resolved.
      case 1:
        edit.properties.push_back({"OnChange"sv, toolkit::HandlerName{"NoSuchHandler"}});
        break;
      case 2:
        edit.className = "TTrackBar"sv;
        break;
      // The control keeps its name but becomes a label, so it no longer fits the edit member of
      // that name. Properties after the fourth are cut off, which keeps the row from failing on a
      // property that a label does not have.
      case 3:
        edit.className = "TLabel"sv;
        edit.properties.resize(4);
        break;
      // A known property with text where a number belongs, in contrast to the unknown name of the
      // first row.
      case 4:
        edit.properties.push_back({"Width"sv, "wide"sv});
        break;
    }
    toolkit::LayoutList store;
    store.add(layout);
    (*app_)->SetLayoutStore(store);
    QVERIFY_THROWS_EXCEPTION(toolkit::EReadError, createTestForm());
    QCOMPARE(TTestForm::reference, nullptr);
  }

  void changeEventsOnlyAfterLoadingAndWindowCreation() {
    TTestForm* form = createTestForm();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(qt(form)));
    // Neither the stored text nor the native window raised a change.
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done"}));

    qt(form->edText)->setFocus();
    // Selecting everything makes the first key replace "initial", so the log shows "change:a" and
    // not "change:initiala". Backspace then gives "a" again, and SetText raises a change just as
    // typing does.
    qt(form->edText)->selectAll();
    QTest::keyClicks(qt(form->edText), "ab");
    QTest::keyClick(qt(form->edText), Qt::Key_Backspace);
    form->edText->SetText("by code");
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done", "change:a", "change:ab", "change:a",
                                                  "change:by code"}));
  }

  // The first form created becomes the main form and has its native window at once, though hidden.
  // The second has none yet, which shows that creating a form does not by itself make one.
  void firstFormIsTheMainFormWithItsNativeWindowHidden() {
    TTestForm* first = createTestForm();
    TTestForm* second = createTestForm();
    QVERIFY(first != second);
    QCOMPARE((*app_)->MainForm(), first);
    QVERIFY(qt(first)->testAttribute(Qt::WA_WState_Created));
    QVERIFY(qt(first)->windowHandle() != nullptr);
    QVERIFY(!qt(first)->isVisible());
    QVERIFY(!qt(second)->testAttribute(Qt::WA_WState_Created));
  }

  void windowsAreDestroyedLastCreatedFirst() {
    std::vector<std::string> gone;
    TTestForm* first = createTestForm();
    TTestForm* second = createTestForm();
    // Both forms come from the same class, so they get distinct names to tell them apart in the
    // destruction record.
    first->SetName("first");
    second->SetName("second");
    first->onDestroy = [&gone](const std::string& name) { gone.push_back(name); };
    second->onDestroy = first->onDestroy;
    (*app_)->DestroyForms();
    QCOMPARE(gone, (std::vector<std::string>{"second", "first"}));
    QCOMPARE((*app_)->MainForm(), nullptr);
  }

  // The checks sit in a timer callback because Run blocks until the window is closed. Tab is
  // followed once round from the edit to the button, the memo and back to the edit.
  void runShowsTheWindowFocusedAndClosingEndsTheLoop() {
    TTestForm* form = createTestForm();
    bool checked = false;
    QTimer::singleShot(0, [&] {
      QWidget* window = qt(form);
      QVERIFY(QTest::qWaitForWindowActive(window));
      QVERIFY(window->isVisible());
      QCOMPARE(window->windowState(), Qt::WindowNoState);
      QCOMPARE(window->geometry(), QRect(40, 60, 300, 200));
      // The first control in tab order has the focus with its text selected.
      QCOMPARE(QApplication::focusWidget(), qt(form->edText));
      QCOMPARE(form->FocusedControl(), form->edText);
      QCOMPARE(qt(form->edText)->selectedText(), QStringLiteral("initial"));
      // Tab order is the stored one, not the order of creation.
      QTest::keyClick(qt(form->edText), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), qt(form->buAction));
      // The next step starts from the memo, where Tab must move the focus on instead of being
      // typed into the text.
      QTest::keyClick(qt(form->buAction), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), qt(form->meNotes));
      // Back into the edit by keyboard: the whole text is selected again.
      QTest::keyClick(qt(form->meNotes), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), qt(form->edText));
      QCOMPARE(qt(form->edText)->selectedText(), QStringLiteral("initial"));
      // Set as the last step before the close, so a Run that returned without getting this far
      // would fail the test.
      checked = true;
      // The window manager's close request.
      window->close();
    });
    (*app_)->Run();
    QVERIFY(checked);
    QVERIFY((*app_)->Terminated());
    // Closing ended the program; the window stays until shutdown.
    QVERIFY(qt(form)->isVisible());
    // A normal close leaves status 0 and does not call the end handler, unlike an error answered
    // with Cancel.
    QCOMPARE((*app_)->ExitStatus(), 0);
    QVERIFY(!app_->endedWith.has_value());
  }

  // Entering the edit by Tab selects its text, but getting the focus back because the window
  // became active again must not, or the next key would wipe what the user had typed.
  void focusGivenBackKeepsTheSelectionAsItWas() {
    TTestForm* form = testing_support::showTestForm(*app_);
    QLineEdit* edit = qt(form->edText);
    edit->setFocus(Qt::TabFocusReason);
    // Placing the cursor also drops the selection made by the Tab focus. It now stands after
    // "ini", a position that neither a fresh focus nor a select-all would give.
    edit->setCursorPosition(3);
    // Another window takes the activation, then this one gets it back.
    TTestForm* other = testing_support::showTestForm(*app_);
    QCOMPARE(QApplication::activeWindow(), qt(other));
    qt(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(edit->selectedText().isEmpty());
    QCOMPARE(edit->cursorPosition(), 3);
  }

  void messagesAlreadyWaitingAreDeliveredAfterTheClose() {
    TTestForm* form = createTestForm();
    QTimer::singleShot(0, [form] {
      // Queued, so the click is still waiting when the close on the next line is handled. Run must
      // deliver it before returning, and "click done" shows that the handler ran to its end.
      QMetaObject::invokeMethod(qt(form->buAction), "click", Qt::QueuedConnection);
      qt(form)->close();
    });
    (*app_)->Run();
    QCOMPARE(form->log.back(), std::string("click done"));
  }

  void clickingAButtonWithTheMouseRunsItsHandler() {
    TTestForm* form = createTestForm();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(qt(form)));
    QTest::mouseClick(qt(form->buAction), Qt::LeftButton);
    qt(form->buAction)->setFocus();
    QTest::keyClick(qt(form->buAction), Qt::Key_Space);
    QTest::keyClick(qt(form->buAction), Qt::Key_Return);
    // One click each from the mouse, Space and Return. Whole entries are compared, so "click done"
    // is not counted.
    QCOMPARE(std::count(form->log.begin(), form->log.end(), std::string("click")), 3);
  }

  void aClickInTheEditPlacesTheCaretWithoutSelecting() {
    TTestForm* form = createTestForm();
    // Puts the focus elsewhere first; otherwise the edit, first in tab order, would receive it on
    // showing and the click would not be what brings the focus in.
    qt(form->meNotes)->setFocus();
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    QLineEdit* edit = qt(form->edText);
    // Four pixels from the right edge at half height, which for the stored width of 90 is x = 86.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(edit->selectedText().isEmpty());
  }

  // Controls keep their stored rectangles whatever the window size, both above and below the
  // stored 300 by 200. At 120 by 90 the button, whose left edge is at 180, lies wholly outside and
  // still must not move.
  void resizingMovesNoControl() {
    TTestForm* form = createTestForm();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(qt(form)));
    std::vector<QRect> before;
    for (const auto& control : form->controls()) before.push_back(qt(control.get())->geometry());
    for (QSize size : {QSize(600, 400), QSize(120, 90)}) {
      qt(form)->resize(size);
      // Any moves caused by the resize may come with later events, so the loop gets a moment to
      // run before the positions are compared.
      QTest::qWait(10);
      for (std::size_t i = 0; i < before.size(); ++i) QCOMPARE(qt(form->controls()[i].get())->geometry(), before[i]);
    }
  }

  void memoKeepsLinesAndWrapsWords() {
    TTestForm* form = createTestForm();
    toolkit::TMemoLines& lines = form->meNotes->Lines();
    lines.Clear();
    // Qt's text document has one empty block even when cleared, so the count of 0 has to come from
    // the wrapper and not straight from the block count.
    QCOMPARE(lines.Count(), 0);
    lines.Add("first");
    // An empty line counts like any other and appears in the text as two line breaks in a row.
    lines.Add("");
    lines.Add("third");
    QCOMPARE(lines.Count(), 3);
    QCOMPARE(form->meNotes->Text(), std::string("first\n\nthird"));
    QPlainTextEdit* memo = qt(form->meNotes);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Enter starts a new line in the memo rather than leaving it.
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(qt(form)));
    memo->setFocus();
    // With the caret at the end, Return opens a fourth line, so the typed "4" is found at index 3
    // and index 4 is the first one out of range.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "4");
    QCOMPARE(lines.Strings(3), std::string("4"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines.Strings(4));
  }

  void editHasNoLengthLimit() {
    TTestForm* form = createTestForm();
    // Longer than QLineEdit's default limit of 32767 characters, so the text would be cut short if
    // that limit were left in place.
    const std::string longText(40000, '7');
    form->edText->SetText(longText);
    QCOMPARE(form->edText->Text().size(), longText.size());
  }

  // The title is the part after the last slash, cut at its last point. "my.tool.v2.exe" therefore
  // keeps its inner points, a point in a folder name does not count, and ".hidden" gives an empty
  // title because its only point comes first.
  void titleIsTheFileNameWithoutExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("with extension") << "/opt/bin/calc.exe"
                                    << "calc";
    QTest::newRow("none") << "/usr/bin/kmw417"
                          << "kmw417";
    QTest::newRow("several points") << "/x/my.tool.v2.exe"
                                    << "my.tool.v2";
    QTest::newRow("point in a folder") << "/x.y/run"
                                       << "run";
    QTest::newRow("hidden name") << "/home/u/.hidden"
                                 << "";
    QTest::newRow("bare name") << "calc.exe"
                               << "calc";
  }
  void titleIsTheFileNameWithoutExtension() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(toolkit::TitleFromExecutablePath(path.toStdString())), title);
  }

  void titleNamesTheProgram() {
    // This test program's own executable names the title.
    QCOMPARE((*app_)->Title(), std::string("toolkit_form_test"));
    // Qt's own application name has to agree with the toolkit's title.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("toolkit_form_test"));
  }
};

QTEST_MAIN(ToolkitFormTest)
#include "toolkit_form_test.moc"
