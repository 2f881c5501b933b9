#include "platform/ui/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zrn {
namespace {

QColor qcolour(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(red_of(rgb), green_of(rgb), blue_of(rgb));
}

// How far each row of a rounded rectangle starts inside its left edge (the right side mirrors it):
// a pixel belongs to the shape when its centre lies inside, corners being quarter ellipses of the
// given diameters. Computed here rather than by the rasterizer so that the shape is exactly
// symmetric and the same on every machine.
std::vector<int32_t> round_rect_insets(const TRect& r, int corner_w, int corner_h) {
  const int32_t w = r.width(), h = r.height();
  std::vector<int32_t> insets(static_cast<size_t>(std::max(h, 0)), 0);
  const int64_t ew = std::clamp(corner_w, 0, std::max(w, 0)), eh = std::clamp(corner_h, 0, std::max(h, 0));
  if (ew < 1 || eh < 1) return insets;
  // Doubled coordinates keep every centre on the integer grid; rows are measured from the top.
  const int64_t top_centre = eh, bottom_centre = 2 * int64_t{h} - eh, left_centre = ew;
  const int64_t limit = ew * ew * eh * eh;
  for (int32_t y = 0; y < h; ++y) {
    const int64_t py = 2 * int64_t{y} + 1;
    const int64_t dy = py < top_centre ? top_centre - py : py > bottom_centre ? py - bottom_centre : 0;
    if (dy == 0) continue;
    int32_t inset = 0;
    for (; 2 * inset < w; ++inset) {
      const int64_t px = 2 * int64_t{inset} + 1;
      const int64_t dx = px < left_centre ? left_centre - px : 0;
      if (dx * dx * eh * eh + dy * dy * ew * ew <= limit) break;
    }
    insets[static_cast<size_t>(y)] = inset;
  }
  return insets;
}

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// End ellipsis: the text cut at the right. Path ellipsis: the last path component is kept whole
// as far as it fits, and the folders before it give way in their middle.
QString elide(const QFontMetrics& fm, const QString& s, int width, uint32_t flags) {
  if (flags & dt::kPathEllipsis) {
    if (fm.horizontalAdvance(s) <= width) return s;
    const qsizetype cut = std::max(s.lastIndexOf('/'), s.lastIndexOf('\\'));
    if (cut > 0) {
      const QString tail = s.mid(cut);
      const QString ellipsis(QChar(0x2026));
      for (qsizetype keep = cut - 1; keep >= 0; --keep) {
        const QString t = s.left(keep) + ellipsis + tail;
        if (fm.horizontalAdvance(t) <= width) return t;
      }
      if (fm.horizontalAdvance(ellipsis + tail) > width) return fm.elidedText(ellipsis + tail, Qt::ElideRight, width);
    }
    return fm.elidedText(s, Qt::ElideMiddle, width);
  }
  if (flags & dt::kEndEllipsis) return fm.elidedText(s, Qt::ElideRight, width);
  return s;
}

}  // namespace

TCanvas::TCanvas(QPainter* painter) : m_painter(painter) {
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

void TCanvas::apply_pen() {
  if (Pen.Style == TPenStyle::psClear || Pen.Width < 1) {
    m_painter->setPen(Qt::NoPen);
    return;
  }
  QPen p(qcolour(Pen.Color));
  p.setWidth(Pen.Width);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  if (Pen.Style == TPenStyle::psDash) p.setStyle(Qt::DashLine);
  if (Pen.Style == TPenStyle::psDot) p.setStyle(Qt::DotLine);
  m_painter->setPen(p);
}

void TCanvas::apply_brush() {
  if (Brush.Style == TBrushStyle::bsClear) m_painter->setBrush(Qt::NoBrush);
  else m_painter->setBrush(qcolour(Brush.Color));
}

void TCanvas::apply_font() const {
  QFont f = Font.to_qfont();
  m_painter->setFont(f);
  m_painter->setPen(qcolour(Font.Color));
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == TBrushStyle::bsClear || r.width() <= 0 || r.height() <= 0) return;
  m_painter->fillRect(QRect(r.Left, r.Top, r.width(), r.height()), qcolour(Brush.Color));
}

// Qt's aliased outline of a w x h rectangle covers w+1 x h+1 pixels; GDI shapes cover exactly
// the rectangle, so outlines are drawn one pixel smaller and fills are filled to the edge.
void TCanvas::Rectangle(const TRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  if (Brush.Style != TBrushStyle::bsClear)
    m_painter->fillRect(QRect(r.Left, r.Top, r.width(), r.height()), qcolour(Brush.Color));
  if (Pen.Style != TPenStyle::psClear && Pen.Width >= 1) {
    apply_pen();
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRect(r.Left, r.Top, r.width() - 1, r.height() - 1));
  }
}

// GDI shapes cover exactly their rectangle: the outline is the outer ring one pen wide, the brush
// fills what lies inside it.
void TCanvas::RoundRect(const TRect& r, int corner_w, int corner_h) {
  const int32_t w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return;
  const bool filled = Brush.Style != TBrushStyle::bsClear;
  bool outlined = Pen.Style != TPenStyle::psClear && Pen.Width >= 1;
  if (outlined && filled && ColorToRGB(Pen.Color) == ColorToRGB(Brush.Color)) outlined = false;
  const int32_t p = outlined ? std::min(Pen.Width, std::max(w, h)) : 0;
  const std::vector<int32_t> outer = round_rect_insets(r, corner_w, corner_h);
  const TRect inside = Rect(r.Left + p, r.Top + p, r.Right - p, r.Bottom - p);
  const std::vector<int32_t> inner =
      p > 0 ? round_rect_insets(inside, corner_w - 2 * p, corner_h - 2 * p) : outer;
  const QColor pen = qcolour(Pen.Color), brush = qcolour(Brush.Color);
  auto span = [&](int32_t y, int32_t x0, int32_t x1, const QColor& c) {
    if (x1 > x0) m_painter->fillRect(QRect(x0, y, x1 - x0, 1), c);
  };
  for (int32_t row = 0; row < h; ++row) {
    const int32_t y = r.Top + row;
    const int32_t a = outer[static_cast<size_t>(row)];
    const bool in_inner = y >= inside.Top && y < inside.Bottom && inside.width() > 0;
    if (!in_inner) {
      if (outlined) span(y, r.Left + a, r.Right - a, pen);
      continue;
    }
    const int32_t b = inner[static_cast<size_t>(y - inside.Top)];
    const int32_t x0 = inside.Left + b, x1 = inside.Right - b;
    if (outlined) {
      span(y, r.Left + a, std::min(x0, r.Right - a), pen);
      span(y, std::max(x1, r.Left + a), r.Right - a, pen);
    }
    if (filled) span(y, std::max(x0, r.Left + a), std::min(x1, r.Right - a), brush);
  }
}

void TCanvas::Ellipse(const TRect& r) { RoundRect(r, r.width(), r.height()); }

void TCanvas::MoveTo(int32_t x, int32_t y) { m_pen_x = x; m_pen_y = y; }

void TCanvas::LineTo(int32_t x, int32_t y) {
  const int dx = x - m_pen_x, dy = y - m_pen_y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps > 0 && Pen.Style == TPenStyle::psSolid && Pen.Width == 1) {
    // GDI steps along the major axis and leaves the end point out; stopping a Qt line one pixel
    // short would bend its slope, so the pixels are placed here (minor axis rounded half up).
    const auto along = [steps](int d, int i) {
      const int64_t twice = 2 * int64_t{d} * i + steps, den = 2 * int64_t{steps};
      return static_cast<int>(twice >= 0 ? twice / den : -((-twice + den - 1) / den));
    };
    QPolygon points(steps);
    for (int i = 0; i < steps; ++i) points.setPoint(i, m_pen_x + along(dx, i), m_pen_y + along(dy, i));
    m_painter->save();
    m_painter->setPen(QPen(qcolour(Pen.Color), 1));
    m_painter->drawPoints(points);
    m_painter->restore();
  } else if (steps > 0) {
    apply_pen();
    const int ex = m_pen_x + (steps > 1 ? dx * (steps - 1) / steps : 0);
    const int ey = m_pen_y + (steps > 1 ? dy * (steps - 1) / steps : 0);
    if (steps == 1) m_painter->drawPoint(m_pen_x, m_pen_y);
    else m_painter->drawLine(m_pen_x, m_pen_y, ex, ey);
  }
  m_pen_x = x;
  m_pen_y = y;
}

void TCanvas::Polygon(const int32_t* xy, int points) {
  QPolygon poly;
  for (int i = 0; i < points; ++i) poly << QPoint(xy[2 * i], xy[2 * i + 1]);
  apply_pen();
  apply_brush();
  m_painter->drawPolygon(poly);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor c) {
  m_painter->save();
  m_painter->setPen(qcolour(c));
  m_painter->drawPoint(x, y);
  m_painter->restore();
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  apply_font();
  const QFontMetrics fm(m_painter->font());
  if (Brush.Style != TBrushStyle::bsClear)
    m_painter->fillRect(QRect(x, y, fm.horizontalAdvance(qtext(text)), fm.height()), qcolour(Brush.Color));
  m_painter->drawText(QPoint(x, y + fm.ascent()), qtext(text));
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) {
  m_painter->save();
  m_painter->setClipRect(QRect(r.Left, r.Top, r.width(), r.height()));
  TextOut(x, y, text);
  m_painter->restore();
}

int TCanvas::DrawText(const std::string& text, TRect& r, uint32_t flags) {
  apply_font();
  int qflags = 0;
  qflags |= (flags & dt::kCenter) ? Qt::AlignHCenter : (flags & dt::kRight) ? Qt::AlignRight : Qt::AlignLeft;
  if (flags & dt::kSingleLine) {
    qflags |= (flags & dt::kVCenter) ? Qt::AlignVCenter : (flags & dt::kBottom) ? Qt::AlignBottom : Qt::AlignTop;
    qflags |= Qt::TextSingleLine;
  } else {
    qflags |= Qt::AlignTop;
  }
  if (flags & dt::kWordBreak) qflags |= Qt::TextWordWrap;
  if (!(flags & dt::kNoPrefix)) qflags |= Qt::TextShowMnemonic;
  const QRect qr(r.Left, r.Top, r.width(), r.height());
  QString s = elide(QFontMetrics(m_painter->font()), qtext(text), qr.width(), flags);
  m_painter->save();
  if (!(flags & dt::kNoClip)) m_painter->setClipRect(qr);
  QRect bound;
  m_painter->drawText(qr, qflags, s, &bound);
  m_painter->restore();
  return bound.height();
}

std::string TCanvas::ellipsized(const std::string& text, int width, uint32_t flags) const {
  return elide(QFontMetrics(Font.to_qfont()), qtext(text), width, flags).toStdString();
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(Font.to_qfont()).horizontalAdvance(qtext(text));
}

int TCanvas::TextHeight(const std::string& text) const {
  (void)text;
  return QFontMetrics(Font.to_qfont()).height();
}

void TCanvas::Draw(int32_t x, int32_t y, const QImage& image) { m_painter->drawImage(QPoint(x, y), image); }

void TCanvas::StretchDraw(const TRect& r, const QImage& image) {
  m_painter->drawImage(QRect(r.Left, r.Top, r.width(), r.height()), image);
}

void TCanvas::FrameRect(const TRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QColor c = qcolour(Brush.Color);
  m_painter->fillRect(QRect(r.Left, r.Top, r.width(), 1), c);
  m_painter->fillRect(QRect(r.Left, r.Bottom - 1, r.width(), 1), c);
  m_painter->fillRect(QRect(r.Left, r.Top, 1, r.height()), c);
  m_painter->fillRect(QRect(r.Right - 1, r.Top, 1, r.height()), c);
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  const QRegion everything = m_painter->hasClipping() ? m_painter->clipRegion()
                                                      : QRegion(m_painter->window());
  m_painter->setClipRegion(everything - QRegion(r.Left, r.Top, r.width(), r.height()));
}

void TCanvas::ClearClip() { m_painter->setClipping(false); }

}  // namespace zrn
