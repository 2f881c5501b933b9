// TCanvas over QPainter with the GDI conventions the drawn controls are written in: rectangles
// exclude their right and bottom edges, LineTo excludes its end point, no antialiasing for
// shapes (text may be antialiased), DrawText with the Windows flag values.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/colour.h"
#include "platform/ui/font.h"

class QPainter;
class QImage;

namespace zrn {

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t width() const { return Right - Left; }
  int32_t height() const { return Bottom - Top; }
  bool contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};
inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }

enum class TBrushStyle : uint8_t { bsSolid, bsClear };
enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
};
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// DrawText flags (Windows values).
namespace dt {
constexpr uint32_t kLeft = 0x0, kCenter = 0x1, kRight = 0x2, kVCenter = 0x4, kBottom = 0x8,
                   kWordBreak = 0x10, kSingleLine = 0x20, kNoClip = 0x100, kNoPrefix = 0x800,
                   kPathEllipsis = 0x4000, kEndEllipsis = 0x8000;
}

class TCanvas {
 public:
  explicit TCanvas(QPainter* painter);  // the painter stays the caller's
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void FillRect(const TRect& r);
  void Rectangle(const TRect& r);                      // pen outline, brush inside
  void RoundRect(const TRect& r, int corner_w, int corner_h);
  void Ellipse(const TRect& r);
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  void Polygon(const int32_t* xy, int points);
  void SetPixel(int32_t x, int32_t y, TColor c);
  void TextOut(int32_t x, int32_t y, const std::string& text);
  void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);  // clipped
  int DrawText(const std::string& text, TRect& r, uint32_t flags);
  int TextWidth(const std::string& text) const;
  // The text DrawText shows in a rectangle of that width under the ellipsis flags.
  std::string ellipsized(const std::string& text, int width, uint32_t flags) const;
  int TextHeight(const std::string& text) const;
  void Draw(int32_t x, int32_t y, const QImage& image);
  void StretchDraw(const TRect& r, const QImage& image);
  // A one-pixel border just inside the rectangle, in the brush colour.
  void FrameRect(const TRect& r);
  // Leaves the rectangle out of everything drawn until ClearClip.
  void ExcludeClipRect(const TRect& r);
  void ClearClip();

  QPainter* painter() const { return m_painter; }

 private:
  void apply_pen();
  void apply_brush();
  void apply_font() const;

  QPainter* m_painter;
  int32_t m_pen_x = 0, m_pen_y = 0;
};

}  // namespace zrn
