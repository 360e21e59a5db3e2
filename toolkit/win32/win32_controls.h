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
#include "win32_base_window.h"

namespace toolkit::win32 {

class CursorBlink;
class Win32Window;

// What every control does the same way: its handle, bounds, text,
// accessibility and placing.
class Win32Control : public NativeControl, public BaseWindow<Win32Control> {
 public:
  ~Win32Control() override;

  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  Rect bounds() const override;
  void setBounds(const Rect& bounds) override;
  std::string getText() const override;
  void putText(std::string_view text) override;
  void fitToContent() override {}
  void selectWholeText() override {}
  bool focused() const override;
  void putAccessibleName(std::string_view name) override;
  void putAccessibleDescription(std::string_view description) override;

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

  ControlEvents& events() const noexcept;
  Win32Window& parent() const noexcept;
  // Whether a screen reader speaks the control's new text wherever its
  // focus is: a live region.
  virtual bool liveRegion() const { return false; }
  // Bounds fitted to the font or text: fitted again whenever the font
  // changes, until the core sets bounds of its own.
  void setFittedBounds(const Rect& bounds) noexcept;
  // The text as the native control holds it, and as the program sees it.
  virtual std::wstring toNative(std::wstring text) const;
  virtual std::wstring fromNative(std::wstring text) const;
  // The size of the current text in the parent's font, in pixels.
  SIZE measureText() const;
  void place();

  // The control's messages, before its class's own procedure: each to the
  // code that acts on it, and nothing else. A kind that acts on more
  // messages hands the rest on to this one.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's last message: what is kept for it goes.
  virtual void windowGone(HWND window) noexcept;
  // Leaves the parent window and destroys the control's own, letting go
  // first of what is kept for it. Every kind that keeps something of its
  // own calls it in its destructor, while its windowGone is still its own.
  void destroy() noexcept;

 private:
  friend class BaseWindow<Win32Control>;

  // The window class and styles of this kind of control.
  virtual Style style() const = 0;
  // After the child window was made.
  virtual void created() {}

  ControlEvents& events_;
  Win32Window& parent_;
  Rect bounds_;
  bool fitted_ = false;
  std::wstring text_;
  std::wstring accessibleName_;
  std::wstring accessibleDescription_;
};

// What the edit and the memo share: the change and focus notifications, no
// length limit, a click's focus entry, and the text cursor that stops
// blinking.
class Win32TextControl : public Win32Control {
 public:
  ~Win32TextControl() override;

  void notified(WORD code) override;

 protected:
  using Win32Control::Win32Control;

 private:
  void created() override;
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowGone(HWND window) noexcept override;

  LRESULT onButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onPaint(WPARAM wParam, LPARAM lParam);
  LRESULT onSetFocus(WPARAM wParam, LPARAM lParam);
  LRESULT onKillFocus(WPARAM wParam, LPARAM lParam);
  LRESULT onSetFont(WPARAM wParam, LPARAM lParam);
  LRESULT onLookChange(UINT message, WPARAM wParam, LPARAM lParam);
  // Null before the widget set has started.
  CursorBlink* cursorBlink() const noexcept;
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

// The label shows what the program worked out from the user's input: a
// polite live region, announced after each change of its text.
class Win32Label : public Win32Control {
 public:
  Win32Label(ControlEvents& events, Win32Window& parent) : Win32Control(events, parent) {}

  void putText(std::string_view text) override;
  void fitToContent() override;

 protected:
  bool liveRegion() const override { return true; }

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
