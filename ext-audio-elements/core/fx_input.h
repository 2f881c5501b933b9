// Pointer and wheel input on an element's view, free of any toolkit: the view hands over
// positions in its own coordinates (points, top-left origin) and the wheel's deltas. Values the
// user changes repaint the element and post its change event; nothing happens in design mode or
// while the element is disabled, and AUTO elements keep their values.
#pragma once

#include <cstdint>

#include "ext-audio-elements/core/fx_element.h"

namespace zrn::fx {

// KNOB from the angle around its centre (the gap below gives 0), else along the slider's axis.
int32_t FxValueFromPoint(const TVu& e, double x, double y);
void FxSetValueFromPoint(TVu& e, double x, double y);

// True when the press asks the view to begin a window drag (a DRAG plate).
bool FxMouseDown(TVu& e, double x, double y);
void FxMouseDragged(TVu& e, double x, double y);
void FxMouseUp(TVu& e, double x, double y);

struct FxWheel {
  bool precise = false;  // pixel deltas of a trackpad, else notches of a wheel
  double dx = 0, dy = 0;
  bool inverted = false;
  bool shift = false;
};
// False when the element does not take the wheel: the event then belongs to its parent.
bool FxScrollWheel(TVu& e, const FxWheel& wheel);
// The one accumulator of precise deltas (for tests).
void FxResetWheel();

}  // namespace zrn::fx
