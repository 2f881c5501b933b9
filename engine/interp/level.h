// One call level of the interpreter (EXECUTESCRIPT) and the scan context of its current line.
// Command and @function handlers receive the level and pull their parameters from it with the
// scanners of engine/params/scanner.h; they report through ERRNO and OK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/run/run_state.h"

namespace zrn {

class LineForm;

constexpr int kMaxLoopDepth = 16;
constexpr int kMaxGosubDepth = 16;

struct GosubEntry {
  int32_t line = 0;        // the GOSUB line
  int32_t loop_depth = 0;  // LOOPDEPTH at the call
};

struct Level {
  const TScript* script = nullptr;
  // Current line number. The loop advances it after each line, so a jump sets it to the line
  // after which execution continues (GOTO sets it to the label line itself).
  int32_t line = 0;

  // Scan context: the level's own copy of the current line, edited in place by the scanners.
  // `pos` is 0-based (the position P of 1-based descriptions is pos + 1); pos >= text.size()
  // means the line is used up.
  std::string text;
  size_t pos = 0;
  // The cached scan of `text` while it is still the compiled line (engine/params/line_form.h);
  // whatever replaces or edits `text` sets it to nullptr, and the scanners then walk the text.
  const LineForm* form = nullptr;

  int32_t loop_stack[kMaxLoopDepth + 1] = {};  // entries 1..16: REPEAT and WHILE lines
  int32_t loop_depth = 0;
  GosubEntry gosub_stack[kMaxGosubDepth + 1] = {};  // entries 1..16
  int32_t gosub_depth = 0;
  std::string trap_label;  // OPTION ERRORTRAP
  std::string result;      // EXIT value of the level
  // Where line plans build a value (engine/params/line_plan.h); kept to reuse its buffer.
  std::string scratch;

  size_t length() const { return text.size(); }
  bool at_end() const { return pos >= text.size(); }
};

// One handler per command and per @function, all of one shape:
//  - a command handler reads its parameters from `lv` and reports through ERRNO and OK;
//  - a function handler reads its arguments with GETARG and friends (engine/functions/args.h)
//    and leaves its value in `result` (empty on entry) for the dispatcher to insert.
using CommandHandler = void (*)(Level& lv);
using FunctionHandler = void (*)(Level& lv, std::string& result);

// EXECUTESCRIPT: runs `script` from `line` until the level ends; `line` receives the line where
// it stopped. Returns the level's result text (the EXIT value).
std::string EXECUTESCRIPT(const TScript& script, int32_t& line);

}  // namespace zrn
