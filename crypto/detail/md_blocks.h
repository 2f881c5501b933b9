// The block buffering and the big-endian length padding that SHA-256 and SHA-512 share: input is
// gathered into whole blocks for the block function, and the last block carries 0x80, zeros and
// the message length in bits. Templates, so each hash keeps its own block size on the stack and
// its block function inlined.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zrn::detail {

// Adds size bytes: a partial block waits in buffer (used bytes of it), whole blocks go to
// compress(data, block_count) straight from the input.
template <std::size_t BlockSize, class Compress>
void md_update(uint8_t (&buffer)[BlockSize], std::size_t& used, const void* data, std::size_t size,
               Compress&& compress) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (used > 0) {
    const std::size_t take = std::min(size, BlockSize - used);
    std::memcpy(buffer + used, p, take);
    used += take;
    p += take;
    size -= take;
    if (used < BlockSize) return;
    compress(static_cast<const uint8_t*>(buffer), std::size_t{1});
    used = 0;
  }
  const std::size_t blocks = size / BlockSize;
  if (blocks > 0) {
    compress(p, blocks);
    p += blocks * BlockSize;
    size -= blocks * BlockSize;
  }
  if (size > 0) {
    std::memcpy(buffer, p, size);
    used = size;
  }
}

// Pads and hashes the buffered rest. The length field is LengthBytes wide, big-endian; the bit
// count fills its low 64 bits and the rest stays 0. Buffer and tail are wiped afterwards.
template <std::size_t BlockSize, std::size_t LengthBytes, class Compress>
void md_finish_be(uint8_t (&buffer)[BlockSize], std::size_t used, uint64_t length_bytes,
                  Compress&& compress) {
  const uint64_t bits = length_bytes * 8;
  uint8_t tail[BlockSize * 2] = {};
  std::memcpy(tail, buffer, used);
  tail[used] = 0x80;
  const std::size_t total = used + 1 + LengthBytes <= BlockSize ? BlockSize : 2 * BlockSize;
  for (int i = 0; i < 8; ++i) tail[total - 1 - i] = uint8_t(bits >> (8 * i));
  compress(static_cast<const uint8_t*>(tail), total / BlockSize);
  std::memset(buffer, 0, BlockSize);
  std::memset(tail, 0, sizeof tail);
}

}  // namespace zrn::detail
