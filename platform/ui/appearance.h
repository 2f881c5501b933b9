// The two fixed appearances that stand in for the system's light and dark looks: the standard
// widgets are drawn by the Fusion style from one of these palettes, so a dialog looks the same
// on every machine, whatever desktop theme is running.
#pragma once

class QPalette;

namespace zrn {

// The Fusion style and the light palette for the whole application; later calls do nothing.
void use_fixed_appearance();
// Every role of every colour group set, so a widget given one follows nothing above it.
const QPalette& fixed_palette(bool dark);

}  // namespace zrn
