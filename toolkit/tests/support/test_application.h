// SPDX-License-Identifier: MIT
#pragma once

// The test application: a fresh application object per test over whatever
// widget set the test program is linked with, with the test window's
// layout (or the program's own), an end of the process that only records
// its status, and a settings-change action that counts its runs. Every GUI
// test builds its application object through this class.

#include <functional>
#include <optional>

#include "test_form.h"
#include "test_seam.h"
#include "toolkit/application.h"
#include "toolkit/stored_layout.h"

namespace testing_support {

class TestApplication {
 public:
  enum class Layouts { TestForm, Program };

  // Initialize runs at once unless `initialize` is false.
  explicit TestApplication(Layouts layouts = Layouts::TestForm, bool initialize = true) {
    store_.add(layout_);
    toolkit::RequireDerivedFormResource = true;
    TTestForm::reference = nullptr;
    if (layouts == Layouts::TestForm) toolkit::TestSeam::setLayoutStore(app_, store_);
    toolkit::TestSeam::setProcessEnd(app_, [this](int status) { endedWith = status; });
    toolkit::TestSeam::setSettingsChangeAction(app_, [this] {
      ++settingsChanges;
      if (onSettingsChange) onSettingsChange();
    });
    if (initialize) app_.Initialize();
  }

  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;
  ~TestApplication() { TTestForm::createFailure = nullptr; }

  toolkit::TApplication& operator*() { return app_; }
  toolkit::TApplication* operator->() { return &app_; }

  TTestForm* createTestForm() {
    app_.CreateForm(TTestForm::reference);
    return TTestForm::reference;
  }

  // The status the program ended itself with, if it did.
  std::optional<int> endedWith;
  // Runs of the settings-change action, and what else it does.
  int settingsChanges = 0;
  std::function<void()> onSettingsChange;

 private:
  toolkit::StoredLayout layout_ = testFormLayout();
  toolkit::LayoutList store_;
  toolkit::TApplication app_;
};

}  // namespace testing_support
