// The scanners' building blocks. A parameter or argument scan does not edit the line: it copies
// plain characters, variable values and call results into the text it returns and steps over
// what it has consumed. Only the text ahead of the scan position is ever looked at again, and
// that part is the same as if every value had been spliced into the line, so the result is too;
// values are never scanned a second time.
#pragma once

#include <string>

#include "engine/interp/level.h"

namespace zrn {

// lv.pos on a "%": appends the variable's value (or the "%" itself when no variable is named)
// and leaves lv.pos on the reference's last character.
void expand_var_into(Level& lv, std::string& out);

// lv.pos on an "@": evaluates the call and appends its result; lv.pos ends on the last character
// the call consumed (its ")", or the comma after the last argument its handler read). A call
// that cannot be evaluated appends the rest of the line as it stands and ends on the line's last
// character.
void eval_function_into(Level& lv, std::string& out);

}  // namespace zrn
