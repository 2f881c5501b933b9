// Locale-free text and number helpers of the extension (the host's locale is never consulted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrn::fx {

std::string fx_upper(std::string_view text);
bool fx_same_ascii(std::string_view a, std::string_view b);
// Without spaces and tabs at both ends.
std::string_view fx_trim_blanks(std::string_view text);

// A decimal integer: optional sign and digits, nothing else. Values outside 32 (64) bits are
// no number, so callers fall back to their defaults instead of wrapping.
std::optional<int32_t> fx_parse_int32(std::string_view text);
std::optional<int64_t> fx_parse_int64(std::string_view text);
// A handle: a decimal number in 64 bits, signed or unsigned; 0 for anything else.
uint64_t fx_parse_handle(std::string_view text);
// A decimal number with "." (optional sign, fraction, exponent); infinities and NaN are none.
std::optional<double> fx_parse_decimal(std::string_view text);

// The first `count` UTF-8 characters of text (never a broken character).
std::string fx_utf8_prefix(std::string_view text, size_t count);

// A packed colour from exactly six hexadecimal digits (red, green, blue), else `fallback`.
uint32_t FxParseColor(std::string_view text, uint32_t fallback);

}  // namespace zrn::fx
