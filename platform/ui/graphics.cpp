/*
 * Decodes, edits and draws pictures held as QImage. Loaded bytes pass through QImageReader and are
 * stored as 32-bit pixels, while the depth kept beside them remembers what the file itself used.
 * An image list brings pictures to its own size on entry, so drawing is a lookup and a paint. The
 * two key-colour helpers can both take the bottom-left pixel as background; one gives the
 * remaining pixels as a region, the other gives an image with alpha.
 */
#include "platform/ui/graphics.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace zrn {

// Existing pixels stay at the top left: a smaller size crops them, a larger one adds white to the
// right and below. They are drawn over white into an RGB32 image, so an alpha channel is flattened
// here.
void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::clamp(width, 0, 32767);
  height = std::clamp(height, 0, 32767);
  if (width == 0 || height == 0) {
    m_image = QImage();
    return;
  }
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!m_image.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
  }
  m_image = next;
  if (m_depth == 0) m_depth = 32;
}

namespace {

// Bits per pixel as the file stores them (the decoder widens 24-bit pictures to 32).
int stored_depth(const std::string& bytes, const QImage& img) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The bit count is little-endian: bytes 24 and 0 give 24 | (0 << 8) = 24. The size test keeps
  // both reads inside the string.
  if (bytes.size() >= 30 && bytes.compare(0, 2, "BM") == 0) return byte(28) | (byte(29) << 8);
  if (bytes.size() >= 26 && bytes.compare(1, 3, "PNG") == 0) {
    // Samples per pixel by PNG colour type, with 0 for the types PNG does not define. Type 2 at 8
    // bits gives 8 * 3 = 24, type 6 gives 8 * 4 = 32, and a palette picture (type 3) counts just
    // its index bits.
    static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int type = byte(25);
    if (type <= 6 && kChannels[type] > 0) return byte(24) * kChannels[type];
  }
  // RGB32 carries 24 bits of colour and a padding byte, so the padding is not counted.
  if (img.format() == QImage::Format_RGB32) return 24;
  return img.depth();
}

}  // namespace

// Decodes into a local image and touches the members only after success, which is what keeps the
// bitmap unchanged on failure.
bool TBitmap::load_from_bytes(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // A picture larger than any window could show is refused rather than decoded into gigabytes.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > 32767 || size.height() > 32767)) return false;
  QImage img = reader.read();
  if (img.isNull()) return false;
  // Measured on the decoded image, because the converted one below is 32 bits deep whatever the
  // file held.
  const int depth = stored_depth(bytes, img);
  m_image = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  m_depth = depth;
  return true;
}

void TBitmap::Clear() {
  m_image = QImage();
  m_depth = 0;
}

// The painter and canvas live only for this call, so `draw` must not keep a reference to the
// canvas. An empty bitmap never calls `draw`.
void TBitmap::paint(const std::function<void(TCanvas&)>& draw) {
  if (m_image.isNull()) return;
  QPainter p(&m_image);
  TCanvas canvas(&p);
  draw(canvas);
}

// Gives -1 for a position outside the picture, which covers every position of an empty bitmap.
TColor TBitmap::pixel(int32_t x, int32_t y) const {
  if (!m_image.valid(x, y)) return -1;
  const QRgb c = m_image.pixel(x, y);
  return rgb_colour(qRed(c), qGreen(c), qBlue(c));
}

void TBitmap::set_image(const QImage& image, int32_t depth) {
  m_image = image;
  m_depth = image.isNull() ? 0 : depth;
}

QRegion key_colour_region(const QImage& picture, TColor key_colour) {
  if (picture.width() < 1 || picture.height() < 1) return QRegion();
  // Alpha is masked off here and in the comparisons below, so pixels match on colour alone.
  QRgb key = picture.pixel(0, picture.height() - 1) & 0xFFFFFFu;
  if (key_colour != -1) {
    const TColor c = ColorToRGB(key_colour);
    key = qRgb(red_of(c), green_of(c), blue_of(c)) & 0xFFFFFFu;
  }
  QRegion region;
  for (int y = 0; y < picture.height(); ++y) {
    int x = 0;
    while (x < picture.width()) {
      while (x < picture.width() && (picture.pixel(x, y) & 0xFFFFFFu) == key) ++x;
      // In a row K K A A K (K being the key colour) the first skip stops at start = 2, the run
      // ends at x = 4, and QRect(2, y, 2, 1) is added. A row ending in key pixels leaves x ==
      // start, and no empty run is added.
      const int start = x;
      while (x < picture.width() && (picture.pixel(x, y) & 0xFFFFFFu) != key) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

int32_t TImageList::Add(const QImage& image) {
  if (image.isNull()) return -1;
  // Proportions are not kept: a 32x16 picture in a 16x16 list is squeezed to half its width.
  m_images.push_back(image.size() == QSize(m_width, m_height)
                         ? image
                         : image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return Count() - 1;
}

// The pointer leads into the vector, so it must not be kept across an Add, which may move the
// elements, or a Clear.
const QImage* TImageList::image(int32_t index) const {
  return index >= 0 && index < Count() ? &m_images[static_cast<size_t>(index)] : nullptr;
}

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index, bool enabled) const {
  const QImage* img = image(index);
  if (!img) return;
  if (enabled) {
    canvas.Draw(x, y, *img);
    return;
  }
  // Greys a copy, leaving the list's image as it was; ARGB32 lets the transparent parts survive.
  QImage grey = img->convertToFormat(QImage::Format_ARGB32);
  for (int yy = 0; yy < grey.height(); ++yy)
    for (int xx = 0; xx < grey.width(); ++xx) {
      const QRgb c = grey.pixel(xx, yy);
      // Halfway between the pixel's grey and white: black becomes (0 + 255) / 2 = 127, white stays
      // 255.
      const int g = (qGray(c) + 255) / 2;
      grey.setPixel(xx, yy, qRgba(g, g, g, qAlpha(c)));
    }
  canvas.Draw(x, y, grey);
}

QImage masked_by_bottom_left(const QImage& source) {
  if (source.isNull() || source.hasAlphaChannel()) return source;
  // The row cast below relies on this format, in which a pixel is exactly one QRgb.
  QImage out = source.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
  return out;
}

}  // namespace zrn
