/*
 * Wraps a QSlider and keeps no copy of its position, range or steps: the getters read the widget
 * and give 0 when there is none. A change of value reaches Click through valueChanged, which
 * m_setting silences while SetPosition, SetMin or SetMax runs. The script's value is converted to
 * or from a position and takes the same path.
 */
#include "controls/trackbar.h"

#include <QSlider>

#include <algorithm>


namespace zrn {

TZRNTrackbar::TZRNTrackbar(TComponent* owner) : TWinControl(owner) {
  auto* s = new QSlider(Qt::Horizontal);
  adopt_widget(s);
  SetTabStop(true);
  // A click is the element's click too, also one that leaves the position as it was.
  ControlStyle |= csClickEvents;
  s->setRange(0, 100);
  s->setPageStep(10);
  s->setSingleStep(1);
  s->setTickInterval(1);
  apply_ticks();
  QObject::connect(s, &QSlider::valueChanged, [this] {
    if (!m_setting) Click();
  });
  SetBounds(0, 0, 150, 20);
}

QSlider* TZRNTrackbar::slider() const { return static_cast<QSlider*>(widget()); }

int32_t TZRNTrackbar::Position() const { return slider() ? slider()->value() : 0; }

void TZRNTrackbar::SetPosition(int32_t value) {
  if (!slider()) return;
  // valueChanged is emitted inside setValue, so the flag must be up before the call and down after
  // it, or a change by the program would count as a click.
  m_setting = true;
  slider()->setValue(value);
  m_setting = false;
}

int32_t TZRNTrackbar::Min() const { return slider() ? slider()->minimum() : 0; }
int32_t TZRNTrackbar::Max() const { return slider() ? slider()->maximum() : 0; }

void TZRNTrackbar::SetMin(int32_t value) {
  if (!slider()) return;
  // A new minimum can move the position and so emit valueChanged, hence the same guard: position
  // 10 with a minimum of 20 becomes 20.
  m_setting = true;
  slider()->setMinimum(value);
  m_setting = false;
}

void TZRNTrackbar::SetMax(int32_t value) {
  if (!slider()) return;
  m_setting = true;
  slider()->setMaximum(value);
  m_setting = false;
}

int32_t TZRNTrackbar::PageSize() const { return slider() ? slider()->pageStep() : 0; }
void TZRNTrackbar::SetPageSize(int32_t value) { if (slider()) slider()->setPageStep(value); }
int32_t TZRNTrackbar::LineSize() const { return slider() ? slider()->singleStep() : 0; }
void TZRNTrackbar::SetLineSize(int32_t value) { if (slider()) slider()->setSingleStep(value); }
int32_t TZRNTrackbar::Frequency() const { return slider() ? slider()->tickInterval() : 0; }
void TZRNTrackbar::SetFrequency(int32_t value) { if (slider()) slider()->setTickInterval(value); }

void TZRNTrackbar::SetOrientation(TTrackBarOrientation value) {
  m_orientation = value;
  QSlider* s = slider();
  if (!s) return;
  const bool vertical = value == TTrackBarOrientation::trVertical;
  s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  // The minimum at the top, and Up moving the thumb up, as on the toolkit's vertical bar.
  s->setInvertedAppearance(vertical);
  s->setInvertedControls(vertical);
  apply_ticks();
}

void TZRNTrackbar::SetTickMarks(TTickMark value) {
  m_ticks = value;
  apply_ticks();
}

void TZRNTrackbar::apply_ticks() {
  if (!slider()) return;
  switch (m_ticks) {
    // Qt gives TicksBelow and TicksRight one value, and TicksAbove and TicksLeft another, so these
    // cases serve both orientations.
    case TTickMark::tmBottomRight: slider()->setTickPosition(QSlider::TicksBelow); break;
    case TTickMark::tmTopLeft: slider()->setTickPosition(QSlider::TicksAbove); break;
    case TTickMark::tmBoth: slider()->setTickPosition(QSlider::TicksBothSides); break;
  }
}

int64_t TZRNTrackbar::script_value() const {
  const int64_t p = Position();
  return m_orientation == TTrackBarOrientation::trVertical ? 100 - p : p;
}

void TZRNTrackbar::set_script_value(int64_t value) {
  const int64_t p = m_orientation == TTrackBarOrientation::trVertical ? 100 - value : value;
  // With the range 0 to 100, a vertical value of 130 gives p = -30, which becomes position 0.
  // Clamping before the cast keeps large values from wrapping in 32 bits.
  SetPosition(static_cast<int32_t>(std::clamp<int64_t>(p, Min(), Max())));
}

}  // namespace zrn
