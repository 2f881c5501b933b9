// The functions of the platform's cipher and signature libraries (SHA-1, Blowfish, ECDSA over
// P-256 and the big numbers it needs), reached through the libraries opened on first need: as
// linked libraries they would be loaded and bound, eagerly, at every start, also by the scripts
// that never hash, encrypt or sign anything.
#pragma once

#include <gmp.h>
#include <nettle/bignum.h>
#include <nettle/blowfish.h>
#include <nettle/dsa.h>
#include <nettle/ecc-curve.h>
#include <nettle/ecc.h>
#include <nettle/ecdsa.h>
#include <nettle/sha1.h>

namespace zrn {

// Members are named by the libraries' own symbols (their headers turn the short names into
// these), the big-number ones without their leading underscores.
struct NettleCalls {
  decltype(&::nettle_sha1_init) nettle_sha1_init;
  decltype(&::nettle_sha1_update) nettle_sha1_update;
  decltype(&::nettle_sha1_digest) nettle_sha1_digest;
  decltype(&::nettle_blowfish_set_key) nettle_blowfish_set_key;
  decltype(&::nettle_blowfish_encrypt) nettle_blowfish_encrypt;
  decltype(&::nettle_blowfish_decrypt) nettle_blowfish_decrypt;
  decltype(&::nettle_get_secp_256r1) nettle_get_secp_256r1;
  decltype(&::nettle_ecc_size) nettle_ecc_size;
  decltype(&::nettle_ecc_scalar_init) nettle_ecc_scalar_init;
  decltype(&::nettle_ecc_scalar_clear) nettle_ecc_scalar_clear;
  decltype(&::nettle_ecc_scalar_set) nettle_ecc_scalar_set;
  decltype(&::nettle_dsa_signature_init) nettle_dsa_signature_init;
  decltype(&::nettle_dsa_signature_clear) nettle_dsa_signature_clear;
  decltype(&::nettle_ecdsa_sign) nettle_ecdsa_sign;
  decltype(&::nettle_mpz_set_str_256_u) nettle_mpz_set_str_256_u;
  decltype(&::nettle_mpz_get_str_256) nettle_mpz_get_str_256;
  decltype(&::__gmpz_init2) gmpz_init2;
  decltype(&::__gmpz_clear) gmpz_clear;
  decltype(&::__gmpz_limbs_modify) gmpz_limbs_modify;
  decltype(&::__gmpz_limbs_finish) gmpz_limbs_finish;
};

// The calls, the libraries opened and every function found on first use (once per process).
// Throws ZrnError when that failed: nothing can be hashed, encrypted or signed without them.
const NettleCalls& nettle_calls();

}  // namespace zrn
