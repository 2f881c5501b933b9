#include "controls/appearance.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QRegion>
#include <QStyledItemDelegate>
#include <QWidget>

#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "controls/colour_helpers.h"
#include "controls/list_drawer.h"
#include "platform/ui/appearance.h"
#include "platform/ui/form.h"
#include "platform/ui/widget_registry.h"

namespace zrn {
namespace {

// The widget of another element placed inside this one (a frame's children).
bool is_other_element(const QWidget* w) {
  const TControl* c = control_of_widget(w);
  return c && c->widget() == w;
}

// The view or a widget below it of class T, at most `depth` levels down. Windows of their own (a
// combo box's pop-up list) and the elements inside a frame are not looked into: a frame's colour
// is never a list's inside it.
template <typename T>
T* FINDSUBVIEWOFCLASS(QWidget* view, int depth) {
  if (!view) return nullptr;
  if (auto* hit = qobject_cast<T*>(view)) return hit;
  if (depth <= 0) return nullptr;
  for (QObject* child : view->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || is_other_element(w)) continue;
    if (T* hit = FINDSUBVIEWOFCLASS<T>(w, depth - 1)) return hit;
  }
  return nullptr;
}

// Widgets that are controls in their own right, whatever they hold inside.
bool is_native_control(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractSlider*>(w);
}

// Text keeps the appearance's dimmed colour while disabled; a background shows in every state.
void set_text(QPalette& p, std::initializer_list<QPalette::ColorRole> roles, const QColor& c) {
  for (QPalette::ColorRole role : roles) {
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
  }
}
void set_background(QPalette& p, std::initializer_list<QPalette::ColorRole> roles, const QColor& c) {
  for (QPalette::ColorRole role : roles) p.setColor(role, c);
}

// The palette a view starts from: its own background's appearance, or nothing of its own, so
// that it shows what the widget around it shows.
QPalette appearance_of(const TControl& control) {
  return ISEXPLICITCOLOR(control.Color()) ? fixed_palette(is_dark_surface(control.Color())) : QPalette();
}

// A list box drawn by the widget's standard item drawing (not by a drawing of its element's own).
bool draws_items_itself(const QListView& list) {
  const QAbstractItemDelegate* d = list.itemDelegate();
  return d && typeid(*d) == typeid(QStyledItemDelegate);
}

}  // namespace

bool ISEXPLICITCOLOR(TColor c) {
  if (is_undefined_colour(c)) return false;
  switch (c) {
    case clNone: case clDefault: case clWindow: case clWindowText: case clCaptionText:
    case clBtnFace: case clBtnText: case clForm:
      return false;
    default:
      return true;
  }
}

QColor TOMACCOLOR(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  return QColor(red_of(rgb), green_of(rgb), blue_of(rgb));
}

void SETVIEWAPPEARANCE(QWidget* view, bool dark) {
  if (view) view->setPalette(fixed_palette(dark));
}

void RECOLORNATIVEVIEW(TControl& control) {
  QWidget* view = control.widget();
  if (!view) return;
  const bool bg = ISEXPLICITCOLOR(control.Color());
  const bool fg = ISEXPLICITCOLOR(control.Font().Color);
  QAbstractScrollArea* scroll = is_native_control(view) ? nullptr : FINDSUBVIEWOFCLASS<QAbstractScrollArea>(view, 3);
  // Nothing of its own and nothing set on it: it already shows what its window shows.
  if (!bg && !fg && !view->testAttribute(Qt::WA_SetPalette) && !(scroll && scroll->testAttribute(Qt::WA_SetPalette)))
    return;
  const QColor back = TOMACCOLOR(control.Color()), text = TOMACCOLOR(control.Font().Color);
  QPalette p = appearance_of(control);
  if (!scroll) {
    // A combo box keeps the appearance's text colour whatever its element's font colour.
    if (qobject_cast<QLineEdit*>(view) || qobject_cast<QAbstractSpinBox*>(view)) {
      if (bg) set_background(p, {QPalette::Base}, back);
      if (fg) set_text(p, {QPalette::Text}, text);
    } else if (qobject_cast<QAbstractButton*>(view)) {
      if (fg) set_text(p, {QPalette::WindowText, QPalette::ButtonText}, text);
    }
    view->setPalette(p);
    return;
  }
  // A scrolling view (lists, tables, multi-line texts): the background fills the scrolled area.
  QPalette inner = scroll == view ? p : QPalette();
  if (bg) set_background(inner, {QPalette::Base, QPalette::Window}, back);
  if (fg) set_text(inner, {QPalette::Text}, text);
  if (scroll != view) view->setPalette(p);
  scroll->setPalette(inner);
  if (auto* list = qobject_cast<QListView*>(view); list && bg && list->spacing() != 0) list->setSpacing(0);
}

void STYLECHILDREN(TWinControl& parent) {
  for (TControl* child : std::vector<TControl*>(parent.children())) {
    if (!child->is_windowed()) continue;
    auto& control = static_cast<TWinControl&>(*child);
    if (auto* list = qobject_cast<QListView*>(control.widget())) {
      const bool coloured = ISEXPLICITCOLOR(control.Color()) || ISEXPLICITCOLOR(control.Font().Color);
      if (coloured && draws_items_itself(*list)) list->setItemDelegate(&TMacDrawer::instance());
    }
    RECOLORNATIVEVIEW(control);
    STYLECHILDREN(control);
  }
}

void MACSTYLEDIALOG(TForm& form) {
  try {
    use_fixed_appearance();
    if (QWidget* window = form.widget()) {
      // A dialog without a colour of its own shows the application's appearance, also after it
      // had a dark one.
      if (ISEXPLICITCOLOR(form.Color())) SETVIEWAPPEARANCE(window, is_dark_surface(form.Color()));
      else window->setPalette(QPalette());
    }
    STYLECHILDREN(form);
  } catch (...) {
    // The styling stops where it failed; what it changed stays.
  }
}

void MACSHAPEDIALOG(TForm& form, const QRegion& region) {
  QWidget* window = form.widget();
  if (!window) return;
  // An empty mask would mean no mask at all: a region wholly outside the window shows nothing.
  window->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

}  // namespace zrn
