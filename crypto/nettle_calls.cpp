#include "crypto/nettle_calls.h"

#include <string>

#include "platform/os/dynlib.h"
#include "support/zrn_error.h"

namespace zrn {

namespace {

struct Loaded {
  NettleCalls calls{};
  std::string failure;  // empty when every function was found
};

Loaded load() {
  Loaded l;
  // The signature library depends on the cipher and big-number ones: opening it opens all three,
  // and looking up through it finds their functions too. Kept loaded for the process: the calls
  // point into them.
  void* lib = os::dynlib_open_telling(ZRN_HOGWEED_SONAME, l.failure);
  if (!lib) return l;
  NettleCalls& c = l.calls;
  std::string& f = l.failure;
  using os::dynlib_function;
  dynlib_function(lib, "nettle_sha1_init", c.nettle_sha1_init, f);
  dynlib_function(lib, "nettle_sha1_update", c.nettle_sha1_update, f);
  dynlib_function(lib, "nettle_sha1_digest", c.nettle_sha1_digest, f);
  dynlib_function(lib, "nettle_blowfish_set_key", c.nettle_blowfish_set_key, f);
  dynlib_function(lib, "nettle_blowfish_encrypt", c.nettle_blowfish_encrypt, f);
  dynlib_function(lib, "nettle_blowfish_decrypt", c.nettle_blowfish_decrypt, f);
  dynlib_function(lib, "nettle_get_secp_256r1", c.nettle_get_secp_256r1, f);
  dynlib_function(lib, "nettle_ecc_size", c.nettle_ecc_size, f);
  dynlib_function(lib, "nettle_ecc_scalar_init", c.nettle_ecc_scalar_init, f);
  dynlib_function(lib, "nettle_ecc_scalar_clear", c.nettle_ecc_scalar_clear, f);
  dynlib_function(lib, "nettle_ecc_scalar_set", c.nettle_ecc_scalar_set, f);
  dynlib_function(lib, "nettle_dsa_signature_init", c.nettle_dsa_signature_init, f);
  dynlib_function(lib, "nettle_dsa_signature_clear", c.nettle_dsa_signature_clear, f);
  dynlib_function(lib, "nettle_ecdsa_sign", c.nettle_ecdsa_sign, f);
  dynlib_function(lib, "nettle_mpz_set_str_256_u", c.nettle_mpz_set_str_256_u, f);
  dynlib_function(lib, "nettle_mpz_get_str_256", c.nettle_mpz_get_str_256, f);
  dynlib_function(lib, "__gmpz_init2", c.gmpz_init2, f);
  dynlib_function(lib, "__gmpz_clear", c.gmpz_clear, f);
  dynlib_function(lib, "__gmpz_limbs_modify", c.gmpz_limbs_modify, f);
  dynlib_function(lib, "__gmpz_limbs_finish", c.gmpz_limbs_finish, f);
  return l;
}

}  // namespace

const NettleCalls& nettle_calls() {
  static const Loaded loaded = load();
  if (!loaded.failure.empty())
    throw ZrnError("Exception", "Unable to load the cryptography libraries: " + loaded.failure);
  return loaded.calls;
}

}  // namespace zrn
