// SPDX-License-Identifier: MIT
#pragma once

// The form: a top-level window of the program's own, built from the layout
// stored under its class name. The application object creates it (see
// TApplication::CreateForm), hands it the widget set and the handler gate,
// and owns it until shutdown; its native window comes from the widget set.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "published.h"
#include "stored_layout.h"
#include "tobject.h"
#include "widget_set.h"

namespace toolkit {

class HandlerGate;
class TForm;

// Whether a window class of the program's own must find a stored layout.
extern bool RequireDerivedFormResource;

// What a form asks of the application object that created it.
class FormOwner {
 public:
  // The form's close request was granted: the main window's ends the
  // program, and the answer is true; another window is to be hidden.
  virtual bool formClosed(const TForm& form) = 0;

 protected:
  ~FormOwner() = default;
};

class TForm : public TObject, private WindowEvents {
 public:
  // A form's window, and everything of it, exists from attach on: the
  // constructor of a form class touches none of it.
  TForm();
  ~TForm() override;

  // The class name, the members for controls and the handlers that the
  // stored layout may name.
  virtual const TPublished& published() const = 0;

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  // The client area in screen coordinates, at 96 DPI.
  Rect ClientRect() const;

  // Runs once, after the stored layout has been applied and before the
  // window is first shown.
  TNotifyEvent OnCreate;

  // Construction steps, in the order CreateForm runs them.
  // Creates the native window's object (the window itself comes with
  // createNativeWindow) from `widgets`; the form's and its controls'
  // handlers pass `gate`, and `owner` hears of a granted close.
  void attach(WidgetSet& widgets, HandlerGate& gate, FormOwner& owner);
  // Applies the layout stored under the class name in `store`; raises
  // EResNotFound when there is none and RequireDerivedFormResource is set,
  // EReadError for a layout that names what does not exist.
  void applyStoredLayout(const LayoutStore& store);
  // Runs OnCreate; an error that escapes it is reported with this window as
  // the object at work, and creation carries on.
  void doCreate();
  // Creates the native window, still hidden.
  void createNativeWindow();

  // Shows the window in its normal state at its stored place and size.
  void Show();
  bool Visible() const;

  // Gives the focus to the first control in tab order, as the keyboard
  // would.
  void focusFirstControl();

  // The control with the keyboard focus; null when none of this window's
  // has it.
  TControl* FocusedControl() const;

  // The controls in the order the layout created them.
  const std::vector<std::unique_ptr<TControl>>& controls() const noexcept { return controls_; }
  // The control of that name, letter case ignored; null when there is none.
  TControl* FindControl(std::string_view name) const;

  // Whether the window may close; a form with no close query always may.
  virtual bool CloseQuery() { return true; }

  NativeWindow& native() const { return *native_; }

 private:
  // What the native window reports and asks.
  std::string className() const override;
  bool closeRequested() override;

  void setStoredProperty(std::string_view name, const StoredValue& value);
  void bindHandler(std::string_view owner, std::string_view event, const StoredValue& value, TNotifyEvent& target);
  TNotifyEvent handlerNamed(std::string_view owner, std::string_view handler);
  void applyTabOrder();
  std::vector<TControl*> tabStops() const;

  std::string name_;
  WidgetSet* widgets_ = nullptr;
  HandlerGate* gate_ = nullptr;
  FormOwner* owner_ = nullptr;
  std::unique_ptr<NativeWindow> native_;
  std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace toolkit
