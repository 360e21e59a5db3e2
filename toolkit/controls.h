// SPDX-License-Identifier: MIT
#pragma once

// The controls a stored layout can create: a single-line edit, a label, a
// push button and a multi-line memo, with the events and defaults the
// program relies on. Each has a native control of the widget set behind
// it; texts pass in and out as UTF-8, sizes in pixels at 96 DPI.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "stored_layout.h"
#include "tobject.h"
#include "widget_set.h"

namespace toolkit {

class HandlerGate;
class TForm;
// What only the tests read of the controls and the application object;
// defined by them (toolkit/tests/support/test_seam.h).
struct TestSeam;

class TControl : public TObject, private ControlEvents {
 public:
  // Forgets the events the control holds behind a dialog.
  ~TControl() override;

  const std::string& Name() const noexcept { return name_; }

  // Position in the window's tab order; none for a control that never takes
  // the focus.
  std::optional<int> TabOrder;
  // Whether the control takes its colour from its parent. No control of
  // this toolkit paints a background of its own colour, so either way the
  // window's background shows.
  bool ParentColor = true;

  // What a screen reader announces: the control's name (empty: its own
  // text, such as a label's caption, which is then announced whenever it
  // changes) and a description of what it holds. UTF-8.
  void SetAccessibleName(std::string_view name);
  void SetAccessibleDescription(std::string_view description);

 protected:
  explicit TControl(ControlKind kind) : kind_(kind) {}

  NativeControl& native() const;
  // What decides whether the program's handlers may run; set before the
  // native control is created.
  HandlerGate& gate() const;
  bool loading() const noexcept;
  bool eventsSuppressed() const noexcept;

  // Applies one stored property; false when this control has no property
  // of that name. Raises EReadError for a value of the wrong type.
  virtual bool setStoredProperty(std::string_view name, const StoredValue& value);
  // Binds a stored event property to a handler; false when this control
  // has no event of that name.
  virtual bool bindEvent(std::string_view name, const TNotifyEvent& handler);
  virtual void loaded() {}

 private:
  // The form creates, loads and places its controls.
  friend class TForm;
  friend struct TestSeam;

  void SetName(std::string_view name) { name_ = name; }
  // Creates the native control in `parent`, its events passed through
  // `gate`; done once, by the form that owns this one.
  void createNative(WidgetSet& widgets, NativeWindow& parent, HandlerGate& gate);

  // While loading, a change raises no event; when loading ends the control
  // settles its automatic size.
  void beginLoading() noexcept { loading_ = true; }
  void endLoading();

  // While the native window is being created, a change raises no event.
  void beginCreatingWindow() noexcept { creatingWindow_ = true; }
  void endCreatingWindow() noexcept { creatingWindow_ = false; }

  // The native control's events; a kind that has an event overrides it.
  void changed() override {}
  void clicked() override {}
  void focusEntered(FocusEntry /*how*/) override {}

  ControlKind kind_;
  std::string name_;
  std::string accessibleName_;
  std::string accessibleDescription_;
  std::unique_ptr<NativeControl> native_;
  HandlerGate* gate_ = nullptr;
  bool loading_ = false;
  bool creatingWindow_ = false;
};

class TEdit : public TControl {
 public:
  TEdit() : TControl(ControlKind::Edit) {}

  std::string Text() const;
  void SetText(std::string_view text);
  void SelectAll();

  // Raised after every change of the text, by the user or by code, except
  // while loading or while the native window is being created. Changes
  // while a dialog is open raise it once, after the dialog has closed and
  // the handler that opened it has returned.
  TNotifyEvent OnChange;
  // Select the whole text when the keyboard moves the focus onto the edit.
  bool AutoSelect = true;
  // The height follows the font.
  bool AutoSize = true;

 protected:
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;
  bool bindEvent(std::string_view name, const TNotifyEvent& handler) override;
  void loaded() override;

 private:
  void changed() override;
  void focusEntered(FocusEntry how) override;
};

class TLabel : public TControl {
 public:
  TLabel() : TControl(ControlKind::Label) {}

  std::string Caption() const;
  // Sets the caption; an auto-sized label then fits it, growing to the
  // right and downwards from its top-left corner.
  void SetCaption(std::string_view caption);

  bool AutoSize = true;

 protected:
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;
  void loaded() override;
};

class TButton : public TControl {
 public:
  TButton() : TControl(ControlKind::Button) {}

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  // Raised by a click, or by Space or Enter while the button has the focus.
  TNotifyEvent OnClick;

 protected:
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;
  bool bindEvent(std::string_view name, const TNotifyEvent& handler) override;

 private:
  void clicked() override;
};

class TMemo;

// The memo's text as a list of lines.
class TMemoLines {
 public:
  explicit TMemoLines(TMemo& memo) : memo_(memo) {}

  void Clear();
  // Appends `line` as the new last line.
  void Add(std::string_view line);
  // The number of lines: the text split at its line breaks, where an
  // empty text has none.
  int Count() const;
  std::string Strings(int index) const;

 private:
  TMemo& memo_;
};

class TMemo : public TControl {
 public:
  TMemo() : TControl(ControlKind::Memo) {}

  TMemoLines& Lines() noexcept { return lines_; }
  std::string Text() const;
  void SetText(std::string_view text);

 protected:
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;

 private:
  TMemoLines lines_{*this};
};

// Creates a control of the named class ("TEdit", "TLabel", "TButton",
// "TMemo", letter case ignored); null for a class this toolkit does not
// have.
std::unique_ptr<TControl> CreateControl(std::string_view className);

}  // namespace toolkit
