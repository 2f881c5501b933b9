// The item readers of element creation: the argument block's items in order, each followed by a
// NUL; once used up every read yields empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

class ElementArgs {
 public:
  explicit ElementArgs(std::string block) : m_text(std::move(block)) {}
  bool used_up() const { return m_pos >= m_text.size(); }
  std::string next_item();
  std::string next_trimmed(const std::string& def);
  int32_t next_number(int32_t def);
  // Every item not read yet, empty ones included, and the text is used up.
  std::vector<std::string> take_rest();

 private:
  std::string m_text;
  size_t m_pos = 0;
};

// A "|"-separated list: the text after the last "|" is the last entry, so there is always one.
std::vector<std::string> split_bar_list(const std::string& text);

}  // namespace zrn
