// The part of an element that stays on screen in an INVISIBLE dialog: a BITMAP or SHAPE with
// its own INVISIBLE option gives its picture's or shape's outline, any other element its
// rectangle. Element coordinates (the caller moves the region into place).
#pragma once

#include <QRegion>

namespace zrn {

class TControl;

QRegion element_outline(const TControl& element);
// Runs of pixels that differ from the key colour (-1: the bottom-left pixel), united.
QRegion picture_region(const QImage& picture, int32_t key_colour);

}  // namespace zrn
