// The part of an element that stays on screen in an INVISIBLE dialog: a BITMAP or SHAPE with
// its own INVISIBLE option gives its picture's or shape's outline, a PIECHART its drawing's,
// any other element its rectangle. Element coordinates (the caller moves the region into place).
#pragma once

#include <QRegion>

namespace zrn {

class TControl;

QRegion element_outline(const TControl& element);

}  // namespace zrn
