// Writer of the run-length code stream that DECODE_5 reads: used by the packer and by tests that
// need hand-made streams (damaged ones included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrn::codec {

// Longest line the code can carry: a length value is one make-up (at most 2560) plus one
// terminating value, and it is the line's character count plus one.
constexpr size_t kMaxLineLength = 2560 + 63 - 1;
// Largest character value one make-up and one terminating word can express.
constexpr int kMaxCharacterValue = 2560 / 8 + 55 + 63;

class T4BitWriter {
 public:
  // Starts with `leading_zero_bits` 0 bits and the single 1 bit the decoder skips.
  explicit T4BitWriter(int leading_zero_bits = 0);

  void put_bits(uint32_t bits, int length);
  // Code words of the current set: a terminating value switches to the other set, a make-up
  // (multiple of 64, up to 2560) keeps it. Throw std::invalid_argument for other values.
  void put_terminating(int value);
  void put_make_up(int value);
  // A line's length value (any value 0 to 2623) and a character value inside a line (0 to
  // kMaxCharacterValue; the runtime accepts only 0-255).
  void put_length_value(int value);
  void put_character(int value);
  // One whole line: its length value k + 1, then each byte. Throws std::invalid_argument for a
  // line longer than kMaxLineLength.
  void put_line(std::string_view line);

  int current_set() const { return m_set; }
  // Bytes the decoder writes for what was put so far with put_line (characters and CRs).
  size_t decoded_size() const { return m_decoded; }
  // Whole bytes of the stream written so far.
  size_t stream_size() const { return m_bytes.size(); }
  // Zero-pads the last byte, appends 4 zero bytes (zero fill ends the decode) and returns the
  // stream. The writer is spent afterwards.
  std::string finish();

 private:
  std::string m_bytes;
  uint32_t m_acc = 0;
  int m_acc_bits = 0;
  int m_set = 0;
  size_t m_decoded = 0;
};

}  // namespace zrn::codec
