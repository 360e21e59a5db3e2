// The form and the application object without any dialog: building a
// window from its stored layout, the change events it must not raise, the
// main window, the event loop and its end, and the title.

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

#include "gui_test_support.h"
#include "toolkit/toolkit_errors.h"

using testing_support::TTestForm;

class ToolkitFormTest : public QObject {
  Q_OBJECT

 private:
  toolkit::StoredLayout layout_ = testing_support::testFormLayout();
  toolkit::LayoutList store_;
  std::unique_ptr<toolkit::TApplication> app_;
  std::optional<int> endedWith_;

  void startApplication(const toolkit::LayoutStore& store) {
    app_ = std::make_unique<toolkit::TApplication>();
    app_->SetLayoutStore(store);
    app_->SetProcessEnd([this](int status) { endedWith_ = status; });
    app_->Initialize();
  }

  TTestForm* createTestForm() {
    app_->CreateForm(TTestForm::reference);
    return TTestForm::reference;
  }

 private slots:
  void initTestCase() { store_.add(layout_); }

  void init() {
    toolkit::RequireDerivedFormResource = true;
    TTestForm::reference = nullptr;
    endedWith_.reset();
    startApplication(store_);
  }

  void cleanup() { app_.reset(); }

  void storedLayoutIsAppliedAndBound() {
    TTestForm* form = createTestForm();
    QVERIFY(form != nullptr);
    // FormCreate ran once, and the reference already named the new window.
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done"}));
    QCOMPARE(form->referenceDuringCreate, form);

    QCOMPARE(form->objectName(), QStringLiteral("TestForm1"));
    QCOMPARE(form->Caption(), std::string("stored caption"));
    QCOMPARE(form->geometry(), QRect(40, 60, 300, 200));
    QVERIFY(form->edText && form->lbResult && form->buAction && form->meNotes);
    QCOMPARE(form->edText->parentWidget(), form);
    QCOMPARE(form->edText->geometry().topLeft(), QPoint(10, 10));
    QCOMPARE(form->edText->width(), 90);
    QCOMPARE(form->edText->height(), form->edText->sizeHint().height());
    QCOMPARE(form->edText->Text(), std::string("initial"));
    QCOMPARE(form->buAction->Caption(), std::string("Action"));
    QCOMPARE(form->buAction->geometry(), QRect(180, 10, 100, 25));
    QCOMPARE(form->meNotes->Lines().Count(), 2);
    QCOMPARE(form->meNotes->Lines().Strings(1), std::string("two"));
    // The auto-sized label fits its caption from its stored corner on.
    QCOMPARE(form->lbResult->Caption(), std::string("lbResult"));
    QCOMPARE(form->lbResult->pos(), QPoint(10, 50));
    QCOMPARE(form->lbResult->size(), form->lbResult->sizeHint());
    // The controls exist in stored order.
    QCOMPARE(form->controls().size(), std::size_t{4});
    QCOMPARE(form->controls()[2]->widget().objectName(), QStringLiteral("meNotes"));
  }

  void lookupIgnoresLetterCase_data() {
    QTest::addColumn<QString>("storedName");
    QTest::newRow("upper") << "TTESTFORM";
    QTest::newRow("lower") << "ttestform";
    QTest::newRow("as declared") << "TTestForm";
  }
  void lookupIgnoresLetterCase() {
    QFETCH(QString, storedName);
    const std::string name = storedName.toStdString();
    const toolkit::StoredLayout layout = testing_support::testFormLayout(name);
    toolkit::LayoutList store;
    store.add(layout);
    app_->SetLayoutStore(store);
    QVERIFY(createTestForm()->edText != nullptr);
  }

  void missingLayoutFailsAndResetsTheReference() {
    const toolkit::LayoutList empty;
    app_->SetLayoutStore(empty);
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
    QCOMPARE(app_->MainForm(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(dynamic_cast<toolkit::TForm*>(window) == nullptr);
  }

  void withoutTheRequirementAMissingLayoutGivesABareWindow() {
    toolkit::RequireDerivedFormResource = false;
    const toolkit::LayoutList empty;
    app_->SetLayoutStore(empty);
    TTestForm* form = createTestForm();
    QVERIFY(form != nullptr);
    QCOMPARE(form->edText, nullptr);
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
  void faultyLayoutsFailWithAReadError() {
    QFETCH(int, fault);
    using namespace std::string_view_literals;
    toolkit::StoredLayout layout = testing_support::testFormLayout();
    auto& edit = layout.controls[0];
    switch (fault) {
      case 0:
        edit.properties.push_back({"Colour"sv, 3});
        break;
      case 1:
        edit.properties.push_back({"OnChange"sv, toolkit::HandlerName{"NoSuchHandler"}});
        break;
      case 2:
        edit.className = "TTrackBar"sv;
        break;
      case 3:
        edit.className = "TLabel"sv;
        edit.properties.resize(4);
        break;
      case 4:
        edit.properties.push_back({"Width"sv, "wide"sv});
        break;
    }
    toolkit::LayoutList store;
    store.add(layout);
    app_->SetLayoutStore(store);
    QVERIFY_THROWS_EXCEPTION(toolkit::EReadError, createTestForm());
    QCOMPARE(TTestForm::reference, nullptr);
  }

  void changeEventsOnlyAfterLoadingAndWindowCreation() {
    TTestForm* form = createTestForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Neither the stored text nor the native window raised a change.
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done"}));

    form->edText->setFocus();
    form->edText->selectAll();
    QTest::keyClicks(form->edText, "ab");
    QTest::keyClick(form->edText, Qt::Key_Backspace);
    form->edText->SetText("by code");
    QCOMPARE(form->log, (std::vector<std::string>{"create", "create done", "change:a", "change:ab", "change:a",
                                                  "change:by code"}));
  }

  void firstFormIsTheMainFormWithItsNativeWindowHidden() {
    TTestForm* first = createTestForm();
    TTestForm* second = createTestForm();
    QVERIFY(first != second);
    QCOMPARE(app_->MainForm(), first);
    QVERIFY(first->testAttribute(Qt::WA_WState_Created));
    QVERIFY(first->windowHandle() != nullptr);
    QVERIFY(!first->isVisible());
  }

  void windowsAreDestroyedLastCreatedFirst() {
    std::vector<std::string> gone;
    TTestForm* first = createTestForm();
    TTestForm* second = createTestForm();
    first->setObjectName("first");
    second->setObjectName("second");
    first->onDestroy = [&gone](const std::string& name) { gone.push_back(name); };
    second->onDestroy = first->onDestroy;
    app_->DestroyForms();
    QCOMPARE(gone, (std::vector<std::string>{"second", "first"}));
    QCOMPARE(app_->MainForm(), nullptr);
  }

  void runShowsTheWindowFocusedAndClosingEndsTheLoop() {
    TTestForm* form = createTestForm();
    bool checked = false;
    QTimer::singleShot(0, [&] {
      QVERIFY(QTest::qWaitForWindowActive(form));
      QVERIFY(form->isVisible());
      QCOMPARE(form->windowState(), Qt::WindowNoState);
      QCOMPARE(form->geometry(), QRect(40, 60, 300, 200));
      // The first control in tab order has the focus with its text selected.
      QCOMPARE(QApplication::focusWidget(), form->edText);
      QCOMPARE(form->edText->selectedText(), QStringLiteral("initial"));
      // Tab order is the stored one, not the order of creation.
      QTest::keyClick(form->edText, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), form->buAction);
      QTest::keyClick(form->buAction, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), form->meNotes);
      // Back into the edit by keyboard: the whole text is selected again.
      QTest::keyClick(form->meNotes, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), form->edText);
      QCOMPARE(form->edText->selectedText(), QStringLiteral("initial"));
      checked = true;
      // The window manager's close request.
      form->close();
    });
    app_->Run();
    QVERIFY(checked);
    QVERIFY(app_->Terminated());
    // Closing ended the program; the window stays until shutdown.
    QVERIFY(form->isVisible());
    QCOMPARE(app_->ExitStatus(), 0);
    QVERIFY(!endedWith_.has_value());
  }

  void messagesAlreadyWaitingAreDeliveredAfterTheClose() {
    TTestForm* form = createTestForm();
    QTimer::singleShot(0, [form] {
      QMetaObject::invokeMethod(form->buAction, "click", Qt::QueuedConnection);
      form->close();
    });
    app_->Run();
    QCOMPARE(form->log.back(), std::string("click done"));
  }

  void clickingAButtonWithTheMouseRunsItsHandler() {
    TTestForm* form = createTestForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(form->buAction, Qt::LeftButton);
    form->buAction->setFocus();
    QTest::keyClick(form->buAction, Qt::Key_Space);
    QTest::keyClick(form->buAction, Qt::Key_Return);
    QCOMPARE(std::count(form->log.begin(), form->log.end(), std::string("click")), 3);
  }

  void aClickInTheEditPlacesTheCaretWithoutSelecting() {
    TTestForm* form = createTestForm();
    form->meNotes->setFocus();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->edText, Qt::LeftButton, {}, QPoint(form->edText->width() - 4, form->edText->height() / 2));
    QCOMPARE(QApplication::focusWidget(), form->edText);
    QVERIFY(form->edText->selectedText().isEmpty());
  }

  void resizingMovesNoControl() {
    TTestForm* form = createTestForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    std::vector<QRect> before;
    for (toolkit::TControl* control : form->controls()) before.push_back(control->widget().geometry());
    for (QSize size : {QSize(600, 400), QSize(120, 90)}) {
      form->resize(size);
      QTest::qWait(10);
      for (std::size_t i = 0; i < before.size(); ++i) QCOMPARE(form->controls()[i]->widget().geometry(), before[i]);
    }
  }

  void memoKeepsLinesAndWrapsWords() {
    TTestForm* form = createTestForm();
    toolkit::TMemoLines& lines = form->meNotes->Lines();
    lines.Clear();
    QCOMPARE(lines.Count(), 0);
    lines.Add("first");
    lines.Add("");
    lines.Add("third");
    QCOMPARE(lines.Count(), 3);
    QCOMPARE(form->meNotes->Text(), std::string("first\n\nthird"));
    QCOMPARE(form->meNotes->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form->meNotes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form->meNotes->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Enter starts a new line in the memo rather than leaving it.
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->meNotes->setFocus();
    form->meNotes->moveCursor(QTextCursor::End);
    QTest::keyClick(form->meNotes, Qt::Key_Return);
    QTest::keyClicks(form->meNotes, "4");
    QCOMPARE(lines.Strings(3), std::string("4"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines.Strings(4));
  }

  void editHasNoLengthLimit() {
    TTestForm* form = createTestForm();
    const std::string longText(40000, '7');
    form->edText->SetText(longText);
    QCOMPARE(form->edText->Text().size(), longText.size());
  }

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
    QCOMPARE(app_->Title(), std::string("toolkit_form_test"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("toolkit_form_test"));
  }
};

QTEST_MAIN(ToolkitFormTest)
#include "toolkit_form_test.moc"
