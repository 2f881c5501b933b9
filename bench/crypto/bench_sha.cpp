// SHA-256 and SHA-512 throughput on 64 MiB, ours next to OpenSSL EVP in the same run. The
// portable block functions (used on processors without the SHA extensions, or without AVX-512VL
// for SHA-512) run too. The ratios (our time over OpenSSL's) are printed at the end. On a busy
// machine two benchmarks run one after the other can meet different loads, so the alternating
// ones also time each pair in turn, digest for digest, and give the ratio of the two bests.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "bench/common/ratios.h"
#include "crypto/detail/sha256_compress.h"
#include "crypto/detail/sha512_compress.h"
#include "crypto/sha2.h"

namespace {

const std::string& data() {
  static const std::string big(64u << 20, '\x5a');
  return big;
}

void zrn_sha256(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zrn::SHA256RAW(data()));
  state.SetBytesProcessed(int64_t(state.iterations() * data().size()));
}

void zrn_sha256_portable(benchmark::State& state) {
  uint32_t s[8] = {};
  const auto* p = reinterpret_cast<const uint8_t*>(data().data());
  for (auto _ : state) {
    zrn::detail::sha256_compress_portable(s, p, data().size() / 64);
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data().size()));
}

void zrn_sha512(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zrn::SHA512RAW(data()));
  state.SetBytesProcessed(int64_t(state.iterations() * data().size()));
}

void zrn_sha512_portable(benchmark::State& state) {
  uint64_t s[8] = {};
  const auto* p = reinterpret_cast<const uint8_t*>(data().data());
  for (auto _ : state) {
    zrn::detail::sha512_compress_portable(s, p, data().size() / 128);
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data().size()));
}

void openssl_digest(benchmark::State& state, const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  for (auto _ : state) {
    EVP_Digest(data().data(), data().size(), out, &len, md, nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data().size()));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and OpenSSL in turn, digest for digest, keeping each side's best: both meet the same
// load. Counters: each side's best in milliseconds and our time over OpenSSL's.
void alternating(benchmark::State& state, std::string (*ours)(std::string_view),
                 const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  double best_ours = 0, best_peer = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ours(data()));
    const double took_ours = seconds_since(start);
    start = std::chrono::steady_clock::now();
    EVP_Digest(data().data(), data().size(), out, &len, md, nullptr);
    benchmark::DoNotOptimize(out);
    const double took_peer = seconds_since(start);
    best_ours = best_ours > 0 ? std::min(best_ours, took_ours) : took_ours;
    best_peer = best_peer > 0 ? std::min(best_peer, took_peer) : took_peer;
  }
  state.counters["ours_ms"] = best_ours * 1e3;
  state.counters["openssl_ms"] = best_peer * 1e3;
  state.counters["time_ratio"] = best_peer > 0 ? best_ours / best_peer : 0;
}

BENCHMARK(zrn_sha256)->Unit(benchmark::kMillisecond);
BENCHMARK(zrn_sha256_portable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_digest, sha256, EVP_sha256())->Unit(benchmark::kMillisecond);
BENCHMARK(zrn_sha512)->Unit(benchmark::kMillisecond);
BENCHMARK(zrn_sha512_portable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openssl_digest, sha512, EVP_sha512())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alternating, sha256, zrn::SHA256RAW, EVP_sha256())
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alternating, sha512, zrn::SHA512RAW, EVP_sha512())
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

}  // namespace

ZRN_BENCH_MAIN_WITH_RATIOS({"zrn_sha256", "openssl_digest/sha256"},
                           {"zrn_sha512", "openssl_digest/sha512"})
