#include "controls/icon_frame.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace zrn {
namespace {

// Enough entries for every size an icon carries; a directory claiming thousands is damaged.
constexpr int kEntriesLooked = 16;
// Megabytes one decoded entry may take: a 256 x 256 entry needs a quarter of one.
constexpr int kAllocationLimitMb = 8;

int distance_from_32(const QSize& s) { return std::abs(s.width() - 32) + std::abs(s.height() - 32); }

}  // namespace

QImage decode_icon_frame(std::string_view icon) {
  if (icon.empty()) return {};
  const QByteArray data = QByteArray::fromRawData(icon.data(), static_cast<qsizetype>(icon.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  reader.setAllocationLimit(kAllocationLimitMb);
  QImage best;
  const int entries = std::min(reader.imageCount(), kEntriesLooked);
  for (int i = 0; i < entries; ++i) {
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (image.isNull()) continue;
    if (best.isNull() || distance_from_32(image.size()) < distance_from_32(best.size())) best = image;
  }
  return best.isNull() ? best : best.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace zrn
