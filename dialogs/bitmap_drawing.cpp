/*
 * These helpers read and write QImage pixels directly, and the caller supplies the image and the
 * drawing. flood_fill and draw_inverting change the image in place, while bmp24_bytes only reads
 * it and builds the file in memory.
 */
#include "dialogs/bitmap_drawing.h"

#include <QPainter>

#include <vector>

namespace zrn {

bool bitmap_size_allowed(int64_t width, int64_t height) {
  // The sides are tested before the area, so the product cannot overflow. 16384 by 2048 is exactly
  // the largest area; 16384 by 2049 is refused. A side of 0 passes, and callers that mind must
  // test for it.
  return width >= 0 && height >= 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

void flood_fill(QImage& image, int32_t x, int32_t y, QRgb colour) {
  if (!image.valid(x, y)) return;
  // The access below treats each pixel as one QRgb, which needs a 32-bit format; other images are
  // converted in place.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb target = image.pixel(x, y);
  colour |= 0xFF000000u;
  // Filling with the same colour would leave every pixel matching the target, and the loop would
  // never end.
  if (target == colour) return;
  const int w = image.width(), h = image.height();
  auto at = [&](int px, int py) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(py))[px]; };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    // Another span may have filled this seed since it was pushed.
    if (at(sx, sy) != target) continue;
    int left = sx, right = sx;
    while (left > 0 && at(left - 1, sy) == target) --left;
    while (right + 1 < w && at(right + 1, sy) == target) ++right;
    for (int px = left; px <= right; ++px) at(px, sy) = colour;
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool match = at(px, ny) == target;
        // One seed per run is enough, since the run is widened when popped: match, match, other,
        // match pushes the first and fourth pixel.
        if (match && !in_run) seeds.emplace_back(px, ny);
        in_run = match;
      }
    }
  }
}

void draw_inverting(QImage& image, const std::function<void(TCanvas&)>& draw) {
  QImage mask(image.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    // The inner block ends the painter before the mask is read.
    QPainter p(&mask);
    TCanvas canvas(&p);
    draw(canvas);
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(mask.pixel(x, y)) != 0) {
        const QRgb c = image.pixel(x, y);
        // Any trace of alpha in the mask inverts the pixel fully, whatever colour was drawn: red
        // 200 becomes 55. The pixel's own alpha is kept.
        image.setPixel(x, y, qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c)));
      }
}

namespace {
// Low byte first, as BMP requires: 0x1234 is written as 34 12.
void put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
}  // namespace

std::string bmp24_bytes(const QImage& image) {
  const uint32_t w = static_cast<uint32_t>(image.width());
  const uint32_t h = static_cast<uint32_t>(image.height());
  // Rounds up to a multiple of 4: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
  const uint32_t row = (w * 3 + 3) & ~3u;
  const uint32_t data = row * h;
  std::string out;
  // 54 is the 14-byte file header plus the 40-byte info header.
  out.reserve(54 + data);
  out += "BM";
  put32(out, 54 + data);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, w);
  put32(out, h);  // positive: bottom-up rows
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, data);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // Testing before the decrement lets the unsigned counter reach row 0 and stop there; a height of
  // 0 writes no rows.
  for (uint32_t y = h; y-- > 0;) {
    const size_t start = out.size();
    for (uint32_t x = 0; x < w; ++x) {
      const QRgb c = image.pixel(static_cast<int>(x), static_cast<int>(y));
      out.push_back(static_cast<char>(qBlue(c)));
      out.push_back(static_cast<char>(qGreen(c)));
      out.push_back(static_cast<char>(qRed(c)));
    }
    out.append(start + row - out.size(), '\0');
  }
  return out;
}

}  // namespace zrn
