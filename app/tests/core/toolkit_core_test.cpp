// SPDX-License-Identifier: MIT
// The toolkit's core as a user meets it, on whichever widget set this test
// program is linked with: forms built from stored layouts, the change
// events they must not raise, focus and tab order, resizing, the event loop
// and its end, the text cursor's blinking, both dialogs and their
// modality, the default error report and its outcomes, errors at start-up,
// and the settings-change rule. The same cases run against every widget
// set.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_application.h"
#include "support/test_form.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit_errors.h"
#include "ui_driver.h"

namespace {

using namespace std::chrono_literals;

using testing_support::raise;
using testing_support::TestApplication;
using testing_support::TTestForm;
using ui::Answer;
using ui::DialogAnswerer;

// The tables' rows print as their names, as GoogleTest lists them.
template <class Row>
requires requires(const Row& row) { std::string_view(row.name); }
// Checks the toolkit from outside: a test form is built from a stored layout, the ui driver gives
// it input, and the tests compare what is shown and what the form's handlers wrote to its log. The
// ToolkitCore fixture holds a TestApplication for the length of a test, and failures are planted
// through failInClick, failInChange and createFailure. A DialogAnswerer must exist before the step
// that opens a dialog, because that step returns only after the answer. An end of the program is
// recorded in endedWith instead of ending the process, so the state after it can be examined. The
// row structs of the parameterised tests carry a name that becomes the test's name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The text an error dialog puts after the message. Dialog texts are compared whole, so its blank
// line and both sentences count.
const std::string kTail = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

// Owns the application of one test, and with it the forms made through it. A test that needs an
// application of its own first resets app_, as the start-up tests do.
class ToolkitCore : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<TestApplication>(); }
  void TearDown() override {
    // Calls still queued may refer to locals of the finished test and to its forms, so they are
    // dropped before the application goes.
    ui::forgetLater();
    app_.reset();
  }

  // Makes a new form on each call, so a second call opens a second window and takes the activation
  // from the first. The application owns the form; the pointer is only for use.
  TTestForm* shownForm() {
    TTestForm* form = app_->createTestForm();
    ui::showAndActivate(*form);
    return form;
  }

  std::unique_ptr<TestApplication> app_;
};

// --- stored layouts

TEST_F(ToolkitCore, StoredLayoutIsAppliedAndBound) {
  // The window is not shown here, so what follows is the work of creation alone.
  TTestForm* form = app_->createTestForm();
  ASSERT_NE(form, nullptr);
  // FormCreate ran once, and the reference already named the new window.
  EXPECT_EQ(form->log, (std::vector<std::string>{"create", "create done"}));
  EXPECT_EQ(form->referenceDuringCreate, form);
  EXPECT_EQ(form->Name(), "TestForm1");
  EXPECT_EQ(form->Caption(), "stored caption");
  EXPECT_EQ(form->ClientRect(), (toolkit::Rect{40, 60, 300, 200}));
  // Ends the test if the layout left a member unfilled, since the lines below read through these
  // pointers.
  ASSERT_TRUE(form->edText && form->lbResult && form->buAction && form->meNotes);
  EXPECT_EQ(form->edText->Text(), "initial");
  EXPECT_EQ(form->buAction->Caption(), "Action");
  EXPECT_EQ(form->lbResult->Caption(), "lbResult");
  EXPECT_EQ(toolkit::TestSeam::boundsRect(*form->buAction), (toolkit::Rect{180, 10, 100, 25}));
  EXPECT_EQ(form->meNotes->Lines().Count(), 2);
  EXPECT_EQ(form->meNotes->Lines().Strings(1), "two");
  // The edit keeps its place and width; its height follows the font.
  const toolkit::Rect edit = toolkit::TestSeam::boundsRect(*form->edText);
  EXPECT_EQ(edit.left, 10);
  EXPECT_EQ(edit.top, 10);
  EXPECT_EQ(edit.width, 90);
  EXPECT_GT(edit.height, 10);
  // The auto-sized label fits its caption from its stored corner on.
  const toolkit::Rect label = toolkit::TestSeam::boundsRect(*form->lbResult);
  EXPECT_EQ(label.left, 10);
  EXPECT_EQ(label.top, 50);
  EXPECT_GT(label.width, 5);
  EXPECT_GT(label.height, 5);
  // The controls exist in stored order.
  ASSERT_EQ(form->controls().size(), std::size_t{4});
  // Index 2 is the third stored control, although the Tab key reaches the memo only after the
  // button.
  EXPECT_EQ(form->controls()[2]->Name(), "meNotes");
  EXPECT_EQ(form->FindControl("BUACTION"), form->buAction);
  for (const auto& control : form->controls()) EXPECT_TRUE(ui::insideWindow(*control, *form)) << control->Name();
}

TEST_F(ToolkitCore, StoredPixelsAreScaledToTheDisplay) {
  TTestForm* form = shownForm();
  const int dpi = ui::displayDpi(*form);
  // A run on a display set up for it says which DPI it must find.
  if (const char* expected = std::getenv("KMW417_EXPECT_DPI")) {
    EXPECT_EQ(dpi, std::strtol(expected, nullptr, 10));
  }
  // Rounds to the nearest pixel by adding 48, half of 96, before the division. At 144 DPI a height
  // of 25 gives (3600 + 48) / 96 = 38; the driver cuts 37.5 down to 37, which the tolerance of 1
  // below allows.
  const auto scaled = [dpi](int pixels) { return (pixels * dpi + 48) / 96; };
  const ui::DisplaySize client = ui::displaySize(*form);
  EXPECT_NEAR(client.width, scaled(300), 1) << "at " << dpi << " DPI";
  EXPECT_NEAR(client.height, scaled(200), 1) << "at " << dpi << " DPI";
  const ui::DisplaySize button = ui::displaySize(*form->buAction);
  EXPECT_NEAR(button.width, scaled(100), 1);
  EXPECT_NEAR(button.height, scaled(25), 1);
  // Read back at 96 DPI, the stored values come out again.
  EXPECT_EQ(toolkit::TestSeam::boundsRect(*form->buAction), (toolkit::Rect{180, 10, 100, 25}));
}

TEST_F(ToolkitCore, PublishedAccessibleTextsReachTheControls) {
  TTestForm* form = shownForm();
  // These two look at the texts the toolkit holds; the rows below look at what Qt or another
  // widget set passes to a screen reader.
  EXPECT_EQ(toolkit::TestSeam::accessibleName(*form->edText), "Entry");
  EXPECT_EQ(toolkit::TestSeam::accessibleDescription(*form->lbResult), "What the action did");
  // What a screen reader reads: the published texts, and for a control
  // without a name of its own, its text.
  struct Seen {
    toolkit::TControl* control;
    std::string name;
    std::string description;
    ui::Role role;
  };
  // The edit and the memo are read by their published names, the label and the button by the text
  // they show. The label alone has a description.
  const std::vector<Seen> expected{
      {form->edText, "Entry", "", ui::Role::Text},
      {form->meNotes, "Notes", "", ui::Role::Text},
      {form->lbResult, "lbResult", "What the action did", ui::Role::StaticText},
      {form->buAction, "Action", "", ui::Role::PushButton},
  };
  for (const Seen& control : expected) {
    SCOPED_TRACE(control.control->Name());
    EXPECT_EQ(ui::accessibleName(*control.control), control.name);
    EXPECT_EQ(ui::accessibleDescription(*control.control), control.description);
    EXPECT_EQ(ui::accessibleRole(*control.control), control.role);
  }
  // The label's name follows its text; its description stays.
  ui::click(*form->buAction);
  // The click handler changes the caption. Without that change the next check of the name would
  // prove nothing, so the test stops here if it is missing.
  ASSERT_EQ(form->lbResult->Caption(), "clicked");
  EXPECT_EQ(ui::accessibleName(*form->lbResult), "clicked");
  EXPECT_EQ(ui::accessibleDescription(*form->lbResult), "What the action did");
  // A name given while the window is shown is read from then on.
  form->edText->SetAccessibleName("Other entry");
  EXPECT_EQ(ui::accessibleName(*form->edText), "Other entry");
  form->lbResult->SetAccessibleDescription("Another description");
  EXPECT_EQ(ui::accessibleDescription(*form->lbResult), "Another description");
}

// The parameter is the spelling of the class name the layout is stored under; the form's own class
// name stays the same.
class LayoutLookup : public ToolkitCore, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutLookup, IgnoresLetterCase) {
  const toolkit::StoredLayout layout = testing_support::testFormLayout(GetParam());
  toolkit::LayoutList store;
  store.add(layout);
  toolkit::TestSeam::setLayoutStore(**app_, store);
  // A filled member shows the layout was found. A failed look-up would end in an exception or in a
  // form whose members are still null, and either fails the test.
  EXPECT_NE(app_->createTestForm()->edText, nullptr);
}

// The spelling serves as the test's name too, so a new row must differ from the others and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StoredNames, LayoutLookup, ::testing::Values("TTESTFORM", "ttestform", "TTestForm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(ToolkitCore, MissingLayoutFailsAndResetsTheReference) {
  const toolkit::LayoutList empty;
  toolkit::TestSeam::setLayoutStore(**app_, empty);
  try {
    app_->createTestForm();
    // Reached only when creation did not throw.
    FAIL() << "no error";
  } catch (const toolkit::EResNotFound& error) {
    EXPECT_EQ(error.kind(), "EResNotFound");
    EXPECT_STREQ(error.what(),
                 "Form resource TTestForm not found. For resourceless forms CreateNew constructor must be used. See "
                 "the global variable RequireDerivedFormResource.");
  }
  // A failed creation leaves nothing behind: no reference, no main form, no entry in the
  // application's list and no native window.
  EXPECT_EQ(TTestForm::reference, nullptr);
  EXPECT_EQ((*app_)->MainForm(), nullptr);
  EXPECT_TRUE(toolkit::TestSeam::forms(**app_).empty());
  EXPECT_FALSE(ui::formWindowExists("TTestForm"));
}

TEST_F(ToolkitCore, WithoutTheRequirementAMissingLayoutGivesABareWindow) {
  toolkit::RequireDerivedFormResource = false;
  const toolkit::LayoutList empty;
  toolkit::TestSeam::setLayoutStore(**app_, empty);
  TTestForm* form = app_->createTestForm();
  ASSERT_NE(form, nullptr);
  // Nothing fills the members without a layout, so they keep their null. Code that uses such a
  // form must not count on its controls.
  EXPECT_EQ(form->edText, nullptr);
  EXPECT_TRUE(form->controls().empty());
  // No stored OnCreate, so no FormCreate either.
  EXPECT_TRUE(form->log.empty());
}

// One way to spoil a layout that is otherwise good. The function gets the stored edit and changes
// it in place before the form is created.
struct LayoutFault {
  const char* name;
  void (*apply)(toolkit::StoredControl& edit);
};

// Covers layouts that are found but cannot be applied, as opposed to layouts that are missing.
class FaultyLayout : public ToolkitCore, public ::testing::WithParamInterface<LayoutFault> {};

TEST_P(FaultyLayout, FailsWithAReadError) {
  toolkit::StoredLayout layout = testing_support::testFormLayout();
  // The first stored control is the one for edText, so each fault is planted in the edit.
  GetParam().apply(layout.controls[0]);
  toolkit::LayoutList store;
  store.add(layout);
  toolkit::TestSeam::setLayoutStore(**app_, store);
  EXPECT_THROW(app_->createTestForm(), toolkit::EReadError);
  // The reference is already set while a form loads, as FormCreate sees it, so a load that fails
  // has to put it back to null.
  EXPECT_EQ(TTestForm::reference, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyLayout,
    ::testing::Values(LayoutFault{"UnknownProperty",
                                  [](toolkit::StoredControl& edit) {
                                    edit.properties.push_back({"Colour", 3});
                                  }},
                      LayoutFault{"UnknownHandler",
                                  [](toolkit::StoredControl& edit) {
                                    edit.properties.push_back({"OnChange", toolkit::HandlerName{"NoSuchHandler"}});
                                  }},
                      LayoutFault{"UnknownControlClass",
                                  [](toolkit::StoredControl& edit) { edit.className = "TTrackBar"; }},
                      LayoutFault{"MemberOfAnotherType",
                                  [](toolkit::StoredControl& edit) {
                                    edit.className = "TLabel";
                                    // Keeps only the first four properties. The fault meant here
                                    // is the class: a label cannot be stored in edText, which
                                    // points to a TEdit.
                                    edit.properties.resize(4);
                                  }},
                      LayoutFault{"ValueOfTheWrongType",
                                  [](toolkit::StoredControl& edit) {
                                    // A text where a width has to be a whole number.
                                    edit.properties.push_back({"Width", "wide"});
                                  }}),
    [](const ::testing::TestParamInfo<LayoutFault>& info) { return std::string(info.param.name); });

// --- change events, focus, keys and clicks

TEST_F(ToolkitCore, ChangeEventsOnlyAfterLoadingAndWindowCreation) {
  TTestForm* form = shownForm();
  // Neither the stored text nor the native window raised a change.
  EXPECT_EQ(form->log, (std::vector<std::string>{"create", "create done"}));
  // The first key replaces the selected text; every change raises one event.
  form->focusFirstControl();
  // The entry selected the whole text, so the first key replaces the word initial. The keys a, b
  // and Backspace leave a, ab and a, one event for each.
  ui::type("ab");
  ui::press(ui::Key::Backspace);
  // A change made by the program raises its event as well, once for the whole text and not once
  // per character.
  form->edText->SetText("by code");
  EXPECT_EQ(form->log,
            (std::vector<std::string>{"create", "create done", "change:a", "change:ab", "change:a", "change:by code"}));
}

TEST_F(ToolkitCore, FirstFormIsTheMainFormWithItsNativeWindowHidden) {
  TTestForm* first = app_->createTestForm();
  TTestForm* second = app_->createTestForm();
  EXPECT_NE(first, second);
  EXPECT_EQ((*app_)->MainForm(), first);
  // The main form gets its native window on creation, while still hidden. A later form has none
  // until it is shown.
  EXPECT_TRUE(ui::hasNativeWindow(*first));
  EXPECT_FALSE(first->Visible());
  EXPECT_FALSE(ui::shown(*first));
  EXPECT_FALSE(ui::hasNativeWindow(*second));
}

TEST_F(ToolkitCore, WindowsAreDestroyedLastCreatedFirst) {
  std::vector<std::string> gone;
  TTestForm* first = app_->createTestForm();
  TTestForm* second = app_->createTestForm();
  // The destruction hook passes on the form's name, so the two need different names for the order
  // to be seen.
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
  // Proves that the queued checks ran. If the loop ended early, the expectations inside would be
  // skipped without a sound.
  bool checked = false;
  // Queued now but run inside Run(), which returns only after the window is closed. The close
  // request therefore has to be the last step of the checks.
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
    // From the edit the order is button, memo and back to the edit. The label takes no focus.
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
  // Closing the window is the ordinary end: status 0 and no call to end the process, unlike Cancel
  // in an error dialog.
  EXPECT_EQ(toolkit::TestSeam::exitStatus(**app_), 0);
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, MessagesAlreadyWaitingAreDeliveredAfterTheClose) {
  TTestForm* form = app_->createTestForm();
  ui::later([form] {
    // The close comes first; the click waits behind it.
    ui::requestClose(*form);
    // Posted and not sent, so the click is still in the queue when the close has been handled.
    ui::queueClick(*form->buAction);
  });
  (*app_)->Run();
  EXPECT_TRUE((*app_)->Terminated());
  // The handler ran to its end although the loop had been told to stop. Run() delivers what was
  // already waiting before it returns.
  EXPECT_EQ(form->log.back(), "click done");
}

TEST_F(ToolkitCore, ResizingMovesNoControl) {
  TTestForm* form = shownForm();
  // Places are kept in stored order and compared by index, which works because resizing neither
  // adds nor removes a control.
  std::vector<ui::DisplayRect> before;
  for (const auto& control : form->controls()) before.push_back(ui::placeInWindow(*control));
  // One size larger and one smaller than the stored 300 by 200. At 96 DPI the button reaches to
  // 180 + 100 = 280, past the narrow window's 240, and must be cut off there instead of moved.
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
  // Counts entries that are exactly click; the entry click done is a different string. One run of
  // the handler therefore counts once, and the mouse, Space and Enter make 3.
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 3);
  // A click where the button is on the screen reaches it too.
  ui::clickOnScreen(*form->buAction);
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 4);
}

TEST_F(ToolkitCore, AClickInTheEditPlacesTheCaretWithoutSelecting) {
  TTestForm* form = shownForm();
  // Moves the focus to the button first, so that the click on the edit really enters it. Entering
  // by the Tab key would select the whole text.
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
  // Home and three steps to the right put the caret after the third character, a place that
  // neither a fresh entry nor a select-all would give.
  ASSERT_EQ(ui::caretPosition(*form->edText), 3);
  // Another window takes the activation, then this one gets it back.
  TTestForm* other = shownForm();
  EXPECT_TRUE(ui::isActive(*other));
  ui::showAndActivate(*form);
  EXPECT_TRUE(ui::hasFocus(*form->edText));
  // Activation coming back is not a new entry, so the text must not be selected again as it is
  // when Tab enters the edit.
  EXPECT_EQ(ui::selectedText(*form->edText), "");
  EXPECT_EQ(ui::caretPosition(*form->edText), 3);
}

TEST_F(ToolkitCore, FocusGivenBackAfterADialogKeepsTheCaret) {
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  // The dialog opens from the change handler, while the key that caused the change is still being
  // handled.
  form->failInChange = [] { toolkit::ShowMessage("from the edit"); };
  {
    DialogAnswerer answerer({Answer::ClickOk});
    ui::type("x");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  }
  // Taken out before the Backspace below. That key also raises a change, and the answerer that
  // could close another dialog is gone.
  form->failInChange = nullptr;
  ui::settle();
  EXPECT_TRUE(ui::isActive(*form));
  EXPECT_EQ(form->FocusedControl(), form->edText);
  // Not entered anew: nothing is selected, and Backspace takes one
  // character.
  EXPECT_EQ(ui::selectedText(*form->edText), "");
  ui::press(ui::Key::Backspace);
  // The typed x is removed and the old text is left. Had the dialog's end selected the text,
  // Backspace would have emptied the edit.
  EXPECT_EQ(form->edText->Text(), "initial");
}

// --- the text cursor

TEST_F(ToolkitCore, CaretStandsStillShownAfterTheTimeoutAndBlinksAgainOnAKey) {
  // Long enough to see the desktop's blinking (half a second each way
  // here) before it ends.
  constexpr auto kTimeout = 2000ms;
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  toolkit::TestSeam::widgetSet(*toolkit::Application).setCursorBlinkTimeout(kTimeout);
  // Two phases of half a second fit into 1200 ms, so a blinking cursor is seen both shown and
  // hidden, and the look ends before the 2000 ms are over.
  ui::SeenCaret seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && seen.hidden) << "blinking before the timeout";
  // Past the timeout.
  ui::watchCaret(*form->edText, kTimeout - 1200ms + 300ms);
  // The look before this one only passes time. It lasts 2000 - 1200 + 300 = 1100 ms, so this one
  // begins about 2300 ms after the timeout was set, 300 ms past it.
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown) << "shown after the timeout";
  EXPECT_FALSE(seen.hidden) << "standing still after the timeout";
  // The program's own change moves the cursor, which goes on standing
  // still where it is now.
  form->edText->SetText("  changed by the program");
  ui::settle();
  // Moving the cursor from the program must not count as input. The two spaces at the start of the
  // new text keep letters away from the first place in the edit.
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown) << "shown after a change of the text";
  EXPECT_FALSE(seen.hidden) << "standing still after a change of the text";
  ui::press(ui::Key::End);
  // End is pressed with the cursor standing still, and the key alone brings the blinking back,
  // whether or not it moves the cursor.
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && seen.hidden) << "blinking again after a key";
  // The timeout counts afresh from that key.
  ui::watchCaret(*form->edText, kTimeout - 1200ms + 300ms);
  seen = ui::watchCaret(*form->edText, 1200ms);
  EXPECT_TRUE(seen.shown && !seen.hidden) << "standing still again after the timeout";
}

// One kind of input to a cursor that has stopped blinking, and whether that input has to start it
// again.
struct CaretInput {
  const char* name;
  void (*give)(TTestForm& form);
  bool blinksAgain;
};

// Begins with the cursor already standing still, so a row tests only the effect of its own input.
class CaretStandingStill : public ToolkitCore, public ::testing::WithParamInterface<CaretInput> {};

TEST_P(CaretStandingStill, BlinksAgainOnlyOnAButtonOrKey) {
  // Long enough to see the blinking after the input before it ends.
  constexpr auto kTimeout = 1500ms;
  TTestForm* form = shownForm();
  form->focusFirstControl();
  ui::press(ui::Key::End);
  toolkit::TestSeam::widgetSet(*toolkit::Application).setCursorBlinkTimeout(kTimeout);
  ui::watchCaret(*form->edText, kTimeout + 300ms);
  // Longer than one phase of the blinking, so a cursor that still blinked would be caught changing
  // and the test would stop here.
  ui::SeenCaret seen = ui::watchCaret(*form->edText, 700ms);
  ASSERT_TRUE(seen.shown && !seen.hidden) << "standing still before the input";
  GetParam().give(*form);
  // Long enough to see a change between phases and short enough to end before the timeout of 1500
  // ms counted from the input.
  seen = ui::watchCaret(*form->edText, 900ms);
  if (GetParam().blinksAgain) {
    EXPECT_TRUE(seen.shown && seen.hidden) << "blinking after the input";
    // Adds 1500 - 900 + 300 = 900 ms to the 900 ms already watched, which makes 1800 ms since the
    // input and so 300 ms past the timeout.
    ui::watchCaret(*form->edText, kTimeout - 900ms + 300ms);
    seen = ui::watchCaret(*form->edText, 700ms);
    EXPECT_TRUE(seen.shown && !seen.hidden) << "standing still again once the timeout has passed";
  } else {
    EXPECT_TRUE(seen.shown && !seen.hidden) << "still standing still";
  }
}

// A button press counts as input from the user, while moving the pointer over the edit does not.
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
    // Four periods of 900 ms make 3600 ms, more than twice the timeout of 1500 ms. Blinking in the
    // later periods is possible only if the key at the end of each one restarts the count.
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
  // The first Tab leads from the edit to the button, the second to the memo.
  ASSERT_EQ(form->FocusedControl(), form->meNotes);
  EXPECT_TRUE(ui::hasFocus(*form->meNotes));
  // No auto-select in the memo: the caret is at the start.
  ui::type("0");
  // Goes to the end of the line and not of the text, so Enter splits the memo after its first
  // line.
  ui::press(ui::Key::End);
  ui::press(ui::Key::Enter);
  ui::type("3");
  // The stored lines are one and two. Typing 0 at the start gives 0one, and the 3 lands on the new
  // line between them.
  EXPECT_EQ(form->meNotes->Text(), "0one\n3\ntwo");
  ui::press(ui::Key::Tab);
  EXPECT_EQ(form->FocusedControl(), form->edText);
  toolkit::TMemoLines& lines = form->meNotes->Lines();
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  lines.Add("first");
  // An empty line counts like any other and shows as two line breaks in a row in the text.
  lines.Add("");
  lines.Add("third");
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(form->meNotes->Text(), "first\n\nthird");
  // Three lines have the indexes 0 to 2, so 3 is the first one outside.
  EXPECT_THROW(lines.Strings(3), std::out_of_range);
}

TEST_F(ToolkitCore, MemoWrapsWordsWithoutScrollBars) {
  // The memo wraps at its own width, so long lines stay readable without a horizontal bar.
  const ui::SeenMemo seen = ui::seeMemo(*shownForm()->meNotes);
  EXPECT_TRUE(seen.wrapsWords);
  EXPECT_FALSE(seen.verticalScrollBar);
  EXPECT_FALSE(seen.horizontalScrollBar);
}

TEST_F(ToolkitCore, EditHasNoLengthLimit) {
  TTestForm* form = shownForm();
  // Above 32767, the length at which a Qt line edit stops unless it is told otherwise.
  const std::string longText(40000, '7');
  form->edText->SetText(longText);
  EXPECT_EQ(form->edText->Text(), longText);
}

TEST_F(ToolkitCore, TextsCrossAsUtf8) {
  TTestForm* form = shownForm();
  // Holds characters of two, three and four bytes in UTF-8; the last takes two units in UTF-16,
  // the form Qt keeps texts in. The literal is split before the e because e is a hexadecimal digit
  // and would be read as part of the escape.
  const std::string text =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x82\xac \xf0\x9f\x98\x80";
  form->edText->SetText(text);
  form->lbResult->SetCaption(text);
  EXPECT_EQ(form->edText->Text(), text);
  EXPECT_EQ(form->lbResult->Caption(), text);
}

// --- the dialogs

struct LineBreakCase {
  const char* name;
  const char* text;
  // What the box has to show, with line breaks as single line feeds. The error dialog's tests add
  // kTail to it.
  const char* shown;
};

// Tests the breaks through ShowMessage; ErrorDialog uses the same kind of rows for the other
// dialog.
class MessageLineBreaks : public ToolkitCore, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(MessageLineBreaks, AreNormalised) {
  DialogAnswerer answerer({Answer::ClickOk});
  toolkit::ShowMessage(GetParam().text);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, GetParam().shown);
}

// A carriage return and a line feed next to each other, in either order, make one break, and two
// of the same kind make two. Pairs are taken from the left: in LfCrLf the first two characters
// form one break and the last line feed a second.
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
  // The caption is the application's title, which comes from the name of the test program.
  EXPECT_EQ(seen.caption, "toolkit_core_test");
  EXPECT_EQ(seen.text, "Version 16 May 16");
  EXPECT_FALSE(seen.anyIcon);
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"&OK"});
  EXPECT_EQ(seen.defaultButton, "&OK");
  // The shown form is the active window, so the dialog belongs to it.
  EXPECT_EQ(seen.owner, form);
  EXPECT_TRUE(seen.centredOnScreen);
  EXPECT_TRUE(seen.otherWindowsDisabled);
}

TEST_F(ToolkitCore, MessageTextIsShownAsPlainUtf8) {
  // Contains a tag and an entity. A box that took the text as markup would draw a bold 1 and a
  // single ampersand, and the record of what is drawn would differ from the text.
  const std::string text =
      "Gr\xc3\xbc\xc3\x9f"
      "e <b>1</b> &amp;";
  DialogAnswerer answerer({Answer::ClickOk});
  toolkit::ShowMessage(text);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, text);
}

TEST_F(ToolkitCore, EmptyMessageShowsOnlyCaptionAndButton) {
  // Enter works without a click because the only button is the default one.
  DialogAnswerer answerer({Answer::Enter});
  toolkit::ShowMessage("");
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "");
  EXPECT_EQ(answerer.seen[0].buttons.size(), std::size_t{1});
}

struct AnswerCase {
  const char* name;
  Answer answer;
  // Whether the answer means OK. Only some suites read it: ShowMessage gives no result, so the
  // rows of MessageDialogClosing carry it without effect.
  bool ok;
};

// There is no row for Cancel, as a message box has no such button.
class MessageDialogClosing : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageDialogClosing, EveryWayReturns) {
  TTestForm* form = shownForm();
  DialogAnswerer answerer({GetParam().answer});
  toolkit::ShowMessage("close me");
  EXPECT_EQ(answerer.seen.size(), std::size_t{1});
  // Gives the window system time to hand the activation back to the form before it is checked.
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

// Covers the result of ShowErrorDialog alone; what the application does with that result is tested
// by ErrorDialogEnd.
class ErrorDialogAnswers : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ErrorDialogAnswers, GiveOkOnlyForOk) {
  shownForm();
  DialogAnswerer answerer({GetParam().answer});
  // True means go on. Enter presses OK, the default button, while Escape and the window's close
  // button stand for Cancel.
  EXPECT_EQ(toolkit::ShowErrorDialog("m"), GetParam().ok);
  EXPECT_EQ(answerer.seen.size(), std::size_t{1});
}

INSTANTIATE_TEST_SUITE_P(Ways, ErrorDialogAnswers,
                         ::testing::Values(AnswerCase{"OkClicked", Answer::ClickOk, true},
                                           AnswerCase{"Enter", Answer::Enter, true},
                                           AnswerCase{"CancelClicked", Answer::ClickCancel, false},
                                           AnswerCase{"Escape", Answer::Escape, false},
                                           AnswerCase{"CloseButton", Answer::CloseButton, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Covers the dialog called directly, with no exception behind it.
class ErrorDialog : public ToolkitCore, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(ErrorDialog, AsShown) {
  shownForm();
  DialogAnswerer answerer({Answer::ClickOk});
  EXPECT_TRUE(toolkit::ShowErrorDialog(GetParam().text));
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  const ui::SeenDialog& seen = answerer.seen[0];
  EXPECT_EQ(seen.caption, "toolkit_core_test");
  // The dialog adds only the tail. The message m or a, b, c on three lines gets no closing point
  // here, since that is the work of the error report that calls it.
  EXPECT_EQ(seen.text, GetParam().shown + kTail);
  EXPECT_TRUE(seen.errorIcon);
  std::vector<std::string> buttons = seen.buttons;
  // The order of the buttons depends on the platform, so they are sorted before the comparison.
  // The ampersand sorts before letters, which puts OK first.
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
  // Runs inside FormCreate, and it need not fail. It is static because it has to be set before the
  // form exists, and it is cleared afterwards so that later forms do not run it.
  TTestForm::createFailure = [] { toolkit::ShowMessage("from FormCreate"); };
  // Starts as true, so the check below holds only if the hook ran and saw no window.
  bool windowVisible = true;
  DialogAnswerer answerer({Answer::Escape}, [&] { windowVisible = ui::anyFormVisible(); });
  TTestForm* form = app_->createTestForm();
  TTestForm::createFailure = nullptr;
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, "from FormCreate");
  // The form is not yet a window that could own the dialog, so the box stands alone.
  EXPECT_EQ(answerer.seen[0].owner, nullptr);
  EXPECT_FALSE(windowVisible);
  EXPECT_EQ(form->log.back(), "create done");
  EXPECT_FALSE(form->Visible());
}

TEST_F(ToolkitCore, DialogIsModalOverEveryWindowAndFocusComesBack) {
  TTestForm* form = shownForm();
  form->failInClick = [] { toolkit::ShowMessage("from the button"); };
  // The two sizes are compared with each other and not with a fixed number, since the log already
  // holds the entries of creation and of the click that opened the dialog.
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
  // One entry from the click that opened the dialog; the click made behind it neither ran nor was
  // kept for later.
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), std::string("click")), 1);
}

TEST_F(ToolkitCore, OwnerIsTheActiveWindowElseTheMainWindowElseNone) {
  {
    // No window yet: the dialog stands alone.
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("alone");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    EXPECT_EQ(answerer.seen[0].owner, nullptr);
  }
  // Created but never shown. As the main form it can own a dialog all the same.
  TTestForm* form = app_->createTestForm();
  {
    // A main window that is not active owns it.
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("main");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    EXPECT_EQ(answerer.seen[0].owner, form);
  }
  ui::showAndActivate(*form);
  TTestForm* second = shownForm();
  {
    DialogAnswerer answerer({Answer::ClickOk});
    toolkit::ShowMessage("active");
    ASSERT_EQ(answerer.seen.size(), std::size_t{1});
    // The active second window wins over the main window.
    EXPECT_EQ(answerer.seen[0].owner, second);
  }
}

// --- the default error report

struct PointCase {
  const char* name;
  const char* message;
  // The message as the report changes it, before kTail is added.
  const char* shown;
};

// Tests the report that HandleException makes of an error thrown in a handler, not the dialog
// called directly.
class ErrorMessagePoint : public ToolkitCore, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ErrorMessagePoint, GetsOnePoint) {
  TTestForm* form = shownForm();
  const std::string message = GetParam().message;
  // Copies the message into the handler, which the form keeps and runs later, at the click.
  form->failInClick = [message] { raise(message); };
  DialogAnswerer answerer({Answer::ClickOk});
  ui::click(*form->buAction);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text, GetParam().shown + kTail);
  EXPECT_EQ(answerer.seen[0].caption, "toolkit_core_test");
  EXPECT_TRUE(answerer.seen[0].errorIcon);
}

// A point is added only when the message is not empty and does not already end in one. Two points
// stay two, and an empty message leaves the tail alone in the box.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessagePoint,
                         ::testing::Values(PointCase{"NoPoint", "Floating point overflow", "Floating point overflow."},
                                           PointCase{"Point", "Done.", "Done."},
                                           PointCase{"TwoPointsKept", "Wait..", "Wait.."},
                                           PointCase{"LineBreaks", "one\r\ntwo", "one\ntwo."},
                                           PointCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(ToolkitCore, ErrorKindsOfTheToolkitShowTheirMessage) {
  TTestForm* form = shownForm();
  // Thrown from the change handler, so the report is seen to work for keys as well as for clicks
  // and for the toolkit's own error classes.
  form->failInChange = [] { throw toolkit::EReadError("line one\r\nline two"); };
  DialogAnswerer answerer({Answer::ClickOk});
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
  // The next click would otherwise fail again, with no answerer left to close its dialog.
  form->failInClick = nullptr;
  ui::settle();
  EXPECT_TRUE(ui::isActive(*form));
  ui::click(*form->buAction);
  EXPECT_EQ(form->log.back(), "click done");
  EXPECT_FALSE((*app_)->Terminated());
}

// The three answers that do not mean OK. In a real run they end the process; here the status is
// only recorded, so the test can go on and look at the form.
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
  // Both a click and a change of text would normally log something. After the recorded end neither
  // may start a handler.
  ui::click(*form->buAction);
  form->edText->SetText("changed");
  EXPECT_EQ(form->log.size(), logged);
  // The end by an error does not go through Terminate(), so the two ways to end can be told apart.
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
  // Emptied so that a second end, if one came, would show in the last check.
  app_->endedWith.reset();
  // No dialog may open: the answerer would see it.
  DialogAnswerer answerer({Answer::ClickOk});
  try {
    // Throws so that HandleException() has an exception in flight to report. It is handed only a
    // sender and not the error, hence the call inside the catch block.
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
    // Takes the mouse for a control that was not clicked, so a normal release of the button's own
    // press cannot explain the result.
    ui::captureMouse(*form->meNotes);
    capturedInHandler = ui::mouseCaptured();
    raise("while holding the mouse");
  };
  // Starts as true, so false can only come from the hook having looked while the dialog was open.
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
  // The click still reaches its handler after Terminate(). The entry click shows that it started,
  // and the missing click done shows that the error broke it off.
  ui::click(*form->buAction);
  ui::settle();
  EXPECT_EQ(form->log.back(), "click");
  EXPECT_TRUE(answerer.seen.empty());
  EXPECT_FALSE(ui::anyDialogOpen());
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, ErrorsBeforeInitializeAreDropped) {
  // The fixture's application has to go before another is made, because the toolkit keeps a single
  // current one.
  app_.reset();
  // Made without Initialize(), the state this test is about.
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
  // Dropping the error must not stop the application either.
  EXPECT_FALSE(toolkit::TestSeam::halted(*fresh));
}

TEST_F(ToolkitCore, AnErrorWhileOneIsReportedEndsTheProgramAtOnce) {
  TTestForm* form = shownForm();
  // No handler starts behind the dialog, but the loop's own work does: a
  // settings change heard while the loop's error is reported fails in turn.
  app_->onSettingsChange = [] { raise("second"); };
  std::optional<int> endedWhileOpen;
  DialogAnswerer answerer({Answer::ClickOk}, [&] {
    // Runs the failing settings action while the dialog of the first error is open. The second
    // error finds a report already in progress.
    ui::notifySettingsChange(*form);
    ui::settle();
    // Copied while the dialog is still open, which shows that the end did not wait for an answer.
    endedWhileOpen = app_->endedWith;
  });
  try {
    raise("first");
  } catch (...) {
    (*app_)->HandleException(&**app_);
  }
  // Only the first error got a dialog; the second ended the program without one.
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(endedWhileOpen, std::optional<int>(toolkit::kErrorExitStatus));
}

// --- no handler starts behind a dialog

struct BehindDialogCase {
  const char* name;
  // What reaches the window while the handler waits in its dialog.
  void (*behind)(TTestForm& form);
  // The handlers that ran, in order, once the dialog is closed.
  std::vector<std::string> log;
};

// The click comes as an automation press, which can also reach a button whose window is blocked by
// a dialog. That is how input gets behind the dialog in these rows.
class BehindADialog : public ToolkitCore, public ::testing::WithParamInterface<BehindDialogCase> {};

TEST_P(BehindADialog, NoHandlerStartsAndTheNextClickWorks) {
  TTestForm* form = shownForm();
  // Drops the creation entries, so the log can be compared whole.
  form->log.clear();
  form->failInClick = [] { toolkit::ShowMessage("waiting"); };
  std::vector<std::string> logWhileOpen;
  {
    // A second dialog, if one opened, is answered and counted.
    DialogAnswerer answerer({Answer::ClickOk, Answer::ClickOk}, [&] {
      // The hook runs once per dialog. On a second one it returns at once, so the input is not
      // repeated and no chain of dialogs can start.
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
  // The waiting handler is the only entry while the dialog is open, so the input behind it has
  // started nothing yet.
  EXPECT_EQ(logWhileOpen, std::vector<std::string>{"click"});
  EXPECT_EQ(form->log, GetParam().log);
  // The edit's handler, if it ran, saw the text as it stands.
  for (const std::string& entry : form->log) {
    // A change held until the dialog closed has to report the edit's present text, not the text at
    // the time the change was made.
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

// A press behind the dialog is dropped, while a change of text is kept and raised once after the
// handler has ended. Setting 12 and then 345 therefore gives a single event with 345.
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
    // The text comes first and the settings change second, yet they have to be handled the other
    // way round.
    ui::automationSetText(*form->edText, "7");
    ui::notifySettingsChange(*form);
  });
  ui::automationClick(*form->buAction);
  ui::settle();
  // The change reads with the new settings.
  EXPECT_EQ(form->log, (std::vector<std::string>{"click", "click done", "settings", "change:7"}));
}

// Has one row for going on and one for ending, since an error in FormCreate is reported while the
// form is still being made.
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

  // Set from inside the loop and read after it, because closing the window leaves it marked as
  // visible.
  bool shown = false;
  // Closes the window so that Run() returns when the answer was OK. With Cancel the program has
  // already ended, and the form is never shown.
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

// --- errors at start-up

// For the start-up runs, which make their own application object.
std::optional<int> startupEndedWith;
// Set only if CreateForm returns. It is shared by startWithoutLayout and the test, which resets it
// for each row.
bool startupReachedRun = false;

// Follows the order of a program's own start, with two replacements: a store that holds no layout
// and a process end that only notes the status. Both have to be in place before CreateForm, which
// throws here, so the lines after it must not be reached.
void startWithoutLayout() {
  static const toolkit::LayoutList noLayouts;
  toolkit::RequireDerivedFormResource = true;
  toolkit::TestSeam::setLayoutStore(*toolkit::Application, noLayouts);
  toolkit::TestSeam::setProcessEnd(*toolkit::Application, [](int status) { startupEndedWith = status; });
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(TTestForm::reference);
  startupReachedRun = true;
  toolkit::Application->Run();
}

// Runs the whole start through RunProgram, which catches the error that leaves the start-up
// function and turns it into a report and a status.
class StartupError : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StartupError, IsReportedAndEndsWithTheErrorStatus) {
  // RunProgram makes its own application, so the fixture's must be gone first.
  app_.reset();
  startupEndedWith.reset();
  startupReachedRun = false;
  // Anything but null: the failed creation must reset it.
  TTestForm::reference = reinterpret_cast<TTestForm*>(&startupEndedWith);
  DialogAnswerer answerer({GetParam().answer});
  int argc = 1;
  char name[] = "toolkit_core_test";
  // Ends in a null pointer as the arguments of main do; argc does not count it.
  char* argv[] = {name, nullptr};
  // Returns with Cancel and Escape too, because the replaced process end comes back instead of
  // ending the test program.
  const int status = toolkit::RunProgram(argc, argv, startWithoutLayout);
  EXPECT_EQ(status, toolkit::kErrorExitStatus);
  EXPECT_FALSE(startupReachedRun);
  EXPECT_EQ(TTestForm::reference, nullptr);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(answerer.seen[0].text,
            "Form resource TTestForm not found. For resourceless forms CreateNew constructor must be used. See the "
            "global variable RequireDerivedFormResource." +
                kTail);
  // OK ends the program as start-up fails; any other answer ended it
  // already, from the dialog.
  EXPECT_EQ(startupEndedWith.has_value(), !GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Answers, StartupError,
                         ::testing::Values(AnswerCase{"Ok", Answer::ClickOk, true},
                                           AnswerCase{"Cancel", Answer::ClickCancel, false},
                                           AnswerCase{"Escape", Answer::Escape, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// --- settings changes

TEST_F(ToolkitCore, ASettingsNotificationRunsTheActionOnce) {
  TTestForm* form = shownForm();
  // A change of text is no change of settings, so the count must still be 0 on the next line.
  form->edText->SetText("typed");
  EXPECT_EQ(app_->settingsChanges, 0);
  ui::notifySettingsChange(*form);
  // The action has already run when the notification returns, as no handler is busy to hold it
  // back.
  EXPECT_EQ(app_->settingsChanges, 1);
}

TEST_F(ToolkitCore, AnErrorInTheSettingsActionIsReported) {
  TTestForm* form = shownForm();
  // The action runs from the toolkit and not from a handler of the form, and its error still has
  // to reach the same report.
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
  // Two answers, used in order: the first closes the message, the second the report of the error
  // thrown after it.
  DialogAnswerer answerer({Answer::ClickOk, Answer::ClickOk});
  ui::click(*form->buAction);
  ui::settle();
  ASSERT_EQ(answerer.seen.size(), std::size_t{2});
  EXPECT_EQ(app_->settingsChanges, 0);
  EXPECT_FALSE(app_->endedWith.has_value());
}

TEST_F(ToolkitCore, ASettingsChangeWhileAHandlerWaitsTakesEffectAfterIt) {
  TTestForm* form = shownForm();
  // Starts at a value the count never takes, so 0 below shows that the handler got past its dialog
  // and read it.
  int seenInHandler = -1;
  form->failInClick = [&] {
    toolkit::ShowMessage("waiting");
    // Read after the dialog has closed but before the handler returns. The change must still be
    // waiting here, so that a handler sees the same settings from start to end.
    seenInHandler = app_->settingsChanges;
  };
  DialogAnswerer answerer({Answer::ClickOk}, [&] { ui::notifySettingsChange(*form); });
  ui::click(*form->buAction);
  ASSERT_EQ(answerer.seen.size(), std::size_t{1});
  EXPECT_EQ(seenInHandler, 0);
  // Runs once as soon as the handler is done, without a further event from the test.
  EXPECT_EQ(app_->settingsChanges, 1);
}

// --- the title

TEST(ToolkitTitle, IsTheFileNameWithoutExtension) {
  // Only the part after the last dot of the file name is cut: my.tool.v2.exe keeps my.tool.v2, and
  // the dot in the folder x.y is left alone. A name that begins with its only dot, such as
  // .hidden, leaves an empty title.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/bin/calc.exe", "calc"}, {"/usr/bin/kmw417", "kmw417"}, {"/x/my.tool.v2.exe", "my.tool.v2"},
      {"/x.y/run", "run"},           {"/home/u/.hidden", ""},       {"calc.exe", "calc"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(toolkit::TitleFromExecutablePath(path), title) << path;
#ifdef _WIN32
  // Checked on Windows alone, where a backslash separates folders; elsewhere it may be part of a
  // file name.
  EXPECT_EQ(toolkit::TitleFromExecutablePath("C:\\Program Files\\KMW417\\kmw417.exe"), "kmw417");
#endif
}

// The title comes from the running program's own file, so renaming the test program changes this
// text and the dialog captions compared above.
TEST_F(ToolkitCore, TitleNamesTheProgram) { EXPECT_EQ((*app_)->Title(), "toolkit_core_test"); }

}  // namespace
