#include "dialogs/dark_mode_walk.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "controls/appearance.h"
#include "controls/progress_bar.h"
#include "platform/ui/control.h"

namespace zrn {
namespace {

// Edit fields, list boxes, list views and tree views, by the standard widget behind them.
bool is_field(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

// Only colours that were chosen automatically become dark, and only the dark one goes back.
bool swap_colour(TControl& c, bool dark, TColor light_colour) {
  const TColor now = c.Color();
  if (dark && (now == clDefault || now == clWindow)) {
    c.SetColor(kDarkFieldColour);
    return true;
  }
  if (!dark && now == kDarkFieldColour) {
    c.SetColor(light_colour);
    return true;
  }
  return false;
}

// A progress bar's bar takes the dark field colour and the selection a fixed blue; both go back
// to the system colours. The bar has no window of its own to rebuild.
void adjust_progress(TZRNProgress& p, bool dark) {
  if (dark && (p.BarColor() == clDefault || p.BarColor() == clBtnFace)) {
    p.SETBARCOLOR(kDarkFieldColour);
    p.SETSELECTIONCOLOR(kDarkSelectionColour);
  } else if (!dark && p.BarColor() == kDarkFieldColour) {
    p.SETBARCOLOR(clBtnFace);
    p.SETSELECTIONCOLOR(clHighlight);
  }
}

}  // namespace

void adjust_for_dark_mode(TControl& control, bool dark) {
  if (auto* progress = dynamic_cast<TZRNProgress*>(&control)) {
    adjust_progress(*progress, dark);
    return;
  }
  QWidget* w = control.widget();
  bool changed = false;
  if (qobject_cast<QComboBox*>(w)) changed = swap_colour(control, dark, clWindow);
  else if (is_field(w)) changed = swap_colour(control, dark, clDefault);
  else if (qobject_cast<QRadioButton*>(w)) w->update();
  // The standard widget shows its new colour at once, as the platform's colour setter would.
  if (changed) RECOLORNATIVEVIEW(control);
}

}  // namespace zrn
