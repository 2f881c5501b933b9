// Reading the argument block the host passes: texts each ended by one NUL, one more NUL after
// the last. An empty text and the block's end look alike, so the reader trusts only the items
// the host always writes (the name and MaxPar parameters for a command, the name and one
// argument for a function); beyond those, an empty item ends the block and everything after it
// reads as empty. Nothing past the block is ever read.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

class ArgReader {
 public:
  // `guaranteed`: items the host writes in every block of this kind.
  ArgReader(const char* block, int32_t guaranteed);

  // NEXTPARAM: the item at the position, then past its NUL; "" once the block has ended.
  std::string next();
  std::string next_trimmed();
  std::string next_upper();  // trimmed and upper-cased
  std::string next_lower();  // trimmed and lower-cased
  // A trimmed whole number (optional sign and digits, within 32 bits), else `fallback`.
  int32_t next_number(int32_t fallback);

 private:
  const char* m_pos;
  int32_t m_left_guaranteed;
  bool m_ended = false;
};

// Commands carry the name and at least 8 parameters (the MaxPar Init gives).
inline constexpr int32_t kMaxPar = 8;
inline constexpr int32_t kCommandItems = 1 + kMaxPar;
inline constexpr int32_t kFunctionItems = 2;

// Blanks and control characters removed at both ends.
std::string trimmed(const std::string& s);
// Optional sign and decimal digits, nothing else, within signed 32 bits.
bool parse_whole(const std::string& text, int32_t& value);
std::string decimal(int64_t n);

}  // namespace zrn::voice
