/*
 * Builds a top-level window from the layout stored under its class name and runs it until it
 * closes. applyStoredLayout creates the controls, ties them to the form's published members and
 * handlers, and ends loading only when everything has been read; doCreate and createNativeWindow
 * follow. The list of controls, kept in creation order, then serves the tab order, the first focus
 * and the silencing of events. Errors in a layout are raised to the caller, while OnCreate and the
 * close query run under Guarded.
 */
#include "form.h"

#include <QAccessibleWidget>
#include <QCloseEvent>

#include <algorithm>

#include "application.h"
#include "error_guard.h"
#include "toolkit_errors.h"

namespace toolkit {

bool RequireDerivedFormResource = false;

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int intValue(std::string_view property, const StoredValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  throw EReadError("Invalid property value of " + std::string(property));
}

// Owner "Form1", property "Left" and reason "Unknown property" give "Error reading Form1.Left:
// Unknown property".
std::string readingError(std::string_view owner, std::string_view property, std::string_view what) {
  return "Error reading " + std::string(owner) + "." + std::string(property) + ": " + std::string(what);
}

// A screen reader takes a program's window for a frame and announces it by
// its caption; Qt would offer a form, to it a plain widget, as a filler.
QAccessibleInterface* accessibleForm(const QString& /*className*/, QObject* object) {
  // Qt offers this factory objects of other kinds as well; null leaves those to the other
  // factories. The cast is a dynamic_cast because TForm declares no Q_OBJECT, which qobject_cast
  // would need.
  auto* form = dynamic_cast<TForm*>(object);
  if (form == nullptr) return nullptr;
  return new QAccessibleWidget(form, QAccessible::Window);
}

}  // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window) {
  // A static initializer runs once per process, so the factory is installed with the first form
  // and not again for later ones.
  static const bool kFactoryInstalled = [] {
    QAccessible::installFactory(accessibleForm);
    return true;
  }();
  (void)kFactoryInstalled;
}

TForm::~TForm() = default;

std::string TForm::Caption() const { return windowTitle().toUtf8().toStdString(); }

void TForm::SetCaption(std::string_view caption) { setWindowTitle(fromUtf8(caption)); }

void TForm::applyStoredLayout(const LayoutStore& store) {
  const TPublished& table = published();
  const StoredLayout* layout = store.find(table.className());
  if (layout == nullptr) {
    // Unless the flag is set, a missing layout is no error: the form simply stays without stored
    // controls.
    if (!RequireDerivedFormResource) return;
    throw EResNotFound("Form resource " + table.className() +
                       " not found. For resourceless forms CreateNew constructor must be used."
                       " See the global variable RequireDerivedFormResource.");
  }

  // The name comes first because setStoredProperty puts objectName() into its error messages.
  setObjectName(fromUtf8(layout->name));
  for (const StoredProperty& property : layout->properties) setStoredProperty(property.name, property.value);

  for (const StoredControl& stored : layout->controls) {
    // The form becomes the Qt parent and so owns the control; controls_ holds plain pointers that
    // are valid only as long as the form's children are.
    TControl* control = CreateControl(stored.className, this);
    if (control == nullptr) {
      throw EReadError(
          readingError(layout->name, stored.name, "Class " + std::string(stored.className) + " not found"));
    }
    QWidget& widget = control->widget();
    widget.setObjectName(fromUtf8(stored.name));
    // Change events stay silent until the whole layout has been read.
    control->beginLoading();
    controls_.push_back(control);
    // A control without a published member of its name is accepted and stays reachable through
    // controls(). Only a member that refuses the widget's type is an error.
    if (const TPublished::FieldSetter* field = table.findField(stored.name)) {
      if (!(*field)(*this, &widget)) {
        throw EReadError(readingError(layout->name, stored.name, "the member is of another type"));
      }
    }
    for (const StoredProperty& property : stored.properties) {
      // The type of the stored value, not the property's name, decides between event and property.
      // An unknown method already raises inside handlerNamed, before bindEvent is asked.
      if (std::holds_alternative<HandlerName>(property.value)) {
        const auto& handler = std::get<HandlerName>(property.value);
        if (!control->bindEvent(property.name, handlerNamed(stored.name, handler.name))) {
          throw EReadError(readingError(stored.name, property.name, "Unknown event"));
        }
      } else if (!control->setStoredProperty(property.name, property.value)) {
        throw EReadError(readingError(stored.name, property.name, "Unknown property"));
      }
    }
  }

  // Both steps wait for the last control: automatic sizes then start from the final properties,
  // and tab links can join any two controls.
  for (TControl* control : controls_) control->endLoading();
  applyTabOrder();
}

// Each position or size updates the remembered client area and falls through to placeClientArea,
// so the window follows value by value; Caption and OnCreate return before that. Width and
// ClientWidth write the same field, so the later one stands: Width 330 followed by ClientWidth 320
// leaves 320.
void TForm::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Left")) {
    // moveLeft and moveTop shift the rectangle and keep its size, so position and size may be
    // stored in any order.
    clientArea_.moveLeft(intValue(name, value));
  } else if (SameName(name, "Top")) {
    clientArea_.moveTop(intValue(name, value));
  } else if (SameName(name, "Width") || SameName(name, "ClientWidth")) {
    // The frame's size is known only once the window manager has framed the
    // window; the outer size is therefore taken as the client size, which a
    // stored ClientWidth then settles.
    clientArea_.setWidth(intValue(name, value));
  } else if (SameName(name, "Height") || SameName(name, "ClientHeight")) {
    clientArea_.setHeight(intValue(name, value));
  } else if (SameName(name, "Caption")) {
    const auto* caption = std::get_if<std::string_view>(&value);
    if (caption == nullptr) throw EReadError(readingError(objectName().toStdString(), name, "Invalid property value"));
    SetCaption(*caption);
    return;
  } else if (SameName(name, "OnCreate")) {
    bindHandler(objectName().toStdString(), name, value, OnCreate);
    return;
  } else {
    throw EReadError(readingError(objectName().toStdString(), name, "Unknown property"));
  }
  placeClientArea();
}

void TForm::bindHandler(std::string_view owner, std::string_view event, const StoredValue& value,
                        TNotifyEvent& target) {
  const auto* handler = std::get_if<HandlerName>(&value);
  if (handler == nullptr) throw EReadError(readingError(owner, event, "Invalid property value"));
  target = handlerNamed(owner, handler->name);
}

// Looks the method up once, while the layout is read, and keeps a copy of it in the returned
// handler. The handler also holds this form's address, so it must not be called after the form is
// gone.
TNotifyEvent TForm::handlerNamed(std::string_view owner, std::string_view handler) {
  const TPublished::Method* method = published().findMethod(handler);
  if (method == nullptr) {
    throw EReadError(readingError(owner, handler, "Method " + std::string(handler) + " not found"));
  }
  return [this, call = *method](TObject* sender) { call(*this, sender); };
}

void TForm::placeClientArea() {
  // On a top-level widget the geometry is that of the client area, so its
  // top-left corner lands at the stored position with the frame around it.
  setGeometry(clientArea_);
}

// Links neighbours in pairs: controls A, B and C with TabOrder 2, 0 and 1 are sorted to B, C, A
// and linked B to C, then C to A. Equal numbers keep creation order, and controls without a
// TabOrder are left out.
void TForm::applyTabOrder() {
  std::vector<TControl*> stops;
  for (TControl* control : controls_) {
    if (control->TabOrder) stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TControl* a, const TControl* b) { return *a->TabOrder < *b->TabOrder; });
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(&stops[i - 1]->widget(), &stops[i]->widget());
}

void TForm::doCreate() {
  if (!OnCreate) return;
  Guarded(this, [this] { OnCreate(this); });
}

// create() makes the native window at once instead of at the first show. Text changes or clicks
// that reach the controls during it raise no handler.
void TForm::createNativeWindow() {
  for (TControl* control : controls_) control->beginCreatingWindow();
  create();
  for (TControl* control : controls_) control->endCreatingWindow();
}

// Looks for the lowest TabOrder among enabled controls that accept Tab; the strict comparison lets
// the earlier created control win a tie, as in applyTabOrder.
void TForm::focusFirstControl() {
  TControl* first = nullptr;
  for (TControl* control : controls_) {
    const QWidget& widget = control->widget();
    if (!control->TabOrder || !(widget.focusPolicy() & Qt::TabFocus) || !widget.isEnabled()) continue;
    if (first == nullptr || *control->TabOrder < *first->TabOrder) first = control;
  }
  if (first == nullptr) return;
  first->widget().setFocus(Qt::TabFocusReason);
  // In a window that is not active yet, setFocus brings no focus event at once, so the entry
  // action is run here directly.
  first->enter();
}

void TForm::closeEvent(QCloseEvent* event) {
  // The main window is not hidden when asked to close: it ends the program
  // and goes away when it is destroyed at shutdown.
  event->ignore();
  // The event is already ignored at this point, so the window stays open if the query refuses, if
  // it throws, or if Guarded no longer runs handlers. Only a form other than the main one gets as
  // far as accept(), on which Qt hides it.
  Guarded(nullptr, [this, event] {
    if (!CloseQuery()) return;
    if (Application != nullptr && Application->MainForm() == this) {
      Application->Terminate();
      return;
    }
    event->accept();
  });
}

}  // namespace toolkit
