// ES256 (ECDSA over P-256 with SHA-256) signatures with RFC 6979 nonces, from a private key in
// PEM text: PKCS#8, or SEC1 naming the curve; one-line texts with "\n" escapes are accepted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zrn {

// 64 bytes r || s, or an empty result for a refused key.
std::string ZRNES256SIGN(std::string_view message, std::string_view pem);

// The 32-byte private key of a PEM text, or false (key then empty).
bool PEMPRIVATEKEY(std::string_view pem, std::string& key);
// RFC 5915 ECPrivateKey; without a [0] curve element the key is accepted only when the curve is
// known from the wrapping.
bool SEC1PRIVATEKEY(std::string_view der, bool known_curve, std::string& key);
// One DER element at pos (counted from 1); pos moves past it.
bool DERREADTLV(std::string_view der, std::size_t& pos, unsigned char& tag, std::string_view& value);
// 32 big-endian bytes minus the P-256 order n when not below it.
std::string REDUCEMODN(std::string_view v);
// The 32-byte big-endian value is below n. Runs in constant time.
bool BELOWORDER(std::string_view v);

}  // namespace zrn
