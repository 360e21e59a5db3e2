#pragma once

// The form: a top-level window of the program's own, built from the layout
// stored under its class name. The application object creates it (see
// TApplication::CreateForm) and owns it until shutdown.

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "published.h"
#include "stored_layout.h"

namespace toolkit {

// Whether a window class of the program's own must find a stored layout.
extern bool RequireDerivedFormResource;

class TForm : public QWidget {
 public:
  TForm();
  ~TForm() override;

  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // The class name, the members for controls and the handlers that the
  // stored layout may name.
  virtual const TPublished& published() const = 0;

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  // Runs once, after the stored layout has been applied and before the
  // window is first shown.
  TNotifyEvent OnCreate;

  // Construction steps, in the order CreateForm runs them.
  // Applies the layout stored under the class name in `store`; raises
  // EResNotFound when there is none and RequireDerivedFormResource is set,
  // EReadError for a layout that names what does not exist.
  void applyStoredLayout(const LayoutStore& store);
  // Runs OnCreate; an error that escapes it is reported with this window as
  // the object at work, and creation carries on.
  void doCreate();
  // Creates the native window, still hidden.
  void createNativeWindow();

  // Gives the focus to the first control in tab order that can take it.
  void focusFirstControl();

  // The controls in the order the layout created them.
  const std::vector<TControl*>& controls() const noexcept { return controls_; }

  // Whether the window may close; a form with no close query always may.
  virtual bool CloseQuery() { return true; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void setStoredProperty(std::string_view name, const StoredValue& value);
  void bindHandler(std::string_view owner, std::string_view event, const StoredValue& value, TNotifyEvent& target);
  TNotifyEvent handlerNamed(std::string_view owner, std::string_view handler);
  void applyTabOrder();
  void placeClientArea();

  std::vector<TControl*> controls_;
  QRect clientArea_{0, 0, 0, 0};
};

}  // namespace toolkit
