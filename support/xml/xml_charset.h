// Byte-order-mark detection and the UTF-16 forms of XML files.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// Decodes file bytes to UTF-8: FF FE / FE FF mark UTF-16 (a final odd byte is dropped),
// EF BB BF marks UTF-8; without a mark the bytes are taken as they are. ansi tells which.
std::string xml_decode_file_bytes(std::string_view bytes, bool& ansi);
// FF FE followed by the text as UTF-16 little-endian.
std::string xml_encode_utf16le(std::string_view utf8);
// Every CR LF, lone CR and lone LF becomes CR LF, and a non-empty text ends with one.
std::string xml_crlf_lines(std::string text);

}  // namespace zrn
