// Pictures over QImage: TBitmap (a drawable image with its depth and transparency), TIcon,
// TPicture (what an element shows) and TImageList (equal-sized images drawn by index). Formats
// are decided by the bytes themselves, never by a file name's extension.
#pragma once

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace zrn {

enum class TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap {
 public:
  int32_t Width() const { return m_image.width(); }
  int32_t Height() const { return m_image.height(); }
  bool Empty() const { return m_image.isNull(); }
  void SetSize(int32_t width, int32_t height);
  // Bits per pixel of the picture as it was loaded (1, 4, 8, 16, 24 or 32); 0 when empty.
  int32_t depth() const { return m_depth; }
  // Reads BMP, PNG, JPEG, GIF... from the bytes; false (bitmap unchanged) when they are none.
  bool load_from_bytes(const std::string& bytes);
  void Clear();
  // Draws on the bitmap through a canvas with the GDI conventions.
  void paint(const std::function<void(TCanvas&)>& draw);
  TColor pixel(int32_t x, int32_t y) const;

  bool Transparent = false;
  TColor TransparentColor = clDefault;
  TTransparentMode TransparentMode = TTransparentMode::tmAuto;

  const QImage& image() const { return m_image; }
  void set_image(const QImage& image, int32_t depth = 32);

 private:
  QImage m_image;
  int32_t m_depth = 0;
};

using TIcon = TBitmap;

class TPicture {
 public:
  TBitmap Bitmap;
  bool Empty() const { return Bitmap.Empty(); }
  int32_t Width() const { return Bitmap.Width(); }
  int32_t Height() const { return Bitmap.Height(); }
  void Clear() { Bitmap.Clear(); }
};

// The pixels of a picture that differ from the key colour (-1: the picture's bottom-left pixel),
// as one-pixel-high runs united, row by row from the top.
QRegion key_colour_region(const QImage& picture, TColor key_colour);

class TImageList {
 public:
  TImageList(int32_t width = 16, int32_t height = 16) : m_width(width), m_height(height) {}
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t Count() const { return static_cast<int32_t>(m_images.size()); }
  // Adds a copy scaled to the list's size; the new index (-1 for a null image).
  int32_t Add(const QImage& image);
  void Clear() { m_images.clear(); }
  // Draws image `index` at (x, y); a disabled image is drawn greyed. Nothing for a bad index.
  void Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index, bool enabled = true) const;
  const QImage* image(int32_t index) const;

 private:
  int32_t m_width, m_height;
  std::vector<QImage> m_images;
};

// Every pixel of the bottom-left pixel's colour made transparent (the automatic transparent
// colour of a picture); a picture with its own alpha channel is returned as it is.
QImage masked_by_bottom_left(const QImage& image);

}  // namespace zrn
