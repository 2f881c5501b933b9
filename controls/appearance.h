// Dialog appearance. A dialog with a colour of its own gets the dark or the light fixed
// appearance by that colour's brightness; every standard widget behind its elements then gets
// its palette from its element's colours: the dark or light appearance of its own background
// colour when it has one (else what its window shows), that background and its text colour where
// the kind of widget shows them. A list box with colours of its own is drawn by TMacDrawer. An
// INVISIBLE dialog's window is shaped to a region.
#pragma once

#include "platform/ui/colour.h"

class QColor;
class QRegion;
class QWidget;

namespace zrn {

class TControl;
class TForm;
class TWinControl;

// Whether the colour was chosen (automatic and system colours leave the appearance's own).
bool ISEXPLICITCOLOR(TColor colour);
QColor TOMACCOLOR(TColor colour);

// Run each time a dialog is shown and after each element added to a shown dialog.
void MACSTYLEDIALOG(TForm& form);
// The windowed controls inside `parent`, depth first in child order.
void STYLECHILDREN(TWinControl& parent);
// The palette of the control's widget from the control's colours.
void RECOLORNATIVEVIEW(TControl& control);
void SETVIEWAPPEARANCE(QWidget* view, bool dark);
// Only the region's area of the window shows; an empty region shows nothing.
void MACSHAPEDIALOG(TForm& form, const QRegion& region);

}  // namespace zrn
