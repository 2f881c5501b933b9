// Ed25519 signatures (PureEdDSA over edwards25519 with SHA-512): key pair from a seed,
// detached signing and checking. All work on secret values is free of secret-dependent
// branches and memory accesses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "crypto/sha2.h"

namespace zrn {

using TEdSeed = std::array<uint8_t, 32>;
using TEdPublic = std::array<uint8_t, 32>;
using TEdSecret = std::array<uint8_t, 64>;  // seed, then public key
using TEdSig = std::array<uint8_t, 64>;     // R, then S little-endian

void ED25519KEYPAIRFROMSEED(const TEdSeed& seed, TEdPublic& public_key, TEdSecret& secret_key);
// A secret key whose second half is not the public key of its seed gives the all-zero
// signature (signing it would leak the seed's scalar).
TEdSig ED25519SIGNDETACHED(std::string_view message, const TEdSecret& secret_key);
// False for a key that names no curve point, S at or above the group order, or a mismatch.
bool ED25519VERIFYDETACHED(std::string_view message, const TEdSig& signature,
                           const TEdPublic& public_key);

}  // namespace zrn
