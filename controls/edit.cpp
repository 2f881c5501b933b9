#include "controls/edit.h"

#include <QPalette>

namespace zrn {

TZRNEdit::TZRNEdit(TComponent* owner) : TWinControl(owner) {
  auto* e = new QLineEdit();
  adopt_widget(e);
  SetTabStop(true);
  SetColor(clWindow);
  // Every change of the text (the user's and the script's) reaches OnChange; the dialog tells
  // the two apart by the text the script recorded.
  QObject::connect(e, &QLineEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
  QObject::connect(e, &QLineEdit::returnPressed, [this] {
    if (OnEnterKey) OnEnterKey(this);
  });
  SetBounds(0, 0, 121, e->sizeHint().height());
}

std::string TZRNEdit::Text() const { return edit() ? edit()->text().toStdString() : std::string(); }

void TZRNEdit::SetText(const std::string& text) {
  if (edit()) edit()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TZRNEdit::SetPasswordChar(bool on) {
  if (edit()) edit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TZRNEdit::SetReadOnly(bool on) {
  if (edit()) edit()->setReadOnly(on);
}

void TZRNEdit::SetTextHint(const std::string& hint) {
  if (edit()) edit()->setPlaceholderText(QString::fromStdString(hint));
}

void TZRNEdit::ColorChanged() {
  if (!edit()) return;
  QPalette p = edit()->palette();
  const TColor rgb = ColorToRGB(is_automatic_colour(Color()) ? clWindow : Color());
  p.setColor(QPalette::Base, QColor(red_of(rgb), green_of(rgb), blue_of(rgb)));
  const TColor fc = ColorToRGB(Font().Color);
  p.setColor(QPalette::Text, QColor(red_of(fc), green_of(fc), blue_of(fc)));
  edit()->setPalette(p);
}

void TZRNEdit::FontChanged() { ColorChanged(); }

}  // namespace zrn
