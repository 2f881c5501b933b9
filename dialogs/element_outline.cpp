/*
 * Works out which pixels an element covers by testing its concrete type: a bitmap with a key
 * colour, then a pie chart, then a shape. An invisible bitmap without a picture, or a shape
 * without the option, falls through to the full rectangle.
 */
#include "dialogs/element_outline.h"

#include <QImage>
#include <QPainterPath>

#include "controls/bitmap_element.h"
#include "controls/pie_chart.h"
#include "controls/shape.h"

namespace zrn {

namespace {

QRegion shape_region(const TZRNShape& s) {
  const int w = s.Width(), h = s.Height(), m = std::min(w, h);
  int x = 0, y = 0, rw = w, rh = h;
  const TShapeType kind = s.Shape;
  // The equal-sided kinds use the shorter side and are centred: in a 100 by 60 element m is 60, so
  // the square starts at x 20, y 0.
  if (kind == TShapeType::stSquare || kind == TShapeType::stRoundSquare || kind == TShapeType::stCircle) {
    x = (w - m) / 2;
    y = (h - m) / 2;
    rw = rh = m;
  }
  switch (kind) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: return QRegion(x, y, rw, rh);
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
      // A rounded region one pixel larger each way, corner ellipses m / 4 by m / 4.
      QPainterPath path;
      // The radii are half the corner ellipse, hence m / 8 for an ellipse of m / 4.
      path.addRoundedRect(QRectF(x, y, rw + 1, rh + 1), m / 8.0, m / 8.0);
      return QRegion(path.toFillPolygon().toPolygon());
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle: return QRegion(x, y, rw + 1, rh + 1, QRegion::Ellipse);
    // A kind not listed yields an empty region, so it leaves nothing on screen.
    default: return QRegion();
  }
}

}  // namespace

QRegion element_outline(const TControl& element) {
  if (const auto* b = dynamic_cast<const TZRNBitmap*>(&element); b && b->invisible && !b->Picture.Empty())
    return key_colour_region(b->Picture.Bitmap.image(), b->key_colour);
  if (const auto* pie = dynamic_cast<const TZRNPieChart*>(&element)) return pie->outline_region();
  if (const auto* s = dynamic_cast<const TZRNShape*>(&element); s && s->invisible) return shape_region(*s);
  return QRegion(0, 0, element.Width(), element.Height());
}

}  // namespace zrn
