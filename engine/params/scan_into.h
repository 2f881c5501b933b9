// The scanners' building blocks. A parameter or argument scan does not edit the line: it copies
// plain characters, variable values and call results into the text it returns and steps over
// what it has consumed. Only the text ahead of the scan position is ever looked at again, and
// that part is the same as if every value had been spliced into the line, so the result is too;
// values are never scanned a second time.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/interp/level.h"
#include "engine/params/line_form.h"

namespace zrn {

// Length of the variable reference at t[p] (a "%"): 2 or 3, or 0 when it names no variable and
// the "%" is plain text. Depends on the text alone.
size_t variable_ref_length(const std::string& t, size_t p);

// The cached form applies while the level's text is the line it was made from.
inline bool has_form(const Level& lv) {
  return lv.form != nullptr && lv.text.size() == lv.form->size();
}

// Appends what a recorded segment's steps stand for (engine/params/line_form.h).
void replay_steps_slow(Level& lv, const ScanStep* step, uint32_t count, std::string& out);
inline void replay_segment(Level& lv, const LineForm& form, const ScanSegment& seg,
                           std::string& out) {
  // Most parameters and arguments are nothing, or one variable or literal run.
  if (seg.step_count == 0) return;
  if (seg.step_count == 1 && out.empty()) {
    const ScanStep& step = seg.first;
    if (step.kind == ScanStep::kFrameVar) {
      out = current_frame().v[step.a];
      return;
    }
    if (step.kind == ScanStep::kLiteral) {
      out.assign(lv.text.data() + step.a, step.b - step.a);
      return;
    }
  }
  replay_steps_slow(lv, form.steps() + seg.first_step, seg.step_count, out);
}

// lv.pos on a "%": appends the variable's value (or the "%" itself when no variable is named)
// and leaves lv.pos on the reference's last character.
void expand_var_slow(Level& lv, std::string& out);

// Frame entry of the code byte after a "%" (%1-%9, %A-%Z in either case), -1 for other codes.
inline constexpr std::array<signed char, 256> kFrameSlot = [] {
  std::array<signed char, 256> slot{};
  slot.fill(-1);
  for (int c = '1'; c <= '9'; ++c) slot[c] = static_cast<signed char>(c - '1');
  for (int c = 'A'; c <= 'Z'; ++c) slot[c] = slot[c + 32] = static_cast<signed char>(9 + c - 'A');
  return slot;
}();

// Frame variables, by far the most common, are read here; the rest in expand_var_slow.
inline void expand_var_into(Level& lv, std::string& out) {
  const std::string& t = lv.text;
  if (lv.pos + 1 < t.size()) {
    const int slot = kFrameSlot[static_cast<unsigned char>(t[lv.pos + 1])];
    if (slot >= 0) {
      out.append(current_frame().v[static_cast<size_t>(slot)]);
      ++lv.pos;
      return;
    }
  }
  expand_var_slow(lv, out);
}

// When the next parameter is plain text (no quote, "%" or "@" before its comma or the end of the
// line), `param` views it in the line and the position moves on as GETPARAM moves it; otherwise
// nothing moves and the result is false.
bool plain_param(Level& lv, std::string_view& param);

// lv.pos on an "@": evaluates the call and appends its result; lv.pos ends on the last character
// the call consumed (its ")", or the comma after the last argument its handler read). A call
// that cannot be evaluated appends the rest of the line as it stands and ends on the line's last
// character.
void eval_function_into(Level& lv, std::string& out);

// The two steps both scanners take at a special character. `pos` on a '"': appends the quoted
// text without its quotes, unexamined, and returns the position behind the closing quote (the
// line's size when the quote is never closed: the rest of the line is taken).
inline size_t take_quoted(const std::string& t, size_t pos, std::string& out) {
  const size_t q = t.find('"', pos + 1);
  if (q == std::string::npos) {
    out.append(t, pos + 1, std::string::npos);
    return t.size();
  }
  out.append(t.data() + pos + 1, q - pos - 1);
  return q + 1;
}

// `pos` on a "%" or "@": appends the variable's value or the call's result and returns the
// position behind what the reference consumed.
inline size_t take_value(Level& lv, size_t pos, std::string& out) {
  lv.pos = pos;
  if (lv.text[pos] == '%') {
    expand_var_into(lv, out);
  } else {
    eval_function_into(lv, out);
  }
  return lv.pos + 1;
}

}  // namespace zrn
