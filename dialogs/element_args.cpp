/*
 * Splits an argument block into items by moving one read position past a NUL at a time. The
 * trimmed, numeric and take-the-rest readers all go through that same step; bar lists are split on
 * their own.
 */
#include "dialogs/element_args.h"

#include "engine/params/scanner.h"

namespace zrn {

std::string ElementArgs::next_item() {
  if (m_pos >= m_text.size()) return {};
  size_t end = m_text.find('\0', m_pos);
  if (end == std::string::npos) end = m_text.size();
  std::string item = m_text.substr(m_pos, end - m_pos);
  // This may pass the end by one, so the used-up test compares with >=. A block ending in a NUL
  // has no extra empty item after it.
  m_pos = end + 1;
  return item;
}

std::string ElementArgs::next_trimmed(const std::string& def) {
  std::string t = trim_text(next_item());
  return t.empty() ? def : t;
}

std::vector<std::string> ElementArgs::take_rest() {
  std::vector<std::string> items;
  while (!used_up()) items.push_back(next_item());
  return items;
}

int32_t ElementArgs::next_number(int32_t def) { return TEXTTOINTDEF(next_item(), def); }

std::vector<std::string> split_bar_list(const std::string& text) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    entries.push_back(text.substr(start, bar - start));
  entries.push_back(text.substr(start));
  return entries;
}

}  // namespace zrn
