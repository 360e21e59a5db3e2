// SPDX-License-Identifier: MIT
// The toolkit core's cases: forms built from stored layouts: applied and bound, scaled to the display, their accessible
// texts, looked up by name, and the ways a layout fails. The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

TEST_F(ToolkitCore, StoredLayoutIsAppliedAndBound) {
  TTestForm* form = app_->createTestForm();
  ASSERT_NE(form, nullptr);
  // FormCreate ran once, and the reference already named the new window.
  EXPECT_EQ(form->log, (std::vector<std::string>{"create", "create done"}));
  EXPECT_EQ(form->referenceDuringCreate, form);
  EXPECT_EQ(form->Name(), "TestForm1");
  EXPECT_EQ(form->Caption(), "stored caption");
  EXPECT_EQ(form->ClientRect(), (toolkit::Rect{40, 60, 300, 200}));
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
  ASSERT_EQ(form->lbResult->Caption(), "clicked");
  EXPECT_EQ(ui::accessibleName(*form->lbResult), "clicked");
  EXPECT_EQ(ui::accessibleDescription(*form->lbResult), "What the action did");
  // A name given while the window is shown is read from then on.
  form->edText->SetAccessibleName("Other entry");
  EXPECT_EQ(ui::accessibleName(*form->edText), "Other entry");
  form->lbResult->SetAccessibleDescription("Another description");
  EXPECT_EQ(ui::accessibleDescription(*form->lbResult), "Another description");
}

class LayoutLookup : public ToolkitCore, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutLookup, IgnoresLetterCase) {
  const toolkit::StoredLayout layout = testing_support::testFormLayout(GetParam());
  toolkit::LayoutList store;
  store.add(layout);
  toolkit::TestSeam::setLayoutStore(**app_, store);
  EXPECT_NE(app_->createTestForm()->edText, nullptr);
}

INSTANTIATE_TEST_SUITE_P(StoredNames, LayoutLookup, ::testing::Values("TTESTFORM", "ttestform", "TTestForm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(ToolkitCore, MissingLayoutFailsAndResetsTheReference) {
  const toolkit::LayoutList empty;
  toolkit::TestSeam::setLayoutStore(**app_, empty);
  try {
    app_->createTestForm();
    FAIL() << "no error";
  } catch (const toolkit::EResNotFound& error) {
    EXPECT_EQ(error.kind(), "EResNotFound");
    EXPECT_STREQ(error.what(),
                 "Form resource TTestForm not found. For resourceless forms CreateNew constructor must be used. See "
                 "the global variable RequireDerivedFormResource.");
  }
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
  EXPECT_EQ(form->edText, nullptr);
  EXPECT_TRUE(form->controls().empty());
  // No stored OnCreate, so no FormCreate either.
  EXPECT_TRUE(form->log.empty());
}

struct LayoutFault {
  const char* name;
  void (*apply)(toolkit::StoredControl& edit);
};

class FaultyLayout : public ToolkitCore, public ::testing::WithParamInterface<LayoutFault> {};

TEST_P(FaultyLayout, FailsWithAReadError) {
  toolkit::StoredLayout layout = testing_support::testFormLayout();
  GetParam().apply(layout.controls[0]);
  toolkit::LayoutList store;
  store.add(layout);
  toolkit::TestSeam::setLayoutStore(**app_, store);
  EXPECT_THROW(app_->createTestForm(), toolkit::EReadError);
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
                                    edit.properties.resize(4);
                                  }},
                      LayoutFault{"ValueOfTheWrongType",
                                  [](toolkit::StoredControl& edit) {
                                    edit.properties.push_back({"Width", "wide"});
                                  }}),
    [](const ::testing::TestParamInfo<LayoutFault>& info) { return std::string(info.param.name); });

}  // namespace toolkit_core_cases
