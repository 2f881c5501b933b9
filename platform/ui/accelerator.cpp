/*
 * Scans captions for "&" from left to right, skipping pairs first, so the key that is matched and
 * the text that is shown agree on which "&" is a marker.
 */
#include "platform/ui/accelerator.h"

#include <QChar>
#include <QList>
#include <QString>

namespace zrn {

char32_t accelerator_of(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // Stepping over both characters makes "&&&Open" yield O.
    if (caption[i + 1] == '&') { ++i; continue; }
    // The marked character may take several UTF-8 bytes.
    size_t n = 1;
    while (i + 1 + n < caption.size() && (static_cast<unsigned char>(caption[i + 1 + n]) & 0xC0) == 0x80) ++n;
    const QString s = QString::fromUtf8(caption.data() + i + 1, static_cast<qsizetype>(n));
    const uint ucs4 = s.isEmpty() ? 0 : s.toUcs4().value(0);
    return static_cast<char32_t>(ucs4);
  }
  return 0;
}

bool IsAccel(char32_t key, std::string_view caption) {
  const char32_t accel = accelerator_of(caption);
  // 0 means no accelerator; without this test a zero key would match a caption that has none.
  if (accel == 0 || key == 0) return false;
  return QChar::toUpper(static_cast<char32_t>(accel)) == QChar::toUpper(static_cast<char32_t>(key));
}

std::string caption_without_prefix(std::string_view caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') { shown += caption[i]; continue; }
    // The bounds check lets a lone "&" at the end drop out.
    if (i + 1 < caption.size() && caption[i + 1] == '&') { shown += '&'; ++i; }
  }
  return shown;
}

}  // namespace zrn
