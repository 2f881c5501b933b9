// The runtime's string list: the engine's lists, the lists behind LIST and the lines of XML
// documents. It remembers the encoding it was loaded with, writes CR LF, compares with its own
// accent-folding order and sorts with its own quicksort, which REVERSEITEMS can hold off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/string_list.h"

namespace zrn {

class TStream;

enum class TTextStreamCharSet : uint8_t { csAnsi = 0, csUnicode = 1, csUnicodeSwapped = 2, csUtf8 = 3 };

class TZRNStringList : public StringList {
 public:
  TZRNStringList();

  // The engine's current item; the list's own operations never read or change it.
  int32_t item_index() const { return m_item_index; }
  void set_item_index(int32_t i) { m_item_index = i; }
  // Set by every load; every charset but csAnsi saves as UTF-16 little-endian with FF FE.
  TTextStreamCharSet charset() const { return m_charset; }
  void set_charset(TTextStreamCharSet c) { m_charset = c; }
  bool sort_suppressed() const { return m_sort_suppressed; }

  // Blanks and punctuation before digits and letters at the first difference; then accents and
  // ASCII case folded; then the lower-cased bytes (so e < é < f, a10 < a9).
  int64_t DOCOMPARETEXT(std::string_view a, std::string_view b) const override;
  uint64_t sort_prefix(std::string_view text, int& reliable) const override;
  void SORT() override;
  void LOADFROMSTREAM(TStream& stream) override;
  void SAVETOSTREAM(TStream& stream) override;
  void LOADFROMFILE(const std::string& name) override;
  void SAVETOFILE(const std::string& name) override;
  // Reverses the items; a sorted list stays flagged sorted, now in reverse order.
  void REVERSEITEMS();

 private:
  void SORTRANGE(int32_t l, int32_t r);

  int32_t m_item_index = 0;
  TTextStreamCharSet m_charset = TTextStreamCharSet::csAnsi;
  bool m_sort_suppressed = false;
};

// The comparison of TZRNStringList as a plain function.
int64_t zrn_compare_text(std::string_view a, std::string_view b);
// Reads a byte-order mark at the stream's position and stays behind it; csAnsi (position
// unchanged) when there is none.
TTextStreamCharSet DETECTCHARSET(TStream& stream);
// UTF-8 to UTF-16: characters beyond U+FFFF become surrogate pairs, a malformed byte U+FFFD.
std::u16string DECODEUTF8TEXT(std::string_view bytes);
// Accented Latin letters of U+00C0..U+017F replaced by their base letters.
std::string FOLDACCENTS(std::string_view text);
// 1 for digits, 2 for ASCII letters and bytes from 0x80, 0 for the rest.
int CHARCLASS(unsigned char c);

}  // namespace zrn
