// Time per seal and per open with the seal's own scrypt parameters (N = 32768, r = 8, p = 1),
// next to OpenSSL's scrypt with the same parameters.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "bench/common/ratios.h"
#include "crypto/scrypt.h"
#include "crypto/seal.h"

namespace {

void zrn_seal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zrn::ZRNSEAL("password", "a short secret"));
}

void zrn_open(benchmark::State& state) {
  const std::string sealed = zrn::ZRNSEAL("password", "a short secret");
  std::string plain;
  for (auto _ : state) benchmark::DoNotOptimize(zrn::ZRNOPEN("password", sealed, plain));
}

void zrn_scrypt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zrn::SCRYPTKDF("password", "0123456789abcdef", 32768, 8, 1, 64));
}

void openssl_scrypt(benchmark::State& state) {
  unsigned char out[64];
  for (auto _ : state) {
    // maxmem above the 32 MiB of V: the default limit would refuse these parameters.
    EVP_PBE_scrypt("password", 8, reinterpret_cast<const unsigned char*>("0123456789abcdef"), 16, 32768, 8, 1, 64u << 20,
                   out, sizeof out);
    benchmark::DoNotOptimize(out);
  }
}

BENCHMARK(zrn_seal)->Unit(benchmark::kMillisecond);
BENCHMARK(zrn_open)->Unit(benchmark::kMillisecond);
BENCHMARK(zrn_scrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(openssl_scrypt)->Unit(benchmark::kMillisecond);

}  // namespace

ZRN_BENCH_MAIN_WITH_RATIOS({"zrn_scrypt", "openssl_scrypt"})
