// Sealed strings: "zrn1." + Base64 of header (version 1, scrypt, log2 N, r, p), 16-byte salt,
// AES-256-CTR cipher text and HMAC-SHA256 over prefix, header, salt and cipher text. Keys come
// from scrypt (64 bytes: AES key, then MAC key).
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// Raises ZrnError ("seal: key derivation failed", "seal: mac failed") or EZrnRandom.
std::string ZRNSEAL(std::string_view password, std::string_view plain);
// true and the plain text, or false and an empty text; never raises.
bool ZRNOPEN(std::string_view password, std::string_view sealed, std::string& plain);
// The text begins with "zrn1." (letter case included).
bool ZRNISSEALED(std::string_view text);

}  // namespace zrn
