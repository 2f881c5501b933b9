// Unpacker of compiled scripts: run-length code words in two alternating sets, giving a line
// length value and then the line's character values, line after line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zrn::codec {

enum class Decode5Status {
  kOk,            // stopped at an end-of-line pattern, zero fill, a non-code or the end of the bytes
  kWindowDrained, // the bit window ran empty with a byte pending: what was written stays
  kBadCharacter,  // a character value above 255 (an extended make-up inside a line)
  kOutputFull,    // the text with its line breaks and final NUL would not fit the output bound
};

struct Decode5Result {
  Decode5Status status = Decode5Status::kOk;
  size_t consumed = 0;    // packed bytes read
  int64_t value_sum = 0;  // sum of all decoded values
};

// Decodes the `size` packed bytes at `packed` into `text`, each line followed by a CR (13). The
// text plus one NUL never exceeds `output_limit` bytes; reaching that bound stops the decode with
// kOutputFull. Never reads outside the `size` bytes.
Decode5Result DECODE_5(const uint8_t* packed, size_t size, size_t output_limit, std::string& text);

// The packing's own arrangements, fixed for packer and runtime alike (all identities here): the
// byte a character value stands for, and a line's character count plus one from its length value
// and the number of length values decoded before it.
inline uint8_t character_byte(int value) { return static_cast<uint8_t>(value); }
inline int line_count_plus_one(int length_value, int64_t /*lines_before*/) { return length_value; }

}  // namespace zrn::codec
