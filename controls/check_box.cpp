/*
 * Wraps a QCheckBox and keeps no state of its own: the checked state lives in the widget, while
 * caption, colour and font changes are pushed to it through the overridden change hooks.
 */
#include "controls/check_box.h"

#include <QCheckBox>

#include "controls/standard_colours.h"

namespace zrn {

TZRNCheck::TZRNCheck(TComponent* owner) : TWinControl(owner) {
  auto* b = new QCheckBox();
  adopt_widget(b);
  // Qt emits clicked for user actions but not for setChecked, which is what keeps SetChecked
  // silent.
  QObject::connect(b, &QCheckBox::clicked, [this] { Click(); });
  SetBounds(0, 0, 90, b->sizeHint().height());
}

QCheckBox* TZRNCheck::box() const { return static_cast<QCheckBox*>(widget()); }

bool TZRNCheck::Checked() const { return box() && box()->isChecked(); }

void TZRNCheck::SetChecked(bool value) {
  if (box()) box()->setChecked(value);
}

void TZRNCheck::TextChanged() {
  if (box()) box()->setText(QString::fromStdString(Caption()));
}

void TZRNCheck::ColorChanged() {
  QWidget* w = widget();
  if (!w) return;
  // The face is painted only for a colour of its own; otherwise the dialog shows through.
  w->setAutoFillBackground(!is_automatic_colour(Color()) && Color() != -1);
  apply_standard_colours(w, Color(), {QPalette::Window, QPalette::Button}, Font().Color,
                         {QPalette::WindowText, QPalette::ButtonText});
}

// The text colour is part of the font, so a font change has to rebuild the palette as well.
void TZRNCheck::FontChanged() { ColorChanged(); }

}  // namespace zrn
