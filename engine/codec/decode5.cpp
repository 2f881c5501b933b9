// The decoder keeps a 16-bit window whose top bit is the next undecoded bit, refilled from the
// byte stream in the steps below so that at least 13 valid bits (the longest code word) are
// always present. A private copy of the bytes with 4 zero bytes behind keeps every refill inside
// the buffer; end-of-data then looks like zero fill, which ends the decode.
#include "engine/codec/decode5.h"

#include <algorithm>
#include <vector>

#include "engine/codec/decod5_tables.h"

namespace zrn::codec {

Decode5Result DECODE_5(const uint8_t* packed, size_t size, size_t output_limit, std::string& text) {
  const Decod5Tables& tab = DECOD5_TABLES();
  Decode5Result result;
  text.clear();
  if (output_limit > 0) text.reserve(output_limit - 1);

  // Packed scripts are far below this; the bound keeps the buffer size arithmetic exact.
  if (size > (size_t{1} << 30)) return result;
  std::vector<uint8_t> buf(size + 4, 0);
  std::copy(packed, packed + size, buf.begin());
  // Reads beyond the copy (possible only for a stream that ends in the middle of a refill) see
  // zero fill as well.
  auto byte = [&](size_t i) -> uint32_t { return i < buf.size() ? buf[i] : 0u; };

  uint32_t w = (byte(0) << 8) | byte(1);
  size_t pos = 2;
  while (w == 0) {
    if (pos >= buf.size()) {
      result.consumed = size;
      return result;
    }
    w = byte(pos++);
  }
  int f = 0;  // empty low bit positions of w
  while ((w & 0x8000u) == 0) {
    w <<= 1;
    ++f;
  }
  int p = 0;  // low bits of the byte at pos still waiting to enter w
  int e = 1;  // length of the last code word: the leading 1 bit goes first
  int set = 0;
  int acc = 0;
  bool in_line = false;
  int16_t remaining = 0;
  int64_t lines = 0;

  auto put = [&](uint8_t ch) -> bool {
    if (text.size() + 2 > output_limit) return false;  // this byte and the final NUL
    text.push_back(static_cast<char>(ch));
    return true;
  };

  for (;;) {
    w = (w << e) & 0xFFFFu;
    if (p != 0) {
      int t = f + e;
      if (t <= 1) {
        result.status = Decode5Status::kWindowDrained;
        break;
      }
      if (t <= 3) {
        f = t;
      } else {
        w |= (byte(pos) & ((1u << p) - 1)) << (t - p);
        ++pos;
        f -= p;
        p = 0;
      }
    }
    if (p == 0) {
      f += e;
      if (f >= 4 && f <= 7) {
        w |= byte(pos) >> (8 - f);
        p = 8 - f;
        f = 0;
      } else if (f == 8) {
        w |= byte(pos++);
        f = 0;
      } else if (f >= 9 && f <= 11) {
        f -= 8;
        w |= byte(pos++) << f;
      } else if (f >= 12 && f <= 15) {
        f -= 8;
        w |= byte(pos++) << f;
        w |= byte(pos) >> (8 - f);
        p = 8 - f;
        f = 0;
      } else if (f == 16) {
        w = (byte(pos) << 8) | byte(pos + 1);
        pos += 2;
        f = 0;
      } else if (f > 16) {
        break;  // cannot happen with code words of at most 13 bits
      }
    }
    if ((w >> 8) == 0) break;  // end-of-line code or zero fill

    int value;
    int big = -1;
    if (set == 0) {
      if (w & 0x8000u) {
        value = tab.NBPIX_B1[(w >> 10) & 31];
      } else if ((w >> 9) == 0) {
        big = (w >> 4) & 15;
        value = tab.BIG_PIX[big];
      } else {
        value = tab.NBPIX_B0[w >> 7];
      }
    } else {
      if (w & 0x8000u) {
        value = (w & 0x4000u) ? 64 : 128;
      } else if ((w >> 10) == 0) {
        if ((w >> 9) == 0) {
          big = (w >> 4) & 15;
          value = tab.BIG_PIX[big];
        } else {
          value = tab.NBPIX_N60[(w >> 3) & 63];
        }
      } else if ((w >> 10) <= 3) {
        value = tab.NBPIX_N256[w >> 4];
      } else {
        value = tab.NBPIX_N256[w >> 10];
      }
    }
    if (value < 0) break;
    result.value_sum += value;

    if (value < 64) {
      acc += value;
      if (in_line) {
        if (acc > 255) {
          result.status = Decode5Status::kBadCharacter;
          break;
        }
        if (!put(character_byte(acc))) {
          result.status = Decode5Status::kOutputFull;
          break;
        }
      } else {
        remaining = static_cast<int16_t>(line_count_plus_one(acc, lines));
        ++lines;
        in_line = true;
      }
      --remaining;
      if (remaining < 1) {
        in_line = false;
        if (!put('\r')) {
          result.status = Decode5Status::kOutputFull;
          break;
        }
      }
      e = tab.LG[set * 91 + value];
      set ^= 1;
      acc = 0;
    } else {
      e = big >= 0 ? tab.BIG_LG[big] : tab.LG[set * 91 + 63 + value / 64];
      acc = in_line ? value / 8 + 55 : value;
    }
    if (e == 0 || pos > size) break;
  }
  result.consumed = pos < size ? pos : size;
  return result;
}

}  // namespace zrn::codec
