#pragma once

// Shared pieces of the GUI tests: answering a dialog as a user would, and a
// small window class of the tests' own with one control of each kind.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/stored_layout.h"

namespace testing_support {

// What a user sees of a message box.
struct SeenDialog {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  QWidget* owner = nullptr;
  QPoint centre;
  QPoint screenCentre;
};

inline SeenDialog describe(QMessageBox& box) {
  SeenDialog seen;
  seen.caption = box.windowTitle();
  seen.text = box.text();
  seen.icon = box.icon();
  for (QAbstractButton* button : box.buttons()) seen.buttons << button->text();
  if (box.defaultButton() != nullptr) seen.defaultButton = box.defaultButton()->text();
  seen.owner = box.parentWidget();
  seen.centre = box.frameGeometry().center();
  seen.screenCentre = box.screen()->geometry().center();
  return seen;
}

inline QAbstractButton* buttonCaptioned(QMessageBox& box, const QString& caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

// Ways a user closes a dialog.
enum class Answer { ClickOk, ClickCancel, Enter, Escape, CloseButton };

inline void give(QMessageBox& box, Answer answer) {
  switch (answer) {
    case Answer::ClickOk:
      QTest::mouseClick(buttonCaptioned(box, QStringLiteral("&OK")), Qt::LeftButton);
      break;
    case Answer::ClickCancel:
      QTest::mouseClick(buttonCaptioned(box, QStringLiteral("Cancel")), Qt::LeftButton);
      break;
    case Answer::Enter:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case Answer::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case Answer::CloseButton:
      // What the window manager's close request turns into.
      box.close();
      break;
  }
}

// Answers the dialogs that open from now on, one after the other: each is
// described into `seen` and closed with the next of `answers`. Start it
// before the action that opens the first dialog.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<Answer> answers, std::function<void(QMessageBox&)> whileOpen = {})
      : answers_(std::move(answers)), whileOpen_(std::move(whileOpen)) {
    schedule();
  }
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;
  ~DialogAnswerer() = default;

  std::vector<SeenDialog> seen;

 private:
  void schedule() {
    if (next_ >= answers_.size()) return;
    // Timers die with the answerer, so one that outlives its dialogs
    // stops looking.
    QTimer::singleShot(10, &context_, [this] { poll(); });
  }

  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      schedule();
      return;
    }
    seen.push_back(describe(*box));
    if (whileOpen_) whileOpen_(*box);
    const Answer answer = answers_[next_++];
    give(*box, answer);
    schedule();
  }

  std::vector<Answer> answers_;
  std::function<void(QMessageBox&)> whileOpen_;
  std::size_t next_ = 0;
  QObject context_;
};

// A window class of the tests: an edit, a label, a button and a memo, with
// handlers that record what ran and can be told to fail.
class TTestForm : public toolkit::TForm {
 public:
  toolkit::TEdit* edText = nullptr;
  toolkit::TLabel* lbResult = nullptr;
  toolkit::TButton* buAction = nullptr;
  toolkit::TMemo* meNotes = nullptr;

  // Written by the handlers, in order.
  std::vector<std::string> log;
  // Set: the next run of that handler raises this message after logging.
  std::function<void()> failInCreate;
  std::function<void()> failInClick;
  std::function<void()> failInChange;
  // Tells the tests which windows went, in which order.
  std::function<void(const std::string&)> onDestroy;
  // What the program-wide reference named while FormCreate ran.
  static TTestForm* reference;
  // Set: every FormCreate fails with it (the window does not exist before).
  static std::function<void()> createFailure;
  TTestForm* referenceDuringCreate = nullptr;

  ~TTestForm() override {
    if (onDestroy) onDestroy(objectName().toStdString());
  }

  void FormCreate(toolkit::TObject*) {
    referenceDuringCreate = reference;
    log.emplace_back("create");
    if (failInCreate) failInCreate();
    if (createFailure) createFailure();
    log.emplace_back("create done");
  }
  void buActionClick(toolkit::TObject*) {
    log.emplace_back("click");
    lbResult->SetCaption("clicked");
    if (failInClick) failInClick();
    log.emplace_back("click done");
  }
  void edTextChange(toolkit::TObject*) {
    log.emplace_back("change:" + edText->Text());
    if (failInChange) failInChange();
  }

  const toolkit::TPublished& published() const override {
    static const toolkit::TPublished table = toolkit::TPublished("TTestForm")
                                                 .field("edText", &TTestForm::edText)
                                                 .field("lbResult", &TTestForm::lbResult)
                                                 .field("buAction", &TTestForm::buAction)
                                                 .field("meNotes", &TTestForm::meNotes)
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

namespace testing_support {

// A fresh application object per test, over the test program's QApplication,
// with the test window's layout and an end of the process that only records
// its status.
class TestApplication {
 public:
  TestApplication() {
    store_.add(layout_);
    toolkit::RequireDerivedFormResource = true;
    TTestForm::reference = nullptr;
    app_.SetLayoutStore(store_);
    app_.SetProcessEnd([this](int status) { endedWith = status; });
  }

  toolkit::TApplication& operator*() { return app_; }
  toolkit::TApplication* operator->() { return &app_; }

  TTestForm* createTestForm() {
    app_.CreateForm(TTestForm::reference);
    return TTestForm::reference;
  }

  // The test form, created, shown and active.
  TTestForm* showTestForm() {
    TTestForm* form = createTestForm();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) throw std::runtime_error("the test window did not become active");
    return form;
  }

  std::optional<int> endedWith;

 private:
  toolkit::StoredLayout layout_ = testFormLayout();
  toolkit::LayoutList store_;
  toolkit::TApplication app_;
};

}  // namespace testing_support

namespace testing_support {

// A click as the window system delivers it: to the window, at the centre of
// `widget`, so that modality and the widget under the pointer decide where
// it goes.
inline void clickOn(QWidget* widget) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

// Keys as the window system delivers them: to the window with the focus.
inline void typeInto(QWidget* window, const QString& keys) {
  for (QChar key : keys) QTest::keyClick(window->windowHandle(), key.toLatin1());
}

}  // namespace testing_support
