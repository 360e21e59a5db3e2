#pragma once

// The controls a stored layout can create: a single-line edit, a label, a
// push button and a multi-line memo, each a Qt widget with the events and
// defaults the program relies on. Texts pass in and out as UTF-8.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "stored_layout.h"

namespace toolkit {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TControl {
 public:
  virtual ~TControl() = default;

  virtual QWidget& widget() = 0;

  // Applies one stored property; false when this control has no property
  // of that name. Raises EReadError for a value of the wrong type.
  virtual bool setStoredProperty(std::string_view name, const StoredValue& value);

  // Binds a stored event property to a handler; false when this control
  // has no event of that name.
  virtual bool bindEvent(std::string_view name, const TNotifyEvent& handler);

  // Position in the window's tab order; none for a control that never takes
  // the focus.
  std::optional<int> TabOrder;
  // Whether the control takes its colour from its parent. No control of
  // this toolkit paints a background of its own colour, so either way the
  // window's background shows.
  bool ParentColor = true;

  // While loading, a change raises no event; when loading ends the control
  // settles its automatic size.
  void beginLoading() noexcept { loading_ = true; }
  void endLoading();
  bool loading() const noexcept { return loading_; }

  // While the native window is being created, a change raises no event.
  void beginCreatingWindow() noexcept { creatingWindow_ = true; }
  void endCreatingWindow() noexcept { creatingWindow_ = false; }

  // The control receives the focus other than by a mouse click.
  virtual void enter() {}

  // What a screen reader announces: the control's name (empty: its own
  // text, such as a label's caption, which is then announced whenever it
  // changes) and a description of what it holds. UTF-8.
  void SetAccessibleName(std::string_view name);
  void SetAccessibleDescription(std::string_view description);

 protected:
  bool eventsSuppressed() const noexcept { return loading_ || creatingWindow_; }
  virtual void loaded() {}

 private:
  bool loading_ = false;
  bool creatingWindow_ = false;
};

class TEdit : public QLineEdit, public TControl {
 public:
  explicit TEdit(QWidget* parent);

  QWidget& widget() override { return *this; }
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;
  bool bindEvent(std::string_view name, const TNotifyEvent& handler) override;
  void enter() override;

  std::string Text() const;
  void SetText(std::string_view text);

  // Raised after every change of the text, by the user or by code, except
  // while loading or while the native window is being created.
  TNotifyEvent OnChange;
  // Select the whole text whenever the edit receives the focus other than
  // by a mouse click.
  bool AutoSelect = true;
  // The height follows the font.
  bool AutoSize = true;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void loaded() override;

 private:
  void changed();
  void adjustHeight();
};

class TLabel : public QLabel, public TControl {
 public:
  explicit TLabel(QWidget* parent);

  QWidget& widget() override { return *this; }
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;

  std::string Caption() const;
  // Sets the caption; an auto-sized label then fits it, growing to the
  // right and downwards from its top-left corner.
  void SetCaption(std::string_view caption);

  bool AutoSize = true;

 protected:
  void loaded() override;

 private:
  void adjustToCaption();
};

class TButton : public QPushButton, public TControl {
 public:
  explicit TButton(QWidget* parent);

  QWidget& widget() override { return *this; }
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;
  bool bindEvent(std::string_view name, const TNotifyEvent& handler) override;

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  // Raised by a click, or by Space or Enter while the button has the focus.
  TNotifyEvent OnClick;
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

class TMemo : public QPlainTextEdit, public TControl {
 public:
  explicit TMemo(QWidget* parent);

  QWidget& widget() override { return *this; }
  bool setStoredProperty(std::string_view name, const StoredValue& value) override;

  TMemoLines& Lines() noexcept { return lines_; }
  std::string Text() const;

 private:
  TMemoLines lines_{*this};
};

// Creates a control of the named class ("TEdit", "TLabel", "TButton",
// "TMemo", letter case ignored) with `parent` as its owner; null for a class
// this toolkit does not have.
TControl* CreateControl(std::string_view className, QWidget* parent);

}  // namespace toolkit
