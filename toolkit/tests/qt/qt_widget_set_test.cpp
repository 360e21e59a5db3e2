// SPDX-License-Identifier: MIT
// What belongs to the Qt widget set alone, beside the core's cases that
// every widget set runs: sizes that follow Qt's size hints, the program's
// name as Qt's application name, the Qt events that tell of changed
// settings, and the cursor flash time of Qt's style hints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "support/qt_test_ui.h"
#include "support/test_application.h"
#include "toolkit/qt/qt_cursor_blink.h"

namespace {

using namespace std::chrono_literals;
using testing_support::qt;
using testing_support::TestApplication;
using testing_support::TTestForm;

class QtWidgetSet : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<TestApplication>(); }
  void TearDown() override { app_.reset(); }

  std::unique_ptr<TestApplication> app_;
};

TEST_F(QtWidgetSet, HeightsThatFollowTheFontAreTheSizeHints) {
  TTestForm* form = app_->createTestForm();
  EXPECT_EQ(qt(form->edText)->height(), qt(form->edText)->sizeHint().height());
  // The auto-sized label is exactly as large as its caption needs.
  EXPECT_EQ(qt(form->lbResult)->size(), qt(form->lbResult)->sizeHint());
}

TEST_F(QtWidgetSet, TheTitleIsTheApplicationName) {
  EXPECT_EQ((*app_)->Title(), "qt_widget_set_test");
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("qt_widget_set_test"));
}

struct SettingsEvent {
  const char* name;
  QEvent::Type type;
  // Sent to the form's QWindow, as Qt sends a theme change, rather than to
  // the form.
  bool toItsQWindow = false;
};

// GoogleTest lists a case's parameter by its name.
void PrintTo(const SettingsEvent& event, std::ostream* out) { *out << event.name; }

class QtSettingsEvent : public QtWidgetSet, public ::testing::WithParamInterface<SettingsEvent> {};

// Qt tells of a changed setting by one of several events, whichever the
// setting; each runs the program's action once.
TEST_P(QtSettingsEvent, RunsTheActionOnce) {
  TTestForm* form = testing_support::showTestForm(*app_);
  EXPECT_EQ(app_->settingsChanges, 0);
  QEvent notification(GetParam().type);
  QObject* receiver = GetParam().toItsQWindow ? static_cast<QObject*>(qt(form)->windowHandle()) : qt(form);
  ASSERT_NE(receiver, nullptr);
  QCoreApplication::sendEvent(receiver, &notification);
  EXPECT_EQ(app_->settingsChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(Events, QtSettingsEvent,
                         ::testing::Values(SettingsEvent{"Locale", QEvent::LocaleChange},
                                           SettingsEvent{"Theme", QEvent::ThemeChange},
                                           SettingsEvent{"ThemeToItsQWindow", QEvent::ThemeChange, true},
                                           SettingsEvent{"Palette", QEvent::PaletteChange},
                                           SettingsEvent{"ApplicationPalette", QEvent::ApplicationPaletteChange},
                                           SettingsEvent{"Font", QEvent::FontChange},
                                           SettingsEvent{"ApplicationFont", QEvent::ApplicationFontChange}),
                         [](const ::testing::TestParamInfo<SettingsEvent>& info) {
                           return std::string(info.param.name);
                         });

// The cursor's blinking is Qt's style hint, shared by every edit: the
// desktop's flash time while it blinks, zero while it stands still.
class QtCursorFlashTime : public ::testing::Test {
 protected:
  static constexpr auto kShortTimeout = 200ms;

  static void SetUpTestSuite() {
    // What the platform theme says, before anything of ours has run.
    desktopFlashTime = flashTime();
  }

  void SetUp() override {
    ASSERT_GT(desktopFlashTime, 0);
    edit_ = std::make_unique<QLineEdit>();
    edit_->show();
    edit_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit_.get()));
  }

  static int flashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

  // Waits for the timeout to pass; true once the blinking has stopped.
  static bool waitForSteady(const toolkit::qt::CursorBlink& blink) {
    return QTest::qWaitFor([&] { return !blink.blinking(); }, 5000) && flashTime() == 0;
  }

  static int desktopFlashTime;
  std::unique_ptr<QLineEdit> edit_;
};

int QtCursorFlashTime::desktopFlashTime = 0;

TEST_F(QtCursorFlashTime, IsTheDesktopsWhileBlinkingAndZeroOnceSteady) {
  toolkit::qt::CursorBlink blink(kShortTimeout);
  EXPECT_TRUE(blink.blinking());
  EXPECT_EQ(flashTime(), desktopFlashTime);
  EXPECT_TRUE(waitForSteady(blink));
}

struct BlinkInput {
  const char* name;
  void (*give)(QLineEdit& edit);
  bool restarts;
};

void PrintTo(const BlinkInput& input, std::ostream* out) { *out << input.name; }

class QtCursorFlashTimeAfterInput : public QtCursorFlashTime, public ::testing::WithParamInterface<BlinkInput> {};

TEST_P(QtCursorFlashTimeAfterInput, IsTheDesktopsAgainOnlyAfterAKeyOrButton) {
  toolkit::qt::CursorBlink blink(kShortTimeout);
  ASSERT_TRUE(waitForSteady(blink));
  GetParam().give(*edit_);
  EXPECT_EQ(blink.blinking(), GetParam().restarts);
  EXPECT_EQ(flashTime(), GetParam().restarts ? desktopFlashTime : 0);
  // The timeout runs again from that input.
  EXPECT_TRUE(waitForSteady(blink));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, QtCursorFlashTimeAfterInput,
    ::testing::Values(BlinkInput{"Key", [](QLineEdit& edit) { QTest::keyClick(edit.windowHandle(), Qt::Key_A); }, true},
                      BlinkInput{"MouseButton",
                                 [](QLineEdit& edit) {
                                   QTest::mouseClick(edit.windowHandle(), Qt::LeftButton, {}, edit.rect().center());
                                 },
                                 true},
                      BlinkInput{"PointerMotion",
                                 [](QLineEdit& edit) {
                                   QTest::mouseMove(edit.windowHandle(), QPoint(3, 3));
                                   QTest::mouseMove(edit.windowHandle(), edit.rect().center());
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<BlinkInput>& info) { return std::string(info.param.name); });

TEST_F(QtCursorFlashTime, EndingHandsTheChoiceBackToTheDesktop) {
  {
    toolkit::qt::CursorBlink blink(kShortTimeout);
    ASSERT_TRUE(waitForSteady(blink));
  }
  EXPECT_EQ(flashTime(), desktopFlashTime);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
