/*
 * Cuts one text at a time out of a block, relying on the closing NUL or, when m_end is set,
 * stopping there.
 */
#include "ext-audio-elements/core/fx_args.h"

#include <cstring>

#include "ext-audio-elements/core/fx_text_util.h"

namespace zrn::fx {

std::string FxArgReader::next() {
  if (m_pos == nullptr || (m_end != nullptr && m_pos >= m_end)) return {};
  if (m_end == nullptr) {
    std::string text(m_pos);
    m_pos += text.size() + 1;
    return text;
  }
  const size_t limit = static_cast<size_t>(m_end - m_pos);
  const size_t n = strnlen(m_pos, limit);
  std::string text(m_pos, n);
  // An item cut off by the end has no NUL to skip, so the position stops exactly at m_end.
  m_pos += n < limit ? n + 1 : n;
  return text;
}

std::string FxArgReader::next_upper() { return fx_upper(next()); }

}  // namespace zrn::fx
