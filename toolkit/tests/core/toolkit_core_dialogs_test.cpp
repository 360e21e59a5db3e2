// SPDX-License-Identifier: MIT
// The toolkit core's cases: both dialogs as shown, their line breaks, every way of closing them, their modality and
// their owner. The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

// Opens message and error dialogs through the toolkit and checks what was on screen, what the call
// returned and where the focus went afterwards. Each case sets up a DialogAnswerer before the call
// that opens the dialog, because that call comes back only once the dialog is closed. The answerer
// gives the planned answer, records each dialog in `seen`, and can run a callback while the dialog
// is still open. Cases that differ only in text or in the way of closing share one parameterised
// test.
class MessageLineBreaks : public ToolkitCore, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(MessageLineBreaks, AreNormalised) {
  DialogAnswerer answerer({Answer::ClickOk});
  toolkit::ShowMessage(GetParam().text);
  // An assertion that stops the test, since the next line reads the first element of `seen`.
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, GetParam().shown);
}

// A CR and an LF side by side, in either order, make one break, paired from the left; two equal
// characters make two. So in "a\n\r\nb" the LF and CR pair up, the last LF stands alone, and the
// result is "a\n\nb".
INSTANTIATE_TEST_SUITE_P(
    Breaks, MessageLineBreaks,
    ::testing::Values(LineBreakCase{"Cr", "a\rb", "a\nb"}, LineBreakCase{"Lf", "a\nb", "a\nb"},
                      LineBreakCase{"CrLf", "a\r\nb", "a\nb"}, LineBreakCase{"LfCr", "a\n\rb", "a\nb"},
                      LineBreakCase{"CrCr", "a\r\rb", "a\n\nb"}, LineBreakCase{"LfLf", "a\n\nb", "a\n\nb"},
                      LineBreakCase{"CrLfCrLf", "a\r\n\r\nb", "a\n\nb"}, LineBreakCase{"LfCrLf", "a\n\r\nb", "a\n\nb"},
                      LineBreakCase{"TrailingCr", "a\r", "a\n"}, LineBreakCase{"None", "plain", "plain"}),
    [](const ::testing::TestParamInfo<LineBreakCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, MessageDialogAsShown) {
  TTestForm* form = shownForm();
  DialogAnswerer answerer({Answer::ClickOk});
  toolkit::ShowMessage("Version 16 May 16");
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  const ui::SeenDialog& seen = answerer.seen[0];
  EXPECT_EQ(seen.caption, "toolkit_core_test");
  EXPECT_EQ(seen.text, "Version 16 May 16");
  EXPECT_FALSE(seen.anyIcon);
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"&OK"});
  EXPECT_EQ(seen.defaultButton, "&OK");
  EXPECT_EQ(seen.owner, form);
  EXPECT_TRUE(seen.centredOnScreen);
  EXPECT_TRUE(seen.otherWindowsDisabled);
}

// Markup has to appear letter for letter: a dialog that took the text as rich text would swallow
// the tags and turn the entity into a bare ampersand.
TEST_F(ToolkitCore, MessageTextIsShownAsPlainUtf8) {
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the "e" would become part of the escape before it.
  const std::string text =
      "Gr\xc3\xbc\xc3\x9f"
      "e <b>1</b> &amp;";
  DialogAnswerer answerer({Answer::ClickOk});
  toolkit::ShowMessage(text);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, text);
}

TEST_F(ToolkitCore, EmptyMessageShowsOnlyCaptionAndButton) {
  DialogAnswerer answerer({Answer::Enter});
  toolkit::ShowMessage("");
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "");
  EXPECT_EQ(answerer.seen[0].buttons.size(), std::size_t{1});
}

class MessageDialogClosing : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageDialogClosing, EveryWayReturns) {
  TTestForm* form = shownForm();
  DialogAnswerer answerer({GetParam().answer});
  toolkit::ShowMessage("close me");
  EXPECT_EQ(answerer.seen.size(), std::size_t{1});
  // Lets the window system finish closing the dialog and hand activation back before the state is
  // checked.
  ui::settle();
  EXPECT_FALSE(ui::anyDialogOpen());
  EXPECT_TRUE(ui::isActive(*form));
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageDialogClosing,
                         ::testing::Values(AnswerCase{"OkClicked", Answer::ClickOk, true},
                                           AnswerCase{"Enter", Answer::Enter, true},
                                           AnswerCase{"Escape", Answer::Escape, true},
                                           AnswerCase{"CloseButton", Answer::CloseButton, true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class ErrorDialogAnswers : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ErrorDialogAnswers, GiveOkOnlyForOk) {
  shownForm();
  DialogAnswerer answerer({GetParam().answer});
  EXPECT_EQ(toolkit::ShowErrorDialog("m"), GetParam().ok);
  EXPECT_EQ(answerer.seen.size(), std::size_t{1});
}

// Enter counts as OK because OK is the default button; Escape and the window's close button count
// as Cancel, so the call returns false for them.
INSTANTIATE_TEST_SUITE_P(Ways, ErrorDialogAnswers,
                         ::testing::Values(AnswerCase{"OkClicked", Answer::ClickOk, true},
                                           AnswerCase{"Enter", Answer::Enter, true},
                                           AnswerCase{"CancelClicked", Answer::ClickCancel, false},
                                           AnswerCase{"Escape", Answer::Escape, false},
                                           AnswerCase{"CloseButton", Answer::CloseButton, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class ErrorDialog : public ToolkitCore, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(ErrorDialog, AsShown) {
  shownForm();
  DialogAnswerer answerer({Answer::ClickOk});
  EXPECT_TRUE(toolkit::ShowErrorDialog(GetParam().text));
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  const ui::SeenDialog& seen = answerer.seen[0];
  EXPECT_EQ(seen.caption, "toolkit_core_test");
  // The line breaks are normalised before the fixed tail is added: "a\r\nb\rc" is expected as
  // "a\nb\nc" followed by kTail, and an empty message as kTail alone.
  EXPECT_EQ(seen.text, GetParam().shown + kTail);
  EXPECT_TRUE(seen.errorIcon);
  std::vector<std::string> buttons = seen.buttons;
  // Sorted so that the order in which a platform lays out its buttons doesn't matter. "&OK" comes
  // first because the ampersand sorts before letters.
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"&OK", "Cancel"}));
  EXPECT_EQ(seen.defaultButton, "&OK");
  EXPECT_TRUE(seen.centredOnScreen);
  EXPECT_TRUE(seen.otherWindowsDisabled);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorDialog,
                         ::testing::Values(LineBreakCase{"OneLine", "Disk full.", "Disk full."},
                                           LineBreakCase{"LineBreaksInside", "a\r\nb\rc", "a\nb\nc"},
                                           LineBreakCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<LineBreakCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ToolkitCore, MessageFromTheCreationHandlerStandsAloneBeforeTheWindow) {
  TTestForm::createFailure = [] { toolkit::ShowMessage("from FormCreate"); };
  // Starts out true so that the check below fails if the callback never runs.
  bool windowVisible = true;
  DialogAnswerer answerer({Answer::Escape}, [&] { windowVisible = ui::anyFormVisible(); });
  TTestForm* form = app_->createTestForm();
  // The hook is static and outlives this form, so it is cleared before another form's creation
  // could run it.
  TTestForm::createFailure = nullptr;
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "from FormCreate");
  EXPECT_EQ(answerer.seen[0].owner, nullptr);
  EXPECT_FALSE(windowVisible);
  // The handler went on to its end after the dialog closed, yet creating the form did not show it.
  EXPECT_EQ(form->log.back(), "create done");
  EXPECT_FALSE(form->Visible());
}

TEST_F(ToolkitCore, DialogIsModalOverEveryWindowAndFocusComesBack) {
  TTestForm* form = shownForm();
  form->failInClick = [] { toolkit::ShowMessage("from the button"); };
  // Both counts start equal, so comparing them proves nothing if the callback never ran; the text
  // check covers that, as textAfterInput would then still be empty rather than "initial".
  std::size_t loggedWhileOpen = 0;
  std::size_t loggedAfterInput = 0;
  std::string textAfterInput;
  DialogAnswerer answerer({Answer::Escape}, [&] {
    // While the dialog is open, input to the window goes nowhere.
    loggedWhileOpen = form->log.size();
    ui::clickOnScreen(*form->buAction);
    ui::type("x");
    loggedAfterInput = form->log.size();
    textAfterInput = form->edText->Text();
  });
  // A real click gives the button the focus and opens the dialog.
  ui::click(*form->buAction);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(loggedAfterInput, loggedWhileOpen);
  EXPECT_EQ(textAfterInput, "initial");
  ui::settle();
  EXPECT_TRUE(ui::isActive(*form));
  EXPECT_TRUE(ui::hasFocus(*form->buAction));
  EXPECT_EQ(form->log.back(), "click done");
  // Counted after settling, so a click that was merely held back and delivered once the dialog
  // closed would show up as a second entry. Whole entries are compared, so "click done" isn't
  // counted.
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 1);
}

// Goes through the choices from last to first: no window at all, then a main window that isn't
// active, then an active window that isn't the main one. The order matters, because each step
// keeps the windows of the step before.
TEST_F(ToolkitCore, OwnerIsTheActiveWindowElseTheMainWindowElseNone) {
  {
    // No window yet: the dialog stands alone.
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("alone");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    EXPECT_EQ(answerer.seen[0].owner, nullptr);
  }
  // The first form created becomes the main form; it is not shown yet, so it can't be the active
  // window.
  TTestForm* form = app_->createTestForm();
  {
    // A main window that is not active owns it.
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("main");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    EXPECT_EQ(answerer.seen[0].owner, form);
  }
  ui::showAndActivate(*form);
  // Shown after the main form was activated, so this one is now active while the first remains the
  // main form. Only a rule that prefers the active window gives `second` as the owner.
  TTestForm* second = shownForm();
  {
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("active");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    EXPECT_EQ(answerer.seen[0].owner, second);
  }
}

}  // namespace toolkit_core_cases
