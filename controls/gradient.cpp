/*
 * Turns each pixel into a position from 0 to 1 along the gradient and looks that position up in a
 * table of ready-made colour bands. The panel renders its image afresh on every paint from its
 * public fields, so it has no stored picture to keep up to date. Once fitted, it is resized by an
 * event filter on the parent's container widget. That filter refers back to the panel, so the
 * panel deletes it when it is destroyed.
 */
#include "controls/gradient.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/colour.h"

namespace zrn {
namespace {

// Where a pixel lies between the start (0) and the end (1) of the gradient.
double position_of(TGradientDirection d, double x, double y, double w, double h) {
  // Dividing by w - 1 puts the last column at exactly 1: with w = 101, x = 50 gives 0.5 and x =
  // 100 gives 1. A side of one pixel gives 0 instead of a division by zero.
  const double fx = w > 1 ? x / (w - 1) : 0;
  const double fy = h > 1 ? y / (h - 1) : 0;
  const double cx = std::abs(fx - 0.5) * 2;  // 0 on the vertical centre line, 1 at the sides
  const double cy = std::abs(fy - 0.5) * 2;
  // Distance from (0, 0) divided by the diagonal of the unit square, so the far corner (1, 1)
  // gives 1.
  const auto corner = [](double a, double b) { return std::sqrt(a * a + b * b) / std::sqrt(2.0); };
  switch (d) {
    case TGradientDirection::TopToBottom: return fy;
    case TGradientDirection::BottomToTop: return 1 - fy;
    case TGradientDirection::LeftToRight: return fx;
    case TGradientDirection::RightToLeft: return 1 - fx;
    case TGradientDirection::EdgesToCenter: return 1 - corner(cx, cy);
    case TGradientDirection::CenterToEdges: return corner(cx, cy);
    case TGradientDirection::HCenterToEdges: return cx;
    case TGradientDirection::EdgesToHCenter: return 1 - cx;
    case TGradientDirection::VCenterToEdges: return cy;
    case TGradientDirection::EdgesToVCenter: return 1 - cy;
    case TGradientDirection::TopLeft: return corner(fx, fy);
    case TGradientDirection::BottomLeft: return corner(fx, 1 - fy);
    case TGradientDirection::TopRight: return corner(1 - fx, fy);
    case TGradientDirection::BottomRight: return corner(1 - fx, 1 - fy);
    // Without the division by the diagonal the distance reaches 1 where the ellipse touches the
    // sides, and the cap keeps everything outside it in one colour.
    case TGradientDirection::EllipticIn: return 1 - std::min(1.0, std::hypot(cx, cy));
    case TGradientDirection::EllipticOut: return std::min(1.0, std::hypot(cx, cy));
  }
  return 0;
}

int channel(TColor c, int shift) { return static_cast<int>((static_cast<uint32_t>(c) >> shift) & 0xFF); }

}  // namespace

QImage render_gradient(int32_t width, int32_t height, TColor from, TColor to,
                       TGradientDirection direction) {
  if (width <= 0 || height <= 0) return {};
  // The band colours once; each pixel only picks its band.
  QRgb bands[kGradientBands];
  for (int i = 0; i < kGradientBands; ++i) {
    const auto mix = [&](int shift) {
      const int a = channel(from, shift), b = channel(to, shift);
      // Integer steps that meet both ends exactly: from 255 to 0, i = 0 gives 255, i = 127 gives
      // 128 and i = 254 gives 0.
      return a + (b - a) * i / (kGradientBands - 1);
    };
    // TColor holds red in its lowest byte, so the channels go through qRgb rather than being
    // copied as one number.
    bands[i] = qRgb(mix(0), mix(8), mix(16));
  }
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double t = std::clamp(position_of(direction, x, y, width, height), 0.0, 1.0);
      // A position of exactly 1 would give index 255, one past the table, so it is held at 254.
      row[x] = bands[std::min(kGradientBands - 1, static_cast<int>(t * kGradientBands))];
    }
  }
  return image;
}

namespace {
// Keeps a fitted panel the size of its parent's client area.
class ParentSizeFollower : public QObject {
 public:
  // The container owns the follower; if the container goes first, the panel's QPointer turns null
  // and its destructor deletes nothing.
  ParentSizeFollower(QObject* parent_widget, TZRNGradient& panel)
      : QObject(parent_widget), m_panel(panel) {
    parent_widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) m_panel.fit_to_parent();
    // False passes the event on, so the parent still handles its own resize.
    return false;
  }

 private:
  TZRNGradient& m_panel;
};
}  // namespace

TZRNGradient::TZRNGradient(TComponent* owner) : TGraphicControl(owner) {
  ControlStyle |= csClickEvents;
}

TZRNGradient::~TZRNGradient() { delete m_follower.data(); }

void TZRNGradient::fit_to_parent() {
  TWinControl* parent = Parent();
  if (!parent) return;
  m_fit = true;
  // Repeated calls share one follower. Without a container widget the size is set just this once,
  // and a later call can still install the follower.
  if (!m_follower && parent->container_widget())
    m_follower = new ParentSizeFollower(parent->container_widget(), *this);
  SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
}

void TZRNGradient::Paint(TCanvas& canvas) {
  const QImage image = render_gradient(Width(), Height(), ColorToRGB(ColorFrom), ColorToRGB(ColorTo),
                                       Direction);
  if (!image.isNull()) canvas.Draw(0, 0, image);
}

}  // namespace zrn
