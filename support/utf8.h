// Character-based operations on UTF-8 texts as scripts count characters, and the Windows-1252
// conversions. Positions and character numbers are 1-based; a malformed byte is one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// Code points of the Windows-1252 bytes 128..159; 0 where the code page leaves a byte undefined.
extern const char32_t CP1252HIGH[32];

// Length of the sequence that starts at byte index i (0-based) of s: 1 to 4. Lead bytes that do
// not start a complete sequence (and continuation bytes on their own) have length 1.
int U8SEQLEN(std::string_view s, std::size_t i);
// Code point of the sequence of length len at byte index i (a malformed byte gives its value).
char32_t u8_decode(std::string_view s, std::size_t i, int len);
// Appends the UTF-8 form of a code point (no checks: callers pass a scalar value or a surrogate).
void u8_append(std::string& out, char32_t cp);

bool U8ISASCII(std::string_view s);
int64_t U8LENGTH(std::string_view s);
int64_t U8BYTEINDEX(std::string_view s, int64_t n);
int64_t U8CHARINDEX(std::string_view s, int64_t p);
std::string U8COPY(std::string_view s, int64_t first, int64_t count);
int64_t U8ASC(std::string_view s);
std::string U8CHR(int64_t v);
bool U8ISVALID(std::string_view s);
std::string U8TOCP1252(std::string_view s, bool& ok);
std::string CP1252TOU8(std::string_view s);

// UTF-8 <-> UTF-16 for stream encodings. Lone surrogates and malformed, overlong or out-of-range
// sequences become U+FFFD, so both results are always well formed.
std::u16string utf8_to_utf16(std::string_view s);
std::string utf16_to_utf8(std::u16string_view s);
// The text with every malformed byte or invalid sequence replaced by U+FFFD.
std::string utf8_sanitize(std::string_view s);

}  // namespace zrn
