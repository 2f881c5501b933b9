// Argument scanners of @function handlers and the dispatcher EVALFUNCTION. A handler reads its
// arguments in order; reading fewer than the call holds leaves the rest of the call in the line
// as plain text, reading more returns empty texts without error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/interp/level.h"

namespace zrn {

// Evaluates the call starting at lv.pos (on its "@") and replaces it by its result; lv.pos ends
// on the result's last character (one before the call when the result is empty).
void EVALFUNCTION(Level& lv);

// Next argument of the call being evaluated; error 24 when it is not closed by "," or ")".
std::string GETARG(Level& lv);
std::string GETARGUC(Level& lv);
std::string GETARGDEF(Level& lv, std::string_view def);
// GETARG as a 64-bit integer of the language's grammar; OK := the text was a valid integer.
int64_t GETINTARG(Level& lv);

// result := item when result is empty, else result + FIELDSEP + item.
void APPENDITEM(std::string& result, std::string_view item);

// Truth values of conditions: "1" or "".
inline void set_truth(std::string& result, bool value) {
  result.clear();
  if (value) result.push_back('1');  // cheaper than assigning a literal, in every loop test
}

}  // namespace zrn
