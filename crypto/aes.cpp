// AES-256 modes and padding over the round engine picked once per process.
#include "crypto/aes.h"

#include <atomic>
#include <cstring>

#include "crypto/aes_backend.h"
#include "support/zrn_error.h"

namespace zrn {

std::function<void(std::int64_t)> ZRNCTRPROGRESS;

namespace aes_detail {
namespace {

std::atomic<bool> g_force_portable{false};

// The hardware lookup runs once, on first use, while the flag is read on every call, so
// force_portable affects operations that fetch their engine afterwards.
const Backend& backend() {
  static const Backend* hw = hardware_backend();
  if (hw && !g_force_portable.load(std::memory_order_relaxed)) return *hw;
  return portable_backend();
}

// Round keys on the stack, wiped when the operation ends.
struct RoundKeys {
  std::uint8_t rk[kRoundKeyBytes];
  // Key bytes past 32 are ignored. The padded copy k holds the raw key, so it is wiped as soon as
  // the round keys exist.
  explicit RoundKeys(std::string_view key) {
    std::uint8_t k[32] = {};
    std::memcpy(k, key.data(), key.size() < 32 ? key.size() : 32);
    expand_key(k, rk);
    wipe(k, sizeof k);
  }
  RoundKeys(const RoundKeys&) = delete;
  RoundKeys& operator=(const RoundKeys&) = delete;
  ~RoundKeys() { wipe(rk, sizeof rk); }
};

const std::uint8_t* bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* bytes(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

// An expanded key of the wrong size is read as if zero-filled to 240 bytes.
void copy_expanded(std::string_view expanded, std::uint8_t rk[kRoundKeyBytes]) {
  std::memset(rk, 0, kRoundKeyBytes);
  std::memcpy(rk, expanded.data(), expanded.size() < kRoundKeyBytes ? expanded.size() : kRoundKeyBytes);
}

}  // namespace

void force_portable(bool on) { g_force_portable.store(on); }
bool hardware_available() { return hardware_backend() != nullptr; }

}  // namespace aes_detail

using namespace aes_detail;

std::string AESEXPANDKEY(std::string_view key) {
  RoundKeys keys(key);
  return std::string(reinterpret_cast<const char*>(keys.rk), kRoundKeyBytes);
}

void AESENCRYPTBLOCK(unsigned char* block, std::string_view expanded_key) {
  std::uint8_t rk[kRoundKeyBytes];
  copy_expanded(expanded_key, rk);
  // Input and output are the same buffer, so an engine has to work with in == out.
  backend().encrypt_block(rk, block, block);
  wipe(rk, sizeof rk);
}

void AESDECRYPTBLOCK(unsigned char* block, std::string_view expanded_key) {
  std::uint8_t rk[kRoundKeyBytes];
  copy_expanded(expanded_key, rk);
  backend().decrypt_block(rk, block, block);
  wipe(rk, sizeof rk);
}

std::string AESCBC(bool encrypt, std::string_view key, std::string_view iv, std::string_view data) {
  // 37 bytes of data give 2 blocks and 32 bytes of output; padding is left to the caller, who can
  // apply PKCS7PAD first.
  std::size_t blocks = data.size() / 16;
  std::string out(blocks * 16, '\0');
  if (blocks == 0) return out;
  RoundKeys keys(key);
  std::uint8_t chain[16] = {};
  std::memcpy(chain, iv.data(), iv.size() < 16 ? iv.size() : 16);
  if (encrypt)
    backend().cbc_encrypt(keys.rk, chain, bytes(data), bytes(out), blocks);
  else
    backend().cbc_decrypt(keys.rk, chain, bytes(data), bytes(out), blocks);
  return out;
}

std::string AESCTRCRYPT(std::string_view key, std::string_view data) {
  std::string out(data.size(), '\0');
  if (data.empty()) return out;
  RoundKeys keys(key);
  const Backend& engine = backend();
  // The counter halves are passed by reference and carry over from chunk to chunk. Because kStep
  // is a multiple of 16, only the last chunk can end inside a block, so the split does not change
  // the key stream.
  std::uint64_t lo = 0, hi = 0;
  // Chunks of the progress step: every multiple of it falls on a chunk end.
  constexpr std::size_t kStep = 262144;
  std::size_t done = 0;
  while (done < data.size()) {
    std::size_t n = data.size() - done < kStep ? data.size() - done : kStep;
    engine.ctr(keys.rk, lo, hi, bytes(data) + done, bytes(out) + done, n);
    done += n;
    // 600000 bytes run as 262144, 262144 and 75712: progress reports 262144 and 524288, and the
    // short last chunk goes unreported.
    if (ZRNCTRPROGRESS && done % kStep == 0) ZRNCTRPROGRESS(static_cast<std::int64_t>(done));
  }
  return out;
}

std::string ZRNAESCTR(std::string_view key, std::string_view data) {
  if (key.size() != 32) throw ZrnError("Exception", "aes-ctr: key must be 32 bytes");
  return AESCTRCRYPT(key, data);
}

std::string PKCS7PAD(std::string_view data, int block_size) {
  // The pad length is stored in one byte, hence the limit of 255; for other sizes the data comes
  // back unpadded.
  if (block_size <= 0 || block_size > 255) return std::string(data);
  std::size_t bs = static_cast<std::size_t>(block_size);
  // n runs from 1 to bs, never 0: with bs 16, 13 bytes gain 3 and 16 bytes gain a whole block, so
  // the last byte always tells the pad length.
  std::size_t n = bs - data.size() % bs;
  std::string out(data);
  out.append(n, static_cast<char>(n));
  return out;
}

std::string PKCS7UNPAD(std::string_view data, int block_size) {
  if (data.empty() || block_size <= 0 || data.size() % static_cast<std::size_t>(block_size) != 0) return {};
  unsigned n = static_cast<unsigned char>(data.back());
  // The size is a non-zero multiple of block_size here, so holding n to block_size also keeps
  // data.size() - n from wrapping below zero.
  if (n == 0 || n > static_cast<unsigned>(block_size)) return {};
  for (std::size_t i = data.size() - n; i < data.size(); ++i)
    if (static_cast<unsigned char>(data[i]) != n) return {};
  return std::string(data.substr(0, data.size() - n));
}

}  // namespace zrn
