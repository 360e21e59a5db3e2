// SPDX-License-Identifier: MIT
// The text cursor's blinking: the desktop's flash time while the user is at
// work, a steady cursor once the timeout has passed without input, and the
// desktop's flash time again on the next key or button (not on mere pointer
// motion).

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <chrono>

#include "toolkit/qt/qt_cursor_blink.h"

using namespace std::chrono_literals;

class ToolkitCursorBlinkTest : public QObject {
  Q_OBJECT

 private:
  static constexpr auto kShortTimeout = 200ms;
  int desktopFlashTime_ = 0;
  QLineEdit* edit_ = nullptr;

  static int flashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

  // Waits for the timeout to pass; true once the blinking has stopped.
  static bool waitForSteady(const toolkit::qt::CursorBlink& blink) {
    return QTest::qWaitFor([&] { return !blink.blinking(); }, 5000) && flashTime() == 0;
  }

 private slots:
  void initTestCase() {
    // What the platform theme says, before anything of ours has run.
    desktopFlashTime_ = flashTime();
    QVERIFY(desktopFlashTime_ > 0);
  }

  void init() {
    edit_ = new QLineEdit;
    edit_->show();
    edit_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(edit_));
  }
  void cleanup() {
    delete edit_;
    edit_ = nullptr;
  }

  void blinksAsTheDesktopSaysThenStandsStill() {
    toolkit::qt::CursorBlink blink(kShortTimeout);
    QVERIFY(blink.blinking());
    QCOMPARE(flashTime(), desktopFlashTime_);
    QVERIFY(waitForSteady(blink));
  }

  void inputStartsTheBlinkingAgain_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("key") << "key";
    QTest::newRow("mouse button") << "button";
  }
  void inputStartsTheBlinkingAgain() {
    QFETCH(QString, input);
    toolkit::qt::CursorBlink blink(kShortTimeout);
    QVERIFY(waitForSteady(blink));
    if (input == QLatin1String("key")) {
      QTest::keyClick(edit_->windowHandle(), Qt::Key_A);
    } else {
      QTest::mouseClick(edit_->windowHandle(), Qt::LeftButton, {}, edit_->rect().center());
    }
    QVERIFY(blink.blinking());
    QCOMPARE(flashTime(), desktopFlashTime_);
    // And the timeout runs again from that input.
    QVERIFY(waitForSteady(blink));
  }

  void pointerMotionLeavesTheCursorSteady() {
    toolkit::qt::CursorBlink blink(kShortTimeout);
    QVERIFY(waitForSteady(blink));
    QTest::mouseMove(edit_->windowHandle(), QPoint(3, 3));
    QTest::mouseMove(edit_->windowHandle(), edit_->rect().center());
    QVERIFY(!blink.blinking());
    QCOMPARE(flashTime(), 0);
  }

  void keysKeepItBlinking() {
    toolkit::qt::CursorBlink blink(kShortTimeout * 3);
    // Keys more often than the timeout: it never stops.
    for (int i = 0; i < 6; ++i) {
      QTest::qWait(static_cast<int>(kShortTimeout.count()));
      QTest::keyClick(edit_->windowHandle(), Qt::Key_B);
      QVERIFY(blink.blinking());
    }
    QVERIFY(waitForSteady(blink));
  }

  void endingHandsTheChoiceBackToTheDesktop() {
    {
      toolkit::qt::CursorBlink blink(kShortTimeout);
      QVERIFY(waitForSteady(blink));
    }
    QCOMPARE(flashTime(), desktopFlashTime_);
  }
};

QTEST_MAIN(ToolkitCursorBlinkTest)
#include "toolkit_cursor_blink_test.moc"
