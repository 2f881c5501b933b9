#include "controls/spin_edit.h"

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

#include "controls/standard_colours.h"

namespace zrn {

// The spin box with its edit field reachable (NOEDIT makes the field read-only, the arrows stay).
class SpinBoxWidget : public QSpinBox {
 public:
  QLineEdit* edit() const { return lineEdit(); }
};

TZRNSpinEdit::TZRNSpinEdit(TComponent* owner) : TWinControl(owner) {
  auto* s = new SpinBoxWidget();
  adopt_widget(s);
  s->setRange(m_min, m_max);
  SetTabStop(true);
  // A click on the field or its arrows is the element's click (DESIGN dialogs listen to it).
  ControlStyle |= csClickEvents;
  watch_inner_widget(s->edit());
  QObject::connect(s, &QSpinBox::valueChanged, [this] {
    if (OnChange) OnChange(this);
  });
  SetBounds(0, 0, 50, s->sizeHint().height());
}

SpinBoxWidget* TZRNSpinEdit::spin() const { return static_cast<SpinBoxWidget*>(widget()); }

int32_t TZRNSpinEdit::GetLimitedValue(int32_t value) const {
  if (m_pass_unclamped) return value;
  // A maximum that is not above the minimum limits nothing, as the toolkit's spin edit.
  if (m_max <= m_min) return value;
  return std::clamp(value, m_min, m_max);
}

// The widget's own range holds the limits, widened to a value kept unclamped.
void TZRNSpinEdit::apply_range(int32_t value) {
  SpinBoxWidget* s = spin();
  if (!s) return;
  int32_t lo = m_min, hi = m_max;
  if (m_max <= m_min) { lo = INT32_MIN; hi = INT32_MAX; }
  if (m_pass_unclamped) { lo = std::min(lo, value); hi = std::max(hi, value); }
  s->setRange(lo, hi);
  s->setValue(value);
}

int32_t TZRNSpinEdit::Value() const { return spin() ? spin()->value() : 0; }

void TZRNSpinEdit::SetValue(int32_t value) { apply_range(GetLimitedValue(value)); }

void TZRNSpinEdit::SetMinValue(int32_t value) {
  m_min = value;
  SetValue(Value());
}

void TZRNSpinEdit::SetMaxValue(int32_t value) {
  m_max = value;
  SetValue(Value());
}

int32_t TZRNSpinEdit::Increment() const { return spin() ? spin()->singleStep() : 1; }

void TZRNSpinEdit::SetIncrement(int32_t value) {
  if (spin()) spin()->setSingleStep(value);
}

bool TZRNSpinEdit::EditorEnabled() const { return spin() && !spin()->edit()->isReadOnly(); }

void TZRNSpinEdit::SetEditorEnabled(bool value) {
  if (spin()) spin()->edit()->setReadOnly(!value);
}

void TZRNSpinEdit::SetPassUnclamped(bool value) {
  m_pass_unclamped = value;
  apply_range(Value());
}

void TZRNSpinEdit::DoEnter() {
  if (m_pass_unclamped) {
    m_pass_unclamped = false;
    apply_range(GetLimitedValue(Value()));
  }
  TWinControl::DoEnter();
}

void TZRNSpinEdit::ColorChanged() {
  apply_standard_colours(widget(), Color(), {QPalette::Base}, Font().Color, {QPalette::Text});
}

void TZRNSpinEdit::FontChanged() { ColorChanged(); }

}  // namespace zrn
