// SPDX-License-Identifier: MIT
// The toolkit core's cases: the default error report: its point, its outcomes, and the errors it drops.
// The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

// Makes handlers of a test form throw, lets a DialogAnswerer answer the report that opens, and
// checks what the report showed and how the program stands afterwards. Errors arrive through the
// form's click and change handlers, through the settings action, or by calling HandleException
// directly. The answerer has to exist before the error is raised, because it handles dialogs that
// open from then on. An ended program shows as a status in app_->endedWith, which stays empty
// while the program goes on.
struct PointCase {
  const char* name;
  const char* message;
  // The report's text up to its fixed tail; the test appends kTail before comparing.
  const char* shown;
};

class ErrorMessagePoint : public ToolkitCore, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ErrorMessagePoint, GetsOnePoint) {
  TTestForm* form = shownForm();
  const std::string message = GetParam().message;
  form->failInClick = [message] { raise(message); };
  DialogAnswerer answerer({Answer::ClickOk});
  ui::click(*form->buAction);
  // Asserted rather than expected, since seen[0] below would index an empty vector if no dialog
  // opened.
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, GetParam().shown + kTail);
  EXPECT_EQ(answerer.seen[0].caption, "toolkit_core_test");
  EXPECT_TRUE(answerer.seen[0].errorIcon);
}

// A point is added only where one is missing: "Done." stays as it is, while "one\r\ntwo" becomes
// "one\ntwo.". An empty message gets no point, so its report is kTail alone.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessagePoint,
                         ::testing::Values(PointCase{"NoPoint", "Floating point overflow", "Floating point overflow."},
                                           PointCase{"Point", "Done.", "Done."},
                                           PointCase{"TwoPointsKept", "Wait..", "Wait.."},
                                           PointCase{"LineBreaks", "one\r\ntwo", "one\ntwo."},
                                           PointCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, ErrorKindsOfTheToolkitShowTheirMessage) {
  TTestForm* form = shownForm();
  form->failInChange = [] { throw toolkit::EReadError("line one\r\nline two"); };
  DialogAnswerer answerer({Answer::ClickOk});
  // Typed keys go to the focused control, so the edit needs the focus before its change handler
  // can fail.
  form->focusFirstControl();
  ui::type("a");
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "line one\nline two." + kTail);
}

TEST_F(ToolkitCore, OkAbandonsTheHandlerAndTheWindowStaysUsable) {
  TTestForm* form = shownForm();
  form->failInClick = [] { raise("boom"); };
  {
    DialogAnswerer answerer({Answer::ClickOk});
    ui::click(*form->buAction);
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  }
  // What the handler did before the failure stays; what came after did
  // not run.
  EXPECT_EQ(form->log.back(), "click");
  EXPECT_EQ(form->lbResult->Caption(), "clicked");
  EXPECT_FALSE(app_->endedWith.has_value());
  // Without this the second click would throw again and open a report that no answerer is there to
  // close.
  form->failInClick = nullptr;
  ui::settle();
  EXPECT_TRUE(ui::isActive(*form));
  ui::click(*form->buAction);
  // "click done" is logged only when the handler gets past the point where failInClick runs.
  EXPECT_EQ(form->log.back(), "click done");
  EXPECT_FALSE((*app_)->Terminated());
}

class ErrorDialogEnd : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ErrorDialogEnd, EndsTheProgramWithTheErrorStatus) {
  TTestForm* form = shownForm();
  form->failInClick = [] { raise("boom"); };
  {
    DialogAnswerer answerer({GetParam().answer});
    ui::click(*form->buAction);
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  }
  EXPECT_EQ(app_->endedWith, std::optional<int>(toolkit::kErrorExitStatus));
  // No handler runs after the end, and reporting never set Terminated.
  const std::size_t logged = form->log.size();
  // Either action would normally add to the log: the click "click", the new text "change:changed".
  ui::click(*form->buAction);
  form->edText->SetText("changed");
  EXPECT_EQ(form->log.size(), logged);
  EXPECT_FALSE((*app_)->Terminated());
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorDialogEnd,
                         ::testing::Values(AnswerCase{"Cancel", Answer::ClickCancel, false},
                                           AnswerCase{"Escape", Answer::Escape, false},
                                           AnswerCase{"CloseButton", Answer::CloseButton, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, ErrorsAfterTheProgramEndedAreDropped) {
  TTestForm* form = shownForm();
  form->failInClick = [] { raise("first"); };
  {
    DialogAnswerer answerer({Answer::ClickCancel});
    ui::click(*form->buAction);
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  }
  ASSERT_TRUE(app_->endedWith.has_value());
  // Cleared so that a second end would show up as a new value instead of hiding behind the first
  // status.
  app_->endedWith.reset();
  // No dialog may open: the answerer would see it.
  DialogAnswerer answerer({Answer::ClickOk});
  // HandleException is not handed the error, so it is called inside the catch block, where the
  // exception is still the current one.
  try {
    raise("later");
  } catch (...) {
    (*app_)->HandleException(nullptr);
  }
  ui::settle();
  EXPECT_TRUE(answerer.seen.empty());
  EXPECT_FALSE(ui::anyDialogOpen());
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, MouseCaptureIsReleasedBeforeTheReport) {
  TTestForm* form = shownForm();
  bool capturedInHandler = false;
  form->failInClick = [form, &capturedInHandler] {
    ui::captureMouse(*form->meNotes);
    capturedInHandler = ui::mouseCaptured();
    raise("while holding the mouse");
  };
  // Starts as true, so the check for false also proves that the callback ran while the report was
  // open.
  bool capturedWhileOpen = true;
  DialogAnswerer answerer({Answer::ClickOk}, [&] { capturedWhileOpen = ui::mouseCaptured(); });
  EXPECT_FALSE(ui::mouseCaptured());
  ui::click(*form->buAction);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_TRUE(capturedInHandler);
  EXPECT_FALSE(capturedWhileOpen);
  EXPECT_FALSE(ui::mouseCaptured());
}

TEST_F(ToolkitCore, ErrorsAfterTerminateAreDroppedWhileHandlersStillRun) {
  TTestForm* form = shownForm();
  form->failInClick = [] { raise("after the close"); };
  (*app_)->Terminate();
  // No dialog may open: the answerer would see it.
  DialogAnswerer answerer({Answer::ClickOk});
  ui::click(*form->buAction);
  ui::settle();
  // The last entry shows that the handler ran up to its failure, so an error really was raised and
  // dropped.
  EXPECT_EQ(form->log.back(), "click");
  EXPECT_TRUE(answerer.seen.empty());
  EXPECT_FALSE(ui::anyDialogOpen());
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, ErrorsBeforeInitializeAreDropped) {
  // The fixture's application goes first, so that the fresh one does not exist beside it.
  app_.reset();
  TestApplication fresh(TestApplication::Layouts::TestForm, false);
  DialogAnswerer answerer({Answer::ClickOk});
  try {
    raise("too early");
  } catch (...) {
    fresh->HandleException(nullptr);
  }
  ui::settle();
  EXPECT_TRUE(answerer.seen.empty());
  EXPECT_FALSE(ui::anyDialogOpen());
  EXPECT_FALSE(toolkit::TestSeam::halted(*fresh));
}

TEST_F(ToolkitCore, AnErrorWhileOneIsReportedEndsTheProgramAtOnce) {
  TTestForm* form = shownForm();
  // No handler starts behind the dialog, but the loop's own work does: a
  // settings change heard while the loop's error is reported fails in turn.
  app_->onSettingsChange = [] { raise("second"); };
  std::optional<int> endedWhileOpen;
  // Settling inside the callback delivers the settings change before OK is clicked, so
  // endedWhileOpen can only come from the second error, not from the answer.
  DialogAnswerer answerer({Answer::ClickOk}, [&] {
    ui::notifySettingsChange(*form);
    ui::settle();
    endedWhileOpen = app_->endedWith;
  });
  try {
    raise("first");
  } catch (...) {
    (*app_)->HandleException(&**app_);
  }
  // One dialog for two errors: the second ends the program without a report of its own.
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(endedWhileOpen, std::optional<int>(toolkit::kErrorExitStatus));
}

}  // namespace toolkit_core_cases
