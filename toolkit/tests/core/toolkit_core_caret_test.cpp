// SPDX-License-Identifier: MIT
// The toolkit core's cases: the text cursor's blinking and its standing still, the memo, the edit's length and texts as
// UTF-8. The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

TEST_F(ToolkitCore, CaretStandsStillShownAfterTheTimeoutAndBlinksAgainOnAKey) {
  // Long enough to see the desktop's blinking (half a second each way
  // here) before it ends.
  constexpr auto kTimeout = 2000ms;
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  toolkit::TestSeam::widgetSet(*toolkit::Application).setCursorBlinkTimeout(kTimeout);
  ui::SeenCaret seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && seen.hidden) << "blinking before the timeout";
  // Past the timeout.
  ui::watchCaret(*form->edText, kTimeout - 1200ms + 300ms);
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown) << "shown after the timeout";
  EXPECT_FALSE(seen.hidden) << "standing still after the timeout";
  // The program's own change moves the cursor, which goes on standing
  // still where it is now.
  form->edText->SetText("  changed by the program");
  ui::settle();
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown) << "shown after a change of the text";
  EXPECT_FALSE(seen.hidden) << "standing still after a change of the text";
  ui::press(ui::Key::End);
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && seen.hidden) << "blinking again after a key";
  // The timeout counts afresh from that key.
  ui::watchCaret(*form->edText, kTimeout - 1200ms + 300ms);
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && !seen.hidden) << "standing still again after the timeout";
}

struct CaretInput {
  const char* name;
  void (*give)(TTestForm& form);
  bool blinksAgain;
};

class CaretStandingStill : public ToolkitCore, public ::testing::WithParamInterface<CaretInput> {};

TEST_P(CaretStandingStill, BlinksAgainOnlyOnAButtonOrKey) {
  // Long enough to see the blinking after the input before it ends.
  constexpr auto kTimeout = 1500ms;
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  toolkit::TestSeam::widgetSet(*toolkit::Application).setCursorBlinkTimeout(kTimeout);
  ui::watchCaret(*form->edText, kTimeout + 300ms);
  ui::SeenCaret seen = ui::watchCaret(*form->edText, 700ms);
  ASSERT_TRUE(seen.shown && !seen.hidden) << "standing still before the input";
  GetParam().give(*form);
  seen = ui::watchCaret(*form->edText, 900ms);
  if (GetParam().blinksAgain) {
    EXPECT_TRUE(seen.shown && seen.hidden) << "blinking after the input";
    ui::watchCaret(*form->edText, kTimeout - 900ms + 300ms);
    seen = ui::watchCaret(*form->edText, 700ms);
    EXPECT_TRUE(seen.shown && !seen.hidden) << "standing still again once the timeout has passed";
  } else {
    EXPECT_TRUE(seen.shown && !seen.hidden) << "still standing still";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CaretStandingStill,
    ::testing::Values(CaretInput{"MouseButton", [](TTestForm& form) { ui::click(*form.edText); }, true},
                      CaretInput{"PointerMotion", [](TTestForm& form) { ui::movePointerOver(*form.edText); }, false}),
    [](const ::testing::TestParamInfo<CaretInput>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, KeysMoreOftenThanTheTimeoutKeepTheCaretBlinking) {
  constexpr auto kTimeout = 1500ms;
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  toolkit::TestSeam::widgetSet(*toolkit::Application).setCursorBlinkTimeout(kTimeout);
  // A key every 900 ms, for well past one timeout.
  for (int i = 0; i < 4; ++i) {
    const ui::SeenCaret seen = ui::watchCaret(*form->edText, 900ms);
    EXPECT_TRUE(seen.shown && seen.hidden) << "blinking in period " << i;
    ui::press(ui::Key::End);
  }
}

TEST_F(ToolkitCore, MemoTakesEnterAsANewLineAndTabMovesOn) {
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::Tab);
  ui::press(ui::Key::Tab);
  ASSERT_EQ(form->FocusedControl(), form->meNotes);
  EXPECT_TRUE(ui::hasFocus(*form->meNotes));
  // No auto-select in the memo: the caret is at the start.
  ui::type("0");
  ui::press(ui::Key::End);
  ui::press(ui::Key::Enter);
  ui::type("3");
  EXPECT_EQ(form->meNotes->Text(), "0one\n3\ntwo");
  ui::press(ui::Key::Tab);
  EXPECT_EQ(form->FocusedControl(), form->edText);
  toolkit::TMemoLines& lines = form->meNotes->Lines();
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  lines.Add("first");
  lines.Add("");
  lines.Add("third");
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(form->meNotes->Text(), "first\n\nthird");
  EXPECT_THROW(lines.Strings(3), std::out_of_range);
}

TEST_F(ToolkitCore, MemoWrapsWordsWithoutScrollBars) {
  const ui::SeenMemo seen = ui::seeMemo(*shownForm()->meNotes);
  EXPECT_TRUE(seen.wrapsWords);
  EXPECT_FALSE(seen.verticalScrollBar);
  EXPECT_FALSE(seen.horizontalScrollBar);
}

TEST_F(ToolkitCore, EditHasNoLengthLimit) {
  TTestForm* form = shownForm();
  const std::string longText(40000, '7');
  form->edText->SetText(longText);
  EXPECT_EQ(form->edText->Text(), longText);
}

TEST_F(ToolkitCore, TextsCrossAsUtf8) {
  TTestForm* form = shownForm();
  const std::string text =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x82\xac \xf0\x9f\x98\x80";
  form->edText->SetText(text);
  form->lbResult->SetCaption(text);
  EXPECT_EQ(form->edText->Text(), text);
  EXPECT_EQ(form->lbResult->Caption(), text);
}

}  // namespace toolkit_core_cases
