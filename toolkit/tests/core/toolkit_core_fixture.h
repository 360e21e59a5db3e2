// SPDX-License-Identifier: MIT
// What every case of the toolkit core shares: a test application with its
// test form, the error report's fixed tail, the rows of the tables that
// more than one section uses, and the names the rows print as.
#pragma once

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

#include "core/ui_driver.h"
#include "support/test_application.h"
#include "support/test_form.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit_errors.h"

// In a named namespace, so that the fixture is one class in every file of
// the test program, as GoogleTest requires of one test suite.
namespace toolkit_core_cases {

using namespace std::chrono_literals;

using testing_support::raise;
using testing_support::TestApplication;
using testing_support::TTestForm;
using ui::Answer;
using ui::DialogAnswerer;

// The tables' rows print as their names, as GoogleTest lists them.
template <class Row>
requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const std::string kTail = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

class ToolkitCore : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<TestApplication>(); }
  void TearDown() override {
    ui::forgetLater();
    app_.reset();
  }

  TTestForm* shownForm() {
    TTestForm* form = app_->createTestForm();
    ui::showAndActivate(*form);
    return form;
  }

  std::unique_ptr<TestApplication> app_;
};

// A text as a handler gives it, and as the dialog shows it.
struct LineBreakCase {
  const char* name;
  const char* text;
  const char* shown;
};

// A way of answering a dialog, and whether it counts as OK.
struct AnswerCase {
  const char* name;
  Answer answer;
  bool ok;
};

}  // namespace toolkit_core_cases
