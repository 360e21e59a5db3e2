// SPDX-License-Identifier: MIT
// The toolkit core's cases: the settings-change rule: run between handlers, never behind a dialog.
// The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

TEST_F(ToolkitCore, ASettingsNotificationRunsTheActionOnce) {
  TTestForm* form = shownForm();
  form->edText->SetText("typed");
  EXPECT_EQ(app_->settingsChanges, 0);
  ui::notifySettingsChange(*form);
  EXPECT_EQ(app_->settingsChanges, 1);
}

TEST_F(ToolkitCore, AnErrorInTheSettingsActionIsReported) {
  TTestForm* form = shownForm();
  app_->onSettingsChange = [] { raise("settings unreadable"); };
  DialogAnswerer answerer({Answer::ClickOk});
  ui::notifySettingsChange(*form);
  ui::settle();
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "settings unreadable." + kTail);
  // OK abandons the action once: it does not run again, and the program
  // goes on.
  EXPECT_EQ(app_->settingsChanges, 1);
  EXPECT_FALSE(app_->endedWith.has_value());
}

// Showing and closing the toolkit's own dialogs, of either kind, is no
// change of settings.
TEST_F(ToolkitCore, DialogsAloneRunNoSettingsAction) {
  TTestForm* form = shownForm();
  form->failInClick = [] {
    toolkit::ShowMessage("shown");
    raise("boom");
  };
  DialogAnswerer answerer({Answer::ClickOk, Answer::ClickOk});
  ui::click(*form->buAction);
  ui::settle();
  ASSERT_EQ(answerer.seen.size(), std::size_t{2});
  EXPECT_EQ(app_->settingsChanges, 0);
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, ASettingsChangeWhileAHandlerWaitsTakesEffectAfterIt) {
  TTestForm* form = shownForm();
  int seenInHandler = -1;
  form->failInClick = [&] {
    toolkit::ShowMessage("waiting");
    seenInHandler = app_->settingsChanges;
  };
  DialogAnswerer answerer({Answer::ClickOk}, [&] { ui::notifySettingsChange(*form); });
  ui::click(*form->buAction);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(seenInHandler, 0);
  EXPECT_EQ(app_->settingsChanges, 1);
}

}  // namespace toolkit_core_cases
