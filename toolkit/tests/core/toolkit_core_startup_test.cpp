// SPDX-License-Identifier: MIT
// The toolkit core's cases: errors at start-up, before the main window exists.
// The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

// For the start-up runs, which make their own application object.
std::optional<int> startupEndedWith;
bool startupReachedRun = false;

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

class StartupError : public ToolkitCore, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StartupError, IsReportedAndEndsWithTheErrorStatus) {
  app_.reset();
  startupEndedWith.reset();
  startupReachedRun = false;
  // Anything but null: the failed creation must reset it.
  TTestForm::reference = reinterpret_cast<TTestForm*>(&startupEndedWith);
  DialogAnswerer answerer({GetParam().answer});
  int argc = 1;
  char name[] = "toolkit_core_test";
  char* argv[] = {name, nullptr};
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

}  // namespace toolkit_core_cases
