// Case-insensitive search in UTF-8 text that compares character by character and answers in the
// bytes of the original text. Folding a copy and cutting the original at the copy's positions
// goes wrong wherever a character's folded form has another byte length (dotless i, the Kelvin
// sign, long s); here every match is mapped back to the original's own bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

class FoldedSearch {
 public:
  // Both views must outlive the object.
  FoldedSearch(std::string_view text, std::string_view pattern);

  // First match that begins at or after byte `from` of the text; on success `begin` and `end`
  // are its byte range in the original text. An empty pattern never matches.
  bool find(size_t from, size_t& begin, size_t& end) const;

 private:
  std::string_view m_text;
  std::string_view m_pattern;
  bool m_ascii = true;
  std::string m_text_ascii;     // ASCII path: upper-cased copies, same byte lengths
  std::string m_pattern_ascii;
  std::vector<uint32_t> m_text_keys;     // general path: one folded key per character
  std::vector<size_t> m_text_offsets;    // byte offset of each character, plus the text's size
  std::vector<uint32_t> m_pattern_keys;
};

// The key a character compares by: its simple case fold; a malformed byte gets a key of its
// own, so it only ever matches the same malformed byte.
uint32_t fold_key(char32_t code_point);

}  // namespace zrn
