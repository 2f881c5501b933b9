// TZRNGradient, the GRADIENT element: a panel filled with 255 colour bands from a start colour to
// an end colour, linear along an axis or by distance from a centre, a centre line or a corner.
#pragma once

#include <QImage>
#include <QPointer>

#include "platform/ui/control.h"

namespace zrn {

// In the order of the direction words the scripts use (their slot numbers).
enum class TGradientDirection : uint8_t {
  TopToBottom, BottomToTop, LeftToRight, RightToLeft, EdgesToCenter, CenterToEdges,
  HCenterToEdges, EdgesToHCenter, VCenterToEdges, EdgesToVCenter, TopLeft, BottomLeft, TopRight,
  BottomRight, EllipticIn, EllipticOut
};

inline constexpr int kGradientBands = 255;

// The width x height gradient (RGB colours already resolved); a null image when either side is 0.
QImage render_gradient(int32_t width, int32_t height, TColor from, TColor to,
                       TGradientDirection direction);

class TZRNGradient : public TGraphicControl {
 public:
  explicit TZRNGradient(TComponent* owner);
  ~TZRNGradient() override;

  TColor ColorFrom = 0xFFFFFF;
  TColor ColorTo = 0;
  TGradientDirection Direction = TGradientDirection::TopToBottom;
  int32_t ColorCount = kGradientBands;
  bool fits_parent() const { return m_fit; }
  // The panel takes its parent's whole client area and follows its size from then on.
  void fit_to_parent();

  void Paint(TCanvas& canvas) override;

 private:
  bool m_fit = false;
  QPointer<QObject> m_follower;
};

}  // namespace zrn
