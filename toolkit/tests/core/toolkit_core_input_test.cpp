// SPDX-License-Identifier: MIT
// The toolkit core's cases: change events, the main form, the order windows go, the event loop and its end, focus, keys
// and clicks. The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

TEST_F(ToolkitCore, ChangeEventsOnlyAfterLoadingAndWindowCreation) {
  TTestForm* form = shownForm();
  // Neither the stored text nor the native window raised a change.
  EXPECT_EQ(form->log, (std::vector<std::string>{"create", "create done"}));
  // The first key replaces the selected text; every change raises one event.
  form->focusFirstControl();
  ui::type("ab");
  ui::press(ui::Key::Backspace);
  form->edText->SetText("by code");
  EXPECT_EQ(form->log,
            (std::vector<std::string>{"create", "create done", "change:a", "change:ab", "change:a", "change:by code"}));
}

TEST_F(ToolkitCore, FirstFormIsTheMainFormWithItsNativeWindowHidden) {
  TTestForm* first = app_->createTestForm();
  TTestForm* second = app_->createTestForm();
  EXPECT_NE(first, second);
  EXPECT_EQ((*app_)->MainForm(), first);
  EXPECT_TRUE(ui::hasNativeWindow(*first));
  EXPECT_FALSE(first->Visible());
  EXPECT_FALSE(ui::shown(*first));
  EXPECT_FALSE(ui::hasNativeWindow(*second));
}

TEST_F(ToolkitCore, WindowsAreDestroyedLastCreatedFirst) {
  std::vector<std::string> gone;
  TTestForm* first = app_->createTestForm();
  TTestForm* second = app_->createTestForm();
  first->SetName("first");
  second->SetName("second");
  first->onDestroy = [&gone](const std::string& name) { gone.push_back(name); };
  second->onDestroy = first->onDestroy;
  toolkit::TestSeam::destroyForms(**app_);
  EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ((*app_)->MainForm(), nullptr);
}

TEST_F(ToolkitCore, RunShowsTheWindowFocusedAndClosingEndsTheLoop) {
  TTestForm* form = app_->createTestForm();
  bool checked = false;
  ui::later([&] {
    ui::settle();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(ui::isActive(*form));
    EXPECT_TRUE(ui::shownNormal(*form));
    EXPECT_EQ(form->ClientRect(), (toolkit::Rect{40, 60, 300, 200}));
    // The first control in tab order has the focus with its text selected.
    EXPECT_EQ(form->FocusedControl(), form->edText);
    EXPECT_TRUE(ui::hasFocus(*form->edText));
    EXPECT_EQ(ui::selectedText(*form->edText), "initial");
    // The tab order is the stored one, not the order of creation, both ways.
    ui::press(ui::Key::Tab);
    EXPECT_EQ(form->FocusedControl(), form->buAction);
    EXPECT_TRUE(ui::hasFocus(*form->buAction));
    ui::press(ui::Key::Tab);
    EXPECT_EQ(form->FocusedControl(), form->meNotes);
    EXPECT_TRUE(ui::hasFocus(*form->meNotes));
    ui::press(ui::Key::ShiftTab);
    EXPECT_EQ(form->FocusedControl(), form->buAction);
    ui::press(ui::Key::Tab);
    ui::press(ui::Key::Tab);
    // Back into the edit by keyboard: the whole text is selected again.
    EXPECT_EQ(form->FocusedControl(), form->edText);
    EXPECT_TRUE(ui::hasFocus(*form->edText));
    EXPECT_EQ(ui::selectedText(*form->edText), "initial");
    checked = true;
    ui::requestClose(*form);
  });
  (*app_)->Run();
  EXPECT_TRUE(checked);
  EXPECT_TRUE((*app_)->Terminated());
  // Closing ended the program; the window stays until shutdown.
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(ui::shown(*form));
  EXPECT_EQ(toolkit::TestSeam::exitStatus(**app_), 0);
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, MessagesAlreadyWaitingAreDeliveredAfterTheClose) {
  TTestForm* form = app_->createTestForm();
  ui::later([form] {
    // The close comes first; the click waits behind it.
    ui::requestClose(*form);
    ui::queueClick(*form->buAction);
  });
  (*app_)->Run();
  EXPECT_TRUE((*app_)->Terminated());
  EXPECT_EQ(form->log.back(), "click done");
}

TEST_F(ToolkitCore, ResizingMovesNoControl) {
  TTestForm* form = shownForm();
  std::vector<ui::DisplayRect> before;
  for (const auto& control : form->controls()) before.push_back(ui::placeInWindow(*control));
  for (const ui::DisplaySize size : {ui::DisplaySize{600, 400}, ui::DisplaySize{240, 160}}) {
    ui::resize(*form, size);
    EXPECT_NEAR(ui::displaySize(*form).width, size.width, 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(ui::placeInWindow(*form->controls()[i]), before[i])
          << form->controls()[i]->Name() << " at " << size.width << "x" << size.height;
    }
    EXPECT_EQ(toolkit::TestSeam::boundsRect(*form->buAction), (toolkit::Rect{180, 10, 100, 25}));
  }
}

TEST_F(ToolkitCore, ButtonsRunTheirHandlerOnClickEnterAndSpace) {
  TTestForm* form = shownForm();
  ui::click(*form->buAction);
  EXPECT_TRUE(ui::hasFocus(*form->buAction));
  ui::press(ui::Key::Space);
  ui::press(ui::Key::Enter);
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 3);
  // A click where the button is on the screen reaches it too.
  ui::clickOnScreen(*form->buAction);
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 4);
}

TEST_F(ToolkitCore, AClickInTheEditPlacesTheCaretWithoutSelecting) {
  TTestForm* form = shownForm();
  ui::click(*form->buAction);
  ui::click(*form->edText);
  EXPECT_EQ(form->FocusedControl(), form->edText);
  EXPECT_EQ(ui::selectedText(*form->edText), "");
}

TEST_F(ToolkitCore, FocusGivenBackKeepsTheCaretWhereItWas) {
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::Home);
  for (int i = 0; i < 3; ++i) ui::press(ui::Key::Right);
  ASSERT_EQ(ui::caretPosition(*form->edText), 3);
  // Another window takes the activation, then this one gets it back.
  TTestForm* other = shownForm();
  EXPECT_TRUE(ui::isActive(*other));
  ui::showAndActivate(*form);
  EXPECT_TRUE(ui::hasFocus(*form->edText));
  EXPECT_EQ(ui::selectedText(*form->edText), "");
  EXPECT_EQ(ui::caretPosition(*form->edText), 3);
}

TEST_F(ToolkitCore, FocusGivenBackAfterADialogKeepsTheCaret) {
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  form->failInChange = [] { toolkit::ShowMessage("from the edit"); };
  {
    DialogAnswerer answerer({Answer::ClickOk});
    ui::type("x");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  }
  form->failInChange = nullptr;
  ui::settle();
  EXPECT_TRUE(ui::isActive(*form));
  EXPECT_EQ(form->FocusedControl(), form->edText);
  // Not entered anew: nothing is selected, and Backspace takes one
  // character.
  EXPECT_EQ(ui::selectedText(*form->edText), "");
  ui::press(ui::Key::Backspace);
  EXPECT_EQ(form->edText->Text(), "initial");
}

}  // namespace toolkit_core_cases
