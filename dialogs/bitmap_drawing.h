// Pixel work of the BITMAP command that the painter does not do: a bounded iterative flood
// fill, drawing with the inverting pen, and the 24-bit BMP form of a picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/canvas.h"

namespace zrn {

// Largest side and area a BITMAP command may make or copy; beyond them it fails (error 31).
constexpr int32_t kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = 32ll * 1024 * 1024;
bool bitmap_size_allowed(int64_t width, int64_t height);

// Fills the 4-connected area of the colour at (x, y) with `colour` (an RGB value); nothing
// when (x, y) lies outside the image. Uses a heap stack of spans, never recursion.
void flood_fill(QImage& image, int32_t x, int32_t y, QRgb colour);
// Draws through a canvas onto a mask and inverts every image pixel the drawing touched.
void draw_inverting(QImage& image, const std::function<void(TCanvas&)>& draw);
// The picture as an uncompressed 24-bit bottom-up BMP file (rows padded to 4 bytes).
std::string bmp24_bytes(const QImage& image);

}  // namespace zrn
