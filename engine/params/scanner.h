// Parameter scanners: each handler pulls its parameters one after the other from the current
// line. Quotes are removed and every %variable and @function call is replaced by its value in
// the line itself; scanning goes on behind the inserted text, which is never scanned again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/interp/level.h"
#include "support/zrn_error.h"

namespace zrn {

// Next comma-separated parameter; empty when the line is used up.
std::string GETPARAM(Level& lv);
// As GETPARAM; error 2 (missing parameter) when the result is empty.
std::string GETREQPARAM(Level& lv);
std::string GETREQPARAMUC(Level& lv);
std::string GETPARAMUC(Level& lv);
std::string GETPARAMDEF(Level& lv, std::string_view def);
// Upper-cased parameter, or `def` unchanged when the parameter is empty.
std::string GETPARAMUCDEF(Level& lv, std::string_view def);

// Replaces the variable reference at lv.pos (on a "%") by its value; lv.pos ends on the value's
// last character (one before it for an empty value).
void EXPANDVAR(Level& lv);
// The number of the variable a "%" name writes (its first three bytes count): 1-35 a frame
// entry (%1-%9, %A-%Z), 36 on a global; 0 or less names none.
long variable_number(std::string_view name);
// Writes a variable ("%" names) or, with a dialog showing, a dialog element's text.
void ASSIGNVAR(std::string_view name, const std::string& value);
void ASSIGNVAR(std::string_view name, std::string&& value);  // takes the value over

// The platform converter's error for text that is not an integer (error 33 shows its class).
class ConversionError : public ZrnError {
 public:
  explicit ConversionError(std::string_view text);
};

// Conversions with the language's integer grammar (decimal, or hexadecimal after "$", "0x").
int32_t TEXTTOINTDEF(std::string_view text, int32_t def);
// Raise ConversionError ('"<text>" is not a valid integer value') for invalid text.
int64_t TEXTTOINT64(std::string_view text);
int32_t TEXTTOINT(std::string_view text);
int32_t PRIORITYCLASS(std::string_view name);  // 0 on this platform

// ASCII upper case (keywords, options); never locale-dependent.
std::string upper_ascii(std::string_view text);
// Text without leading and trailing blanks and control characters (codes 0-32).
std::string trim_text(std::string_view text);

// ---- packed keyword lookup ------------------------------------------------------------------
// A parameter's keywords are stored back to back in one packed string, e.g.
// "CREATEADDSETCLEAR". The word is found at the 1-based position of its first occurrence;
// that position must be the start of a keyword (a prefix of it, or a run into the next keyword,
// is accepted). `starts` lists the 1-based start positions of the keywords in order.
// Returns the index into `starts` of the selected keyword, or -1 (empty word, not found, or
// first found elsewhere): the caller then raises its own error (14, 13 or 16).
int keyword_index(std::string_view packed, std::initializer_list<int> starts,
                  std::string_view word);
// The raw 1-based position of the first occurrence of `word` in `packed` (0 when not found or
// empty), for handlers that switch on the position itself.
int keyword_pos(std::string_view packed, std::string_view word);

// ---- errors ---------------------------------------------------------------------------------
// Sets ERRNO (and nothing else); the line's command then ends the level unless a trap is set.
inline void set_error(int32_t n) { ERRNO = n; }
// Sets ERRNO and ERRSTR (errors whose text holds "%s", e.g. 12 and 33).
void set_error(int32_t n, std::string_view text);

}  // namespace zrn
