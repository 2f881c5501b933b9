// AES-256 CBC and CTR throughput on 64 MiB, ours next to OpenSSL EVP in the same run (both
// producing a fresh output buffer per call, which is what the byte-string interface does). The
// portable (table-free) path runs on 1 MiB only: it is the fallback for processors without AES-NI.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "bench/common/ratios.h"
#include "crypto/aes.h"
#include "crypto/aes_backend.h"

namespace {

const std::string kKey(32, '\x42'), kIv(16, '\x24');

const std::string& data(std::size_t size) {
  static std::string big(64u << 20, '\x5a');
  static std::string small(1u << 20, '\x5a');
  return size == big.size() ? big : small;
}

enum class Op { CbcEncrypt, CbcDecrypt, Ctr };

void zrn_aes(benchmark::State& state, Op op, bool portable) {
  zrn::aes_detail::force_portable(portable);
  const std::string& in = data(portable ? 1u << 20 : 64u << 20);
  for (auto _ : state) {
    std::string out = op == Op::Ctr ? zrn::AESCTRCRYPT(kKey, in) : zrn::AESCBC(op == Op::CbcEncrypt, kKey, kIv, in);
    benchmark::DoNotOptimize(out.data());
  }
  zrn::aes_detail::force_portable(false);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// One unpadded pass of the library's cipher over in, into out (at least in.size() + 16 bytes).
void openssl_pass(Op op, const std::string& in, std::string& out) {
  const EVP_CIPHER* cipher = op == Op::Ctr ? EVP_aes_256_ctr() : EVP_aes_256_cbc();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                    reinterpret_cast<const unsigned char*>(kIv.data()), op == Op::CbcDecrypt ? 0 : 1);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int n = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                   reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  EVP_CIPHER_CTX_free(ctx);
}

void openssl_aes(benchmark::State& state, Op op) {
  const std::string& in = data(64u << 20);
  for (auto _ : state) {
    // A fresh output per call, as our byte-string interface returns one.
    std::string out(in.size() + 16, '\0');
    openssl_pass(op, in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// Cipher work alone: both write into a buffer allocated once, so page faults of a fresh 64 MiB
// output do not hide the difference between the two engines.
void zrn_engine(benchmark::State& state, Op op) {
  const zrn::aes_detail::Backend* hw = zrn::aes_detail::hardware_backend();
  if (!hw) {
    state.SkipWithError("no AES-NI");
    return;
  }
  const std::string& in = data(64u << 20);
  std::string out(in.size(), '\0');
  std::uint8_t rk[zrn::aes_detail::kRoundKeyBytes];
  zrn::aes_detail::expand_key(reinterpret_cast<const std::uint8_t*>(kKey.data()), rk);
  const auto* src = reinterpret_cast<const std::uint8_t*>(in.data());
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  for (auto _ : state) {
    std::uint8_t chain[16] = {};
    std::uint64_t lo = 0, hi = 0;
    if (op == Op::Ctr)
      hw->ctr(rk, lo, hi, src, dst, in.size());
    else if (op == Op::CbcEncrypt)
      hw->cbc_encrypt(rk, chain, src, dst, in.size() / 16);
    else
      hw->cbc_decrypt(rk, chain, src, dst, in.size() / 16);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void openssl_engine(benchmark::State& state, Op op) {
  const std::string& in = data(64u << 20);
  std::string out(in.size() + 16, '\0');
  for (auto _ : state) {
    openssl_pass(op, in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

BENCHMARK_CAPTURE(zrn_engine, cbc_encrypt, Op::CbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_engine, cbc_encrypt, Op::CbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_engine, cbc_decrypt, Op::CbcDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_engine, cbc_decrypt, Op::CbcDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_engine, ctr, Op::Ctr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_engine, ctr, Op::Ctr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_aes, cbc_encrypt, Op::CbcEncrypt, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_aes, cbc_encrypt, Op::CbcEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_aes, cbc_decrypt, Op::CbcDecrypt, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_aes, cbc_decrypt, Op::CbcDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_aes, ctr, Op::Ctr, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_aes, ctr, Op::Ctr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_aes, portable_cbc_encrypt, Op::CbcEncrypt, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zrn_aes, portable_ctr, Op::Ctr, true)->Unit(benchmark::kMillisecond);

}  // namespace

ZRN_BENCH_MAIN_WITH_RATIOS({"zrn_engine/cbc_encrypt", "openssl_engine/cbc_encrypt"},
                           {"zrn_engine/cbc_decrypt", "openssl_engine/cbc_decrypt"},
                           {"zrn_engine/ctr", "openssl_engine/ctr"},
                           {"zrn_aes/cbc_encrypt", "openssl_aes/cbc_encrypt"},
                           {"zrn_aes/cbc_decrypt", "openssl_aes/cbc_decrypt"},
                           {"zrn_aes/ctr", "openssl_aes/ctr"})
