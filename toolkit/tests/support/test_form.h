// SPDX-License-Identifier: MIT
#pragma once

// The test window: a window class of the tests' own with one control of
// each kind, handlers that record what ran and can be told to fail, and
// its stored layout. It uses the toolkit's core alone, so the tests of
// either widget set share it.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/stored_layout.h"

namespace testing_support {

class TTestForm : public toolkit::TForm {
 public:
  toolkit::TEdit* edText = nullptr;
  toolkit::TLabel* lbResult = nullptr;
  toolkit::TButton* buAction = nullptr;
  toolkit::TMemo* meNotes = nullptr;

  // Written by the handlers, in order.
  std::vector<std::string> log;
  // Set: run by that handler after it has logged (to fail, or to open a
  // dialog).
  std::function<void()> failInCreate;
  std::function<void()> failInClick;
  std::function<void()> failInChange;
  // Tells the tests which windows went, in which order.
  std::function<void(const std::string&)> onDestroy;
  // What the program-wide reference named while FormCreate ran.
  static TTestForm* reference;
  // Set: every FormCreate runs it (the window does not exist before).
  static std::function<void()> createFailure;
  TTestForm* referenceDuringCreate = nullptr;

  ~TTestForm() override {
    if (onDestroy) onDestroy(Name());
  }

  void FormCreate(toolkit::TObject* /*Sender*/) {
    referenceDuringCreate = reference;
    log.emplace_back("create");
    if (failInCreate) failInCreate();
    if (createFailure) createFailure();
    log.emplace_back("create done");
  }
  void buActionClick(toolkit::TObject* /*Sender*/) {
    log.emplace_back("click");
    lbResult->SetCaption("clicked");
    if (failInClick) failInClick();
    log.emplace_back("click done");
  }
  void edTextChange(toolkit::TObject* /*Sender*/) {
    log.emplace_back("change:" + edText->Text());
    if (failInChange) failInChange();
  }

  const toolkit::TPublished& published() const override {
    static const toolkit::TPublished table =
        toolkit::TPublished("TTestForm")
            .field("edText", &TTestForm::edText, {.name = "Entry"})
            .field("lbResult", &TTestForm::lbResult, {.description = "What the action did"})
            .field("buAction", &TTestForm::buAction)
            .field("meNotes", &TTestForm::meNotes, {.name = "Notes"})
            .method("FormCreate", &TTestForm::FormCreate)
            .method("buActionClick", &TTestForm::buActionClick)
            .method("edTextChange", &TTestForm::edTextChange);
    return table;
  }
};

inline TTestForm* TTestForm::reference = nullptr;
inline std::function<void()> TTestForm::createFailure;

// Its layout, stored under a name in other letter case than the class.
inline toolkit::StoredLayout testFormLayout(std::string_view storedName = "TTESTFORM") {
  using namespace std::string_view_literals;
  using toolkit::HandlerName;
  return toolkit::StoredLayout{
      storedName,
      "TestForm1"sv,
      {{"Left"sv, 40},
       {"Top"sv, 60},
       {"Width"sv, 300},
       {"Height"sv, 200},
       {"Caption"sv, "stored caption"sv},
       {"OnCreate"sv, HandlerName{"FormCreate"}}},
      {
          {"edText"sv,
           "TEdit"sv,
           {{"Left"sv, 10},
            {"Top"sv, 10},
            {"Width"sv, 90},
            {"Height"sv, 21},
            {"OnChange"sv, HandlerName{"edTextChange"}},
            {"TabOrder"sv, 0},
            {"Text"sv, "initial"sv}}},
          {"lbResult"sv,
           "TLabel"sv,
           {{"Left"sv, 10}, {"Top"sv, 50}, {"Width"sv, 5}, {"Height"sv, 5}, {"Caption"sv, "lbResult"sv}}},
          {"meNotes"sv,
           "TMemo"sv,
           {{"Left"sv, 10},
            {"Top"sv, 80},
            {"Width"sv, 150},
            {"Height"sv, 60},
            {"Lines"sv, toolkit::TextLines{"one"sv, "two"sv}},
            {"TabOrder"sv, 2}}},
          {"buAction"sv,
           "TButton"sv,
           {{"Left"sv, 180},
            {"Top"sv, 10},
            {"Width"sv, 100},
            {"Height"sv, 25},
            {"Caption"sv, "Action"sv},
            {"OnClick"sv, HandlerName{"buActionClick"}},
            {"TabOrder"sv, 1}}},
      }};
}

[[noreturn]] inline void raise(const std::string& message) { throw std::runtime_error(message); }

}  // namespace testing_support
