// CASSETTE state: the SET words that load, eject, flip, label and run it, and the 40 ms step
// that animates the spindles, the sliding cassette and the turning card. The animation timer
// runs only while something moves and only for an element on screen outside design mode; in
// design mode (and so in scenes) every change shows at once.
#pragma once

#include <string>

#include "ext-audio-elements/core/fx_element.h"

namespace zrn::fx {

inline constexpr int32_t kFxCassetteStepMs = 40;

// Handles SPEED=, LABEL=, INFO=, FLIP and EJECT; false for any other text.
bool FxCassetteSet(TVu& e, const std::string& text);
void FxCassetteAnimate(TVu& e);
// The timer's callback; its data is the element's view.
bool FxCassetteTick(void* view);
// One animation step; true while something still moves.
bool FxCassetteStep(TVu& e);
// The radius of a tape pack holding the share t (0..1) of the tape: its area grows with t.
double FxPackRadius(double rmin, double rmax, double t);

}  // namespace zrn::fx
