// SPDX-License-Identifier: MIT
#pragma once

// The four native controls as child windows of the standard classes: an
// `Edit` for the edit and the memo, a `Static` for the label and a `Button`
// for the push button, so that WM_GETTEXT and screen readers read them.
// Until the window's native handle exists a control keeps its text and
// bounds itself; bounds are held at 96 DPI and scaled when placed.

#include <windows.h>

#include <string>

#include "toolkit/controls.h"
#include "toolkit/widget_set.h"

namespace toolkit::win32 {

class Win32Window;

class Win32Control : public NativeControl {
 public:
  Win32Control(ControlKind kind, TControl& owner, Win32Window& parent);
  ~Win32Control() override;

  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  Rect bounds() const override { return bounds_; }
  void setBounds(const Rect& bounds) override;
  std::string getText() const override;
  void putText(std::string_view text) override;
  void fitToContent() override;
  void selectWholeText() override;
  bool focused() const override;
  void putAccessibleName(std::string_view name) override;
  void putAccessibleDescription(std::string_view description) override;

  ControlKind kind() const noexcept { return kind_; }
  TControl& owner() const noexcept { return owner_; }
  HWND handle() const noexcept { return handle_; }

  // Creates the child window with the id `id`, in the parent's font.
  void createHandle(HWND parent, int id);
  // Places the control again after the window's DPI or font changed.
  void rescale();
  // A notification from WM_COMMAND.
  void notified(WORD code);
  // The keyboard's activation of a push button (Enter while it has the
  // focus); Space the button handles itself.
  void press();

 private:
  // The edits' and memos' window procedure, in front of the Edit class's.
  static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void place();
  SIZE measureText() const;

  ControlKind kind_;
  TControl& owner_;
  Win32Window& parent_;
  HWND handle_ = nullptr;
  // The Edit class's own procedure, which editProcedure hands messages on to.
  WNDPROC classProcedure_ = nullptr;
  Rect bounds_;
  std::wstring text_;
  std::wstring accessibleName_;
  std::wstring accessibleDescription_;
};

}  // namespace toolkit::win32
