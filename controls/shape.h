// TZRNShape, the SHAPE element: a filled shape with an outline, or with GLOW a glossy body with
// a halo, a light-to-dark gradient, a gloss highlight and an optional ring, computed per pixel
// over what lies behind the shape (the parent's colour and the earlier graphic siblings).
#pragma once

#include <QImage>

#include "platform/ui/control.h"

namespace zrn {

enum class TShapeType : uint8_t {
  stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle, stSquaredDiamond,
  stDiamond, stTriangle, stTriangleLeft, stTriangleRight, stTriangleDown, stStar, stStarDown,
  stPolygon
};

// What the glossy body is drawn from; `background` is width x height.
struct GlowInput {
  TShapeType shape = TShapeType::stRectangle;
  TColor fill = 0xFFFFFF;
  TColor border = 0;
  bool with_ring = false;
  int32_t ppi = 96;
  QImage background;
};
// The glossy rendering of a width x height shape; a null image below 4 x 4.
QImage render_glow(const GlowInput& in);

class TZRNShape : public TGraphicControl {
 public:
  explicit TZRNShape(TComponent* owner) : TGraphicControl(owner) { ControlStyle |= csClickEvents; }

  TPen Pen;      // Pen.Color is the border colour
  TBrush Brush;  // Brush.Color is the fill colour
  TShapeType Shape = TShapeType::stRectangle;
  bool invisible = false;
  TColor key_colour = 0;
  bool glow = false;
  bool border_given = false;  // a border colour was given: only then is the glossy ring drawn

  void Paint(TCanvas& canvas) override;
  // The parent's colour with every earlier visible graphic sibling overlapping the shape drawn
  // on it, at the shape's size.
  QImage background_behind() const;

 private:
  void paint_plain(TCanvas& canvas);
};

}  // namespace zrn
