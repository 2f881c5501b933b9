// Passphrase-encrypted texts: Base64 of salt (16), IV (block size), CBC cipher text of the
// PKCS#7-padded data and a 12-byte HMAC-SHA1 tag, with keys from PBKDF2 (50000 iterations).
// Texts of the older form without a tag are still read; they carry no authentication.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// mode "AES" or "BF" in any letter case. Encrypting gives the Base64 text, decrypting the data;
// every failure gives an empty result. Only EZrnRandom (no random bytes) escapes.
std::string ZRNSTRONGCRYPT(std::string_view mode, bool encrypt, std::string_view passphrase,
                           std::string_view data);

}  // namespace zrn
