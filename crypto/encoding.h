// Text forms of byte strings: lower-case hex, Base64 (standard alphabet, "=" fill, no line
// breaks) with a lenient decoder, the strict Base64 form test, and Base64url without fill.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// Two lower-case digits per byte, high nibble first.
std::string ZRNHEXENC(std::string_view bytes);
// Bytes of a hex text; TAB, LF, CR and blank are skipped anywhere. Empty for any bad input
// (a foreign character or an odd number of digits).
std::string ZRNHEXDEC(std::string_view text);

// Standard Base64 with "=" fill and no line breaks.
std::string base64_encode(std::string_view bytes);
// Lenient decoder: characters outside the alphabet are skipped, decoding stops at the first
// "=", and a trailing group of 2 or 3 characters yields 1 or 2 bytes (a single one is dropped).
std::string base64_decode(std::string_view text);
// True when the text has the strict Base64 form (blanks and line breaks inside allowed).
bool ZRNB64VALID(std::string_view text);

// Base64url with "-" and "_" and no trailing "=".
std::string ZRNB64URLENC(std::string_view bytes);
// True and the decoded bytes, or false (bytes then empty). Surrounding characters up to
// code 32 are trimmed; "=" is refused.
bool ZRNB64URLDEC(std::string_view text, std::string& bytes);

}  // namespace zrn
