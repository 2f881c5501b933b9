/*
 * Packs text lines into a bit stream, most significant bit first. A line becomes a length value
 * and one value per byte; a value is an optional make-up word and a closing terminating word,
 * which switches the set for the next value. Values must therefore be put in the order the decoder
 * reads them, and finish comes last because it hands the buffer away.
 */
#include "engine/codec/encode5.h"

#include <stdexcept>

#include "engine/codec/t4_codes.h"

namespace zrn::codec {

T4BitWriter::T4BitWriter(int leading_zero_bits) {
  for (int i = 0; i < leading_zero_bits; ++i) put_bits(0, 1);
  put_bits(1, 1);
}

void T4BitWriter::put_bits(uint32_t bits, int length) {
  for (int i = length - 1; i >= 0; --i) {
    m_acc = (m_acc << 1) | ((bits >> i) & 1u);
    if (++m_acc_bits == 8) {
      m_bytes.push_back(static_cast<char>(m_acc & 0xFF));
      m_acc = 0;
      m_acc_bits = 0;
    }
  }
}

void T4BitWriter::put_terminating(int value) {
  if (value < 0 || value > kMaxTerminating) throw std::invalid_argument("terminating value out of range");
  T4Code c = code_word(m_set, value);
  put_bits(c.bits, c.length);
  m_set ^= 1;
}

void T4BitWriter::put_make_up(int value) {
  T4Code c = code_word(m_set, value);
  if (value <= kMaxTerminating || c.length == 0) throw std::invalid_argument("no make-up code for value");
  put_bits(c.bits, c.length);
}

void T4BitWriter::put_length_value(int value) {
  if (value < 0 || value > kMaxExtendedMakeUp + kMaxTerminating)
    throw std::invalid_argument("line length value out of range");
  // The terminating word follows even when it is 0, so the set switches once per value: 64 gives
  // 64 and 0, 100 gives 64 and 36.
  if (value > kMaxTerminating) put_make_up(value / 64 * 64);
  put_terminating(value % 64);
}

void T4BitWriter::put_character(int value) {
  if (value < 0 || value > kMaxCharacterValue) throw std::invalid_argument("character value out of range");
  if (value <= kMaxTerminating) {
    put_terminating(value);
    return;
  }
  // Inside a line a make-up m stands for m / 8 + 55, completed by a terminating value.
  int k = (value - 55) / 8;
  // Value 200 gives k = 18, make-up 1152 and terminating 1; 438 gives k = 47, is held at 40
  // (make-up 2560) and leaves terminating 63.
  if (k > kMaxExtendedMakeUp / 64) k = kMaxExtendedMakeUp / 64;
  put_make_up(64 * k);
  put_terminating(value - (8 * k + 55));
}

void T4BitWriter::put_line(std::string_view line) {
  if (line.size() > kMaxLineLength) throw std::invalid_argument("line too long to pack");
  put_length_value(static_cast<int>(line.size()) + 1);
  for (char ch : line) put_character(static_cast<uint8_t>(ch));
  m_decoded += line.size() + 1;
}

std::string T4BitWriter::finish() {
  if (m_acc_bits > 0) put_bits(0, 8 - m_acc_bits);
  m_bytes.append(4, '\0');
  std::string out;
  out.swap(m_bytes);
  return out;
}

}  // namespace zrn::codec
