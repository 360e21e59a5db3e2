// SPDX-License-Identifier: MIT
// The toolkit core's cases: no handler starts behind an open dialog, and errors in the creation handler.
// The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

struct BehindDialogCase {
  const char* name;
  // What reaches the window while the handler waits in its dialog.
  void (*behind)(TTestForm& form);
  // The handlers that ran, in order, once the dialog is closed.
  std::vector<std::string> log;
};

class BehindADialog : public ToolkitCore, public ::testing::WithParamInterface<BehindDialogCase> {};

TEST_P(BehindADialog, NoHandlerStartsAndTheNextClickWorks) {
  TTestForm* form = shownForm();
  form->log.clear();
  form->failInClick = [] { toolkit::ShowMessage("waiting"); };
  std::vector<std::string> logWhileOpen;
  {
    // A second dialog, if one opened, is answered and counted.
    DialogAnswerer answerer({Answer::ClickOk, Answer::ClickOk}, [&] {
      if (!logWhileOpen.empty()) return;
      GetParam().behind(*form);
      ui::settle();
      logWhileOpen = form->log;
    });
    ui::automationClick(*form->buAction);
    ui::settle();
    // One dialog only: the button pressed behind it opened none.
    EXPECT_EQ(answerer.seen.size(), std::size_t{1});
  }
  EXPECT_EQ(logWhileOpen, std::vector<std::string>{"click"});
  EXPECT_EQ(form->log, GetParam().log);
  // The edit's handler, if it ran, saw the text as it stands.
  for (const std::string& entry : form->log) {
    if (entry.starts_with("change:")) {
      EXPECT_EQ(entry, "change:" + form->edText->Text());
    }
  }
  // The next press, with no dialog open, runs its handler.
  form->failInClick = nullptr;
  form->log.clear();
  ui::automationClick(*form->buAction);
  EXPECT_EQ(form->log, (std::vector<std::string>{"click", "click done"}));
}

INSTANTIATE_TEST_SUITE_P(
    Input, BehindADialog,
    ::testing::Values(BehindDialogCase{"ButtonPressed",
                                       [](TTestForm& form) { ui::automationClick(*form.buAction); },
                                       {"click", "click done"}},
                      BehindDialogCase{"NewTextTwice",
                                       [](TTestForm& form) {
                                         ui::automationSetText(*form.edText, "12");
                                         ui::automationSetText(*form.edText, "345");
                                       },
                                       {"click", "click done", "change:345"}},
                      BehindDialogCase{"NewTextAndPress",
                                       [](TTestForm& form) {
                                         ui::automationSetText(*form.edText, "12");
                                         ui::automationClick(*form.buAction);
                                       },
                                       {"click", "click done", "change:12"}}),
    [](const ::testing::TestParamInfo<BehindDialogCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, ATextHeldBehindADialogIsRaisedAfterTheHeldSettingsChange) {
  TTestForm* form = shownForm();
  form->log.clear();
  app_->onSettingsChange = [form] { form->log.emplace_back("settings"); };
  form->failInClick = [] { toolkit::ShowMessage("waiting"); };
  DialogAnswerer answerer({Answer::ClickOk}, [&] {
    ui::automationSetText(*form->edText, "7");
    ui::notifySettingsChange(*form);
  });
  ui::automationClick(*form->buAction);
  ui::settle();
  // The change reads with the new settings.
  EXPECT_EQ(form->log, (std::vector<std::string>{"click", "click done", "settings", "change:7"}));
}

class CreationHandlerError : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CreationHandlerError, IsShownBeforeAnyWindow) {
  TTestForm::createFailure = [] { raise("in create"); };
  bool windowVisible = true;
  DialogAnswerer answerer({GetParam().answer}, [&] { windowVisible = ui::anyFormVisible(); });
  TTestForm* form = app_->createTestForm();
  TTestForm::createFailure = nullptr;
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "in create." + kTail);
  EXPECT_EQ(answerer.seen[0].owner, nullptr);
  EXPECT_FALSE(windowVisible);
  // Creation carried on as if the handler had returned.
  EXPECT_EQ(form->log, std::vector<std::string>{"create"});
  EXPECT_EQ((*app_)->MainForm(), form);

  bool shown = false;
  ui::later([&] {
    shown = form->Visible();
    ui::requestClose(*form);
  });
  (*app_)->Run();
  if (GetParam().ok) {
    EXPECT_FALSE(app_->endedWith.has_value());
    EXPECT_TRUE(shown);
  } else {
    EXPECT_EQ(app_->endedWith, std::optional<int>(toolkit::kErrorExitStatus));
    EXPECT_FALSE(form->Visible());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CreationHandlerError,
                         ::testing::Values(AnswerCase{"Ok", Answer::ClickOk, true},
                                           AnswerCase{"Cancel", Answer::ClickCancel, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace toolkit_core_cases
