// The two AES round engines behind aes.cpp. Round keys are the FIPS byte layout (240 bytes);
// CTR counters are a 128-bit little-endian number held as two 64-bit halves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrn::aes_detail {

constexpr std::size_t kRoundKeyBytes = 240;

struct Backend {
  void (*encrypt_block)(const std::uint8_t* rk, const std::uint8_t* in, std::uint8_t* out);
  void (*decrypt_block)(const std::uint8_t* rk, const std::uint8_t* in, std::uint8_t* out);
  void (*cbc_encrypt)(const std::uint8_t* rk, std::uint8_t* chain, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);
  void (*cbc_decrypt)(const std::uint8_t* rk, std::uint8_t* chain, const std::uint8_t* in,
                      std::uint8_t* out, std::size_t blocks);
  // Any length; the counter is advanced by one per (partial) block.
  void (*ctr)(const std::uint8_t* rk, std::uint64_t& lo, std::uint64_t& hi,
              const std::uint8_t* in, std::uint8_t* out, std::size_t len);
};

void expand_key(const std::uint8_t key[32], std::uint8_t rk[kRoundKeyBytes]);
const Backend& portable_backend();
// Null when the processor lacks AES-NI.
const Backend* hardware_backend();
void wipe(void* p, std::size_t n);

}  // namespace zrn::aes_detail
