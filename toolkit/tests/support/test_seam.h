// SPDX-License-Identifier: MIT
#pragma once

// What only the tests read or replace of the toolkit's core, and the
// program never uses: of a control its bounds at 96 DPI, the accessible
// texts it was given and the native control behind it; of the application
// object its windows, its widget set, its exit status and whether it has
// ended itself, and where its layouts come from, how its process ends and
// what a settings change runs. The core names this struct as a friend.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/stored_layout.h"
#include "toolkit/widget_set.h"

namespace toolkit {

struct TestSeam {
  static Rect boundsRect(const TControl& control) { return control.native().bounds(); }
  static const std::string& accessibleName(const TControl& control) { return control.accessibleName_; }
  static const std::string& accessibleDescription(const TControl& control) { return control.accessibleDescription_; }
  // For a widget set's own tests and drivers.
  static NativeControl& nativeOf(const TControl& control) { return control.native(); }

  static const std::vector<std::unique_ptr<TForm>>& forms(const TApplication& application) {
    return application.forms_;
  }
  static WidgetSet& widgetSet(const TApplication& application) { return *application.widgetSet_; }
  static int exitStatus(const TApplication& application) { return application.ExitStatus(); }
  static bool halted(const TApplication& application) { return application.gate_.halted(); }
  static void destroyForms(TApplication& application) { application.DestroyForms(); }

  static void setLayoutStore(TApplication& application, const LayoutStore& store) { application.SetLayoutStore(store); }
  static void setProcessEnd(TApplication& application, std::function<void(int status)> end) {
    application.SetProcessEnd(std::move(end));
  }
  static void setSettingsChangeAction(TApplication& application, std::function<void()> action) {
    application.SetSettingsChangeAction(std::move(action));
  }
};

}  // namespace toolkit
