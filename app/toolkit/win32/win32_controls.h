// SPDX-License-Identifier: MIT
#pragma once

// The four native controls as child windows of the standard classes, so
// that WM_GETTEXT and screen readers read them: an `Edit` for the edit and
// the memo, a `Static` for the label and a `Button` for the push button.
// Each reports changes, clicks and focus entries to the events of the core
// control it stands for. Until the window's native handle exists a control
// keeps its text and bounds itself; bounds are held at 96 DPI and scaled
// when placed.

#include <windows.h>

#include <string>

#include "toolkit/widget_set.h"

namespace toolkit::win32 {

class Win32Window;

// What every control does the same way: its handle, bounds, text,
// accessibility and placing.
class Win32Control : public NativeControl {
 public:
  ~Win32Control() override;

  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  Rect bounds() const override { return bounds_; }
  void setBounds(const Rect& bounds) override;
  std::string getText() const override;
  void putText(std::string_view text) override;
  void fitToContent() override {}
  void selectWholeText() override {}
  bool focused() const override;
  void putAccessibleName(std::string_view name) override;
  void putAccessibleDescription(std::string_view description) override;

  HWND handle() const noexcept { return handle_; }

  // Creates the child window with the id `id`, in the parent's font;
  // raises the system's refusal.
  void createHandle(HWND parent, int id);
  // Hands the control the window's new font; the old one may go after.
  void takeFont(HFONT font);
  // Places the control again after the window's DPI or font changed, and
  // fits it to the font anew if it was fitted.
  void rescale();
  // A notification from WM_COMMAND.
  virtual void notified(WORD /*code*/) {}
  // Enter while the control has the focus; true when the control took it
  // as its own.
  virtual bool pressedEnter() { return false; }

 protected:
  struct Style {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
  };

  Win32Control(ControlEvents& events, Win32Window& parent);

  ControlEvents& events() const noexcept { return events_; }
  Win32Window& parent() const noexcept { return parent_; }
  // Bounds fitted to the font or text: fitted again whenever the font
  // changes, until the core sets bounds of its own.
  void setFittedBounds(const Rect& bounds) noexcept {
    bounds_ = bounds;
    fitted_ = true;
  }
  // The text as the native control holds it, and as the program sees it.
  virtual std::wstring toNative(std::wstring text) const { return text; }
  virtual std::wstring fromNative(std::wstring text) const { return text; }
  // The size of the current text in the parent's font, in pixels.
  SIZE measureText() const;
  void place();
  // The window class's own procedure, behind the control's.
  WNDPROC classProcedure() const noexcept { return classProcedure_; }
  // What every control does with its window's messages, last before its
  // class: answers the screen reader's request for its accessible object,
  // and puts the class's procedure back on WM_NCDESTROY.
  LRESULT controlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The control of a window whose procedure this kind's windowProcedure is.
  static Win32Control* fromWindow(HWND window) {
    return reinterpret_cast<Win32Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }

 private:
  // The window class and styles of this kind of control.
  virtual Style style() const = 0;
  // After the child window was made.
  virtual void created() {}
  // Put in front of the class's procedure once the window is made; ends in
  // controlMessage. A static function of the kind, not a virtual call per
  // message, so that messages during the destructor reach it alike.
  virtual WNDPROC windowProcedure() const { return &Win32Control::controlProcedure; }
  static LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  ControlEvents& events_;
  Win32Window& parent_;
  HWND handle_ = nullptr;
  WNDPROC classProcedure_ = nullptr;
  Rect bounds_;
  bool fitted_ = false;
  std::wstring text_;
  std::wstring accessibleName_;
  std::wstring accessibleDescription_;
};

// What the edit and the memo share: the change and focus notifications, no
// length limit, and the text cursor that stops blinking.
class Win32TextControl : public Win32Control {
 public:
  void notified(WORD code) override;

 protected:
  using Win32Control::Win32Control;

 private:
  void created() override;
  WNDPROC windowProcedure() const override { return &Win32TextControl::textProcedure; }
  // Hands the edit's messages to the cursor blink first.
  static LRESULT CALLBACK textProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class Win32Edit : public Win32TextControl {
 public:
  Win32Edit(ControlEvents& events, Win32Window& parent) : Win32TextControl(events, parent) {}

  void fitToContent() override;
  void selectWholeText() override;

 private:
  Style style() const override;
};

class Win32Memo : public Win32TextControl {
 public:
  Win32Memo(ControlEvents& events, Win32Window& parent) : Win32TextControl(events, parent) {}

 protected:
  // The memo holds its line breaks as CR LF; the program sees LF.
  std::wstring toNative(std::wstring text) const override;
  std::wstring fromNative(std::wstring text) const override;

 private:
  Style style() const override;
};

class Win32Label : public Win32Control {
 public:
  Win32Label(ControlEvents& events, Win32Window& parent) : Win32Control(events, parent) {}

  void fitToContent() override;

 private:
  Style style() const override;
};

class Win32Button : public Win32Control {
 public:
  Win32Button(ControlEvents& events, Win32Window& parent) : Win32Control(events, parent) {}

  void notified(WORD code) override;
  // The keyboard's activation of a push button; Space the button handles
  // itself.
  bool pressedEnter() override;

 private:
  Style style() const override;
};

}  // namespace toolkit::win32
