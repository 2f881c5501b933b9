// The AE-2 payload of AES-256 encrypted ZIP entries: salt (16), password verifier (2),
// AES-256-CTR cipher text, first 10 bytes of HMAC-SHA1 over the cipher text. Keys come from
// PBKDF2-HMAC-SHA1 (1000 iterations, 66 bytes). The ZIP code wraps it in its entry headers.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// Raises EZrnRandom when no salt can be drawn.
std::string ZRNWINZIPAESENC(std::string_view password, std::string_view plain);
// Plain text and ok = true, or an empty text and ok = false for a short or damaged payload or
// a wrong password.
std::string ZRNWINZIPAESDEC(std::string_view password, std::string_view payload, bool& ok);

}  // namespace zrn
