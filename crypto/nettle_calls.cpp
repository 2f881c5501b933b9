#include "crypto/nettle_calls.h"

#include <dlfcn.h>

#include <string>

#include "support/zrn_error.h"

namespace zrn {

namespace {

struct Loaded {
  NettleCalls calls{};
  std::string failure;  // empty when every function was found
};

template <typename Function>
void find(void* library, const char* name, Function& out, std::string& failure) {
  if (!failure.empty()) return;
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) failure = std::string(name) + " not found";
}

Loaded load() {
  Loaded l;
  // The signature library depends on the cipher and big-number ones: opening it opens all three,
  // and looking up through it finds their functions too.
  void* lib = dlopen(ZRN_HOGWEED_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    l.failure = why ? why : ZRN_HOGWEED_SONAME;
    return l;
  }
  NettleCalls& c = l.calls;
  std::string& f = l.failure;
  find(lib, "nettle_sha1_init", c.nettle_sha1_init, f);
  find(lib, "nettle_sha1_update", c.nettle_sha1_update, f);
  find(lib, "nettle_sha1_digest", c.nettle_sha1_digest, f);
  find(lib, "nettle_blowfish_set_key", c.nettle_blowfish_set_key, f);
  find(lib, "nettle_blowfish_encrypt", c.nettle_blowfish_encrypt, f);
  find(lib, "nettle_blowfish_decrypt", c.nettle_blowfish_decrypt, f);
  find(lib, "nettle_get_secp_256r1", c.nettle_get_secp_256r1, f);
  find(lib, "nettle_ecc_size", c.nettle_ecc_size, f);
  find(lib, "nettle_ecc_scalar_init", c.nettle_ecc_scalar_init, f);
  find(lib, "nettle_ecc_scalar_clear", c.nettle_ecc_scalar_clear, f);
  find(lib, "nettle_ecc_scalar_set", c.nettle_ecc_scalar_set, f);
  find(lib, "nettle_dsa_signature_init", c.nettle_dsa_signature_init, f);
  find(lib, "nettle_dsa_signature_clear", c.nettle_dsa_signature_clear, f);
  find(lib, "nettle_ecdsa_sign", c.nettle_ecdsa_sign, f);
  find(lib, "nettle_mpz_set_str_256_u", c.nettle_mpz_set_str_256_u, f);
  find(lib, "nettle_mpz_get_str_256", c.nettle_mpz_get_str_256, f);
  find(lib, "__gmpz_init2", c.gmpz_init2, f);
  find(lib, "__gmpz_clear", c.gmpz_clear, f);
  find(lib, "__gmpz_limbs_modify", c.gmpz_limbs_modify, f);
  find(lib, "__gmpz_limbs_finish", c.gmpz_limbs_finish, f);
  // The libraries stay loaded for the process: the calls point into them.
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
