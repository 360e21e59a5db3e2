// SPDX-License-Identifier: MIT
// The program's settings-change action runs when one of the program's
// windows hears that system settings changed, whatever the setting, and
// not otherwise; it runs between two handlers, never inside one.

#include <QEvent>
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

// The tests show a form on a fresh application and, except in the first, send it a Qt event
// directly. sendEvent delivers synchronously, so results can be checked right after the call
// without running the event loop. Where a dialog will open, its DialogAnswerer is created
// beforehand, because the dialog blocks the test until it is answered.
class ToolkitSettingsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestApplication> app_;

 private slots:
  void init() { app_ = std::make_unique<TestApplication>(); }
  // Ends this application before the next init(), whose assignment would otherwise construct the
  // new one while the old still exists.
  void cleanup() { app_.reset(); }

  void startingAndShowingRunNothing() {
    TTestForm* form = testing_support::showTestForm(*app_);
    form->edText->SetText("typed");
    QCOMPARE(app_->settingsChanges, 0);
  }

  void everySettingsNotificationRunsTheAction_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("locale") << static_cast<int>(QEvent::LocaleChange);
    QTest::newRow("theme") << static_cast<int>(QEvent::ThemeChange);
    QTest::newRow("palette") << static_cast<int>(QEvent::PaletteChange);
    QTest::newRow("application palette") << static_cast<int>(QEvent::ApplicationPaletteChange);
    QTest::newRow("font") << static_cast<int>(QEvent::FontChange);
    QTest::newRow("application font") << static_cast<int>(QEvent::ApplicationFontChange);
  }
  void everySettingsNotificationRunsTheAction() {
    QFETCH(int, type);
    TTestForm* form = testing_support::showTestForm(*app_);
    QEvent notification(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(qt(form), &notification);
    // Qt Test calls init() for each data row, so every row counts from 0.
    QCOMPARE(app_->settingsChanges, 1);
  }

  void aChangeWhileAHandlerWaitsTakesEffectAfterIt() {
    TTestForm* form = testing_support::showTestForm(*app_);
    // Stays -1 if the handler never gets past its dialog, which 0 would hide.
    int seenInHandler = -1;
    form->failInClick = [&] {
      toolkit::ShowMessage("waiting");
      seenInHandler = app_->settingsChanges;
    };
    // Runs while the click handler waits in ShowMessage: the change is held, the handler resumes
    // and reads 0, and the action runs once it has returned, giving 1.
    DialogAnswerer answerer({Answer::ClickOk}, [&](QMessageBox&) {
      QEvent notification(QEvent::LocaleChange);
      QCoreApplication::sendEvent(qt(form), &notification);
    });
    testing_support::clickOn(form->buAction);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(seenInHandler, 0);
    QCOMPARE(app_->settingsChanges, 1);
  }

  void anErrorInTheActionIsReported() {
    TTestForm* form = testing_support::showTestForm(*app_);
    app_->onSettingsChange = [] { testing_support::raise("settings unreadable"); };
    DialogAnswerer answerer({Answer::ClickOk});
    QEvent notification(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qt(form), &notification);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    // The report adds the full stop that the raised message lacks; text after the blank line is
    // left unchecked.
    QVERIFY(answerer.seen[0].text.startsWith(QStringLiteral("settings unreadable.\n\n")));
  }
};

QTEST_MAIN(ToolkitSettingsTest)
#include "toolkit_settings_test.moc"
