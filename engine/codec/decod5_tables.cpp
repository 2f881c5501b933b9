// The tables are derived from the code words instead of being written out, so encoder and
// decoder can never disagree about a code word.
#include "engine/codec/decod5_tables.h"

#include "engine/codec/t4_codes.h"

namespace zrn::codec {
namespace {

// Stores `value` at every index of `table` whose top `index_bits` bits begin with the code word
// `bits` of `length` bits (after dropping `skip` leading prefix bits of the word).
template <typename T, int N>
void fill(T (&table)[N], int index_bits, uint16_t bits, int length, int skip, int value) {
  int rest = length - skip;
  int spread = index_bits - rest;
  uint32_t word = bits & ((1u << rest) - 1);
  uint32_t first = word << spread;
  for (uint32_t i = 0; i < (1u << spread); ++i) table[first + i] = static_cast<T>(value);
}

template <typename T, int N>
void clear(T (&table)[N], int value) {
  for (T& entry : table) entry = static_cast<T>(value);
}

Decod5Tables build() {
  Decod5Tables t;
  clear(t.NBPIX_B1, -1);
  clear(t.NBPIX_B0, -1);
  clear(t.BIG_PIX, -1);
  clear(t.BIG_LG, 0);
  clear(t.NBPIX_N60, -1);
  clear(t.NBPIX_N256, -1);
  clear(t.LG, 0);

  for (int value = 0; value <= kMaxExtendedMakeUp; value = value < 63 ? value + 1 : (value + 64) / 64 * 64) {
    for (int set = 0; set < 2; ++set) {
      T4Code c = code_word(set, value);
      if (c.length == 0) continue;
      auto top = [&](int n) { return c.length >= n ? c.bits >> (c.length - n) : c.bits << (n - c.length); };
      if (value > kMaxMakeUp) {
        // Shared by both sets: prefix 00000001 and 3 or 4 further bits.
        if (set == 0) {
          fill(t.BIG_PIX, 4, c.bits, c.length, 8, value);
          fill(t.BIG_LG, 4, c.bits, c.length, 8, c.length);
        }
        continue;
      }
      int lg_index = set * 91 + (value <= kMaxTerminating ? value : 63 + value / 64);
      t.LG[lg_index] = c.length;
      if (set == 0) {
        if (top(1) == 1) fill(t.NBPIX_B1, 5, c.bits, c.length, 1, value);
        else fill(t.NBPIX_B0, 9, c.bits, c.length, 0, value);
      } else {
        if (top(1) == 1) continue;  // 11 and 10: decoded without a table
        if (top(7) == 1) fill(t.NBPIX_N60, 6, c.bits, c.length, 7, value);
        else if (top(6) <= 3) fill(t.NBPIX_N256, 12, c.bits, c.length, 0, value);
        else fill(t.NBPIX_N256, 6, c.bits, c.length, 0, value);
      }
    }
  }
  return t;
}

}  // namespace

const Decod5Tables& DECOD5_TABLES() {
  static const Decod5Tables tables = build();
  return tables;
}

}  // namespace zrn::codec
