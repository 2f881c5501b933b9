/*
 * Recolours a widget through its palette, giving the face roles one colour and the text roles
 * another.
 */
#include "controls/standard_colours.h"

#include <QApplication>
#include <QWidget>

namespace zrn {
namespace {

bool automatic(TColor c) { return c == -1 || is_automatic_colour(c); }

QColor qcolour(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(red_of(rgb), green_of(rgb), blue_of(rgb));
}

}  // namespace

void apply_standard_colours(QWidget* widget, TColor face, std::initializer_list<QPalette::ColorRole> face_roles,
                            TColor text, std::initializer_list<QPalette::ColorRole> text_roles) {
  if (!widget) return;
  // The application's palette for this widget's class, not the widget's own, so that an automatic
  // colour also undoes one set by an earlier call.
  const QPalette base = QApplication::palette(widget);
  QPalette p = widget->palette();
  for (QPalette::ColorRole role : face_roles) p.setColor(role, automatic(face) ? base.color(role) : qcolour(face));
  for (QPalette::ColorRole role : text_roles) p.setColor(role, automatic(text) ? base.color(role) : qcolour(text));
  widget->setPalette(p);
}

}  // namespace zrn
