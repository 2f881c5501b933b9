#include "platform/ui/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace zrn {
namespace {

QColor qcolour(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(red_of(rgb), green_of(rgb), blue_of(rgb));
}

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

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

void TCanvas::RoundRect(const TRect& r, int corner_w, int corner_h) {
  if (r.width() <= 0 || r.height() <= 0) return;
  // A path of the GDI shape: the interior is the rectangle with quarter-ellipse corners of the
  // given diameters, filled without antialiasing so every pixel is either shape or surface.
  QPainterPath path;
  path.addRoundedRect(QRectF(r.Left, r.Top, r.width(), r.height()), corner_w / 2.0, corner_h / 2.0);
  m_painter->save();
  m_painter->setPen(Qt::NoPen);
  if (Brush.Style != TBrushStyle::bsClear) {
    m_painter->setBrush(qcolour(Brush.Color));
    m_painter->drawPath(path);
  }
  m_painter->restore();
  if (Pen.Style != TPenStyle::psClear && Pen.Width >= 1 &&
      !(Brush.Style != TBrushStyle::bsClear && ColorToRGB(Pen.Color) == ColorToRGB(Brush.Color))) {
    apply_pen();
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRoundedRect(QRect(r.Left, r.Top, r.width() - 1, r.height() - 1),
                               corner_w / 2.0, corner_h / 2.0);
  }
}

void TCanvas::Ellipse(const TRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  apply_pen();
  apply_brush();
  m_painter->drawEllipse(QRect(r.Left, r.Top, r.width() - 1, r.height() - 1));
}

void TCanvas::MoveTo(int32_t x, int32_t y) { m_pen_x = x; m_pen_y = y; }

void TCanvas::LineTo(int32_t x, int32_t y) {
  apply_pen();
  // GDI leaves the end point out; Qt's aliased line includes it, so stop one step short.
  const int dx = x - m_pen_x, dy = y - m_pen_y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps > 0) {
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
  QString s = qtext(text);
  const QRect qr(r.Left, r.Top, r.width(), r.height());
  if (flags & dt::kEndEllipsis) s = QFontMetrics(m_painter->font()).elidedText(s, Qt::ElideRight, qr.width());
  m_painter->save();
  if (!(flags & dt::kNoClip)) m_painter->setClipRect(qr);
  QRect bound;
  m_painter->drawText(qr, qflags, s, &bound);
  m_painter->restore();
  return bound.height();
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

}  // namespace zrn
