// The engine's own commands: control flow (IF/ELSIF/ELSE/END, REPEAT/UNTIL, WHILE/WEND, GOTO,
// GOSUB, EXIT, STOP) and the small ones (BEEP, ERROR, INFO, WARN, RANDOM, SHIFT, TITLE, TRACE),
// and DIALOG, which hands over to the installed dialog services.
#include "engine/dialog_services.h"
#include "engine/interp/handler_table.h"
#include "engine/interp/trace.h"
#include "engine/params/line_plan.h"
#include "engine/params/scan_into.h"
#include "engine/params/scanner.h"
#include "engine/run/message_box.h"
#include "support/gui/gui_application.h"
#include "support/platform_info.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// A condition is true when its value, trimmed of blanks and control characters, is not empty.
bool is_true(const std::string& value) {
  for (char c : value)
    if (static_cast<unsigned char>(c) > 32) return true;
  return false;
}

inline bool is_command(const std::string& line, char opcode) {
  return line.size() >= 2 && line[0] == '_' && line[1] == opcode;
}

constexpr char kElse = '8', kElsif = '9', kEnd = ':', kIf = 'G', kWend = 'd', kWhile = 'e';

// From the line after `from`: the matching END (ELSE and ELSIF do not count); -1 when none.
int32_t find_matching_end(const TScript& s, int32_t from) {
  int depth = 1;
  for (size_t i = static_cast<size_t>(from) + 1; i < s.size(); ++i) {
    if (is_command(s[i], kIf)) {
      ++depth;
    } else if (is_command(s[i], kEnd)) {
      if (--depth == 0) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void skip_to_end(Level& lv) {
  const int32_t e = find_matching_end(*lv.script, lv.line);
  if (e < 0) {
    ERRNO = 9;
  } else {
    lv.line = e;
  }
}

// A false IF (or ELSIF) condition: continue after the matching END or ELSE, or with an ELSIF.
void skip_false_branch(Level& lv) {
  const TScript& s = *lv.script;
  int depth = 1;
  for (size_t i = static_cast<size_t>(lv.line) + 1; i < s.size(); ++i) {
    const std::string& l = s[i];
    if (is_command(l, kIf)) {
      ++depth;
    } else if (is_command(l, kEnd)) {
      if (--depth == 0) {
        lv.line = static_cast<int32_t>(i);
        return;
      }
    } else if (depth == 1 && is_command(l, kElse)) {
      lv.line = static_cast<int32_t>(i);
      return;
    } else if (depth == 1 && is_command(l, kElsif)) {
      IN_IFSKIP = true;
      lv.line = static_cast<int32_t>(i) - 1;
      return;
    }
  }
  ERRNO = 9;
}

void if_truth(Level& lv, bool truth) {
  if (truth || ERRNO > 0) return;
  if (TRACE) TRACERES = "Result: false";
  skip_false_branch(lv);
}
void if_value(Level& lv, const std::string& value) { if_truth(lv, is_true(value)); }

void evaluate_if(Level& lv) { if_value(lv, GETPARAM(lv)); }

void cmd_if(Level& lv) { evaluate_if(lv); }
bool plan_if(const std::string& line, const LineForm& form, LinePlan& plan) {
  return plan_condition<if_truth>(line, form, plan, if_value);
}

void cmd_elsif(Level& lv) {
  if (IN_IFSKIP) {
    IN_IFSKIP = false;
    evaluate_if(lv);
  } else {
    skip_to_end(lv);
  }
}

void cmd_else(Level& lv) { skip_to_end(lv); }
void cmd_end(Level&) {}

void push_loop(Level& lv) {
  ++lv.loop_depth;
  if (lv.loop_depth > kMaxLoopDepth - 1) {
    ERRNO = 10;
    lv.loop_depth = kMaxLoopDepth;
  }
  lv.loop_stack[lv.loop_depth] = lv.line;
}

void cmd_repeat(Level& lv) { push_loop(lv); }

void until_truth(Level& lv, bool truth) {
  if (lv.loop_depth == 0) {
    ERRNO = 15;
    return;
  }
  if (truth) {
    if (TRACE) TRACERES = "Result: true";
    --lv.loop_depth;
  } else {
    lv.line = lv.loop_stack[lv.loop_depth];
  }
}
void until_value(Level& lv, const std::string& value) { until_truth(lv, is_true(value)); }

void cmd_until(Level& lv) {
  // Outside a loop the condition is not read (its calls do not run).
  if (lv.loop_depth == 0) {
    ERRNO = 15;
    return;
  }
  until_value(lv, GETPARAM(lv));
}
// A plan reads its parameter before the depth test, which is the same: it has no effects.
bool plan_until(const std::string& line, const LineForm& form, LinePlan& plan) {
  return plan_condition<until_truth>(line, form, plan, until_value);
}

void while_truth(Level& lv, bool truth) {
  if (truth) {
    push_loop(lv);
    return;
  }
  if (TRACE) TRACERES = "Result: false";
  if (ERRNO > 0) return;
  const TScript& s = *lv.script;
  int depth = 1;
  for (size_t i = static_cast<size_t>(lv.line) + 1; i < s.size(); ++i) {
    if (is_command(s[i], kWhile)) {
      ++depth;
    } else if (is_command(s[i], kWend)) {
      if (--depth == 0) {
        lv.line = static_cast<int32_t>(i);
        return;
      }
    }
  }
  ERRNO = 34;
}
void while_value(Level& lv, const std::string& value) { while_truth(lv, is_true(value)); }

void cmd_while(Level& lv) { while_value(lv, GETPARAM(lv)); }
bool plan_while(const std::string& line, const LineForm& form, LinePlan& plan) {
  return plan_condition<while_truth>(line, form, plan, while_value);
}

void cmd_wend(Level& lv) {
  if (lv.loop_depth <= 0) {
    ERRNO = 35;
    return;
  }
  lv.line = lv.loop_stack[lv.loop_depth] - 1;
  --lv.loop_depth;
}

void jump(Level& lv, bool gosub) {
  // Label names are nearly always plain text: look them up where they stand in the line.
  std::string name;
  std::string_view label;
  if (!plain_param(lv, label)) {
    name = GETPARAM(lv);
    label = name;
  }
  if (label.empty()) ERRNO = 2;
  const int32_t i = FINDLABEL(label);
  if (i >= 0 && i < kNoLabel) {
    if (gosub) {
      ++lv.gosub_depth;
      // ">=" so that a trapped error 10 can never be followed by a push past the stack. The
      // refused call does not jump either, so the error is reported at the GOSUB line.
      if (lv.gosub_depth >= kMaxGosubDepth) {
        ERRNO = 10;
        lv.gosub_depth = kMaxGosubDepth - 1;
        return;
      }
      lv.gosub_stack[lv.gosub_depth] = {lv.line, lv.loop_depth};
    }
    lv.line = i;
    return;
  }
  if (name.empty()) name.assign(label);
  const std::string alternative = GETPARAM(lv);
  if (!gosub && !alternative.empty()) {
    const int32_t j = FINDLABEL(alternative);
    if (j >= 0 && j < kNoLabel) {
      lv.line = j;
      return;
    }
  }
  if (ERRNO == 0) set_error(12, name);
}

void cmd_goto(Level& lv) { jump(lv, false); }

inline bool jump_to_found_label(Level& lv, const LinePlan& plan) {
  if (plan.label_line < 0 || plan.label_line >= kNoLabel) return false;
  lv.line = plan.label_line;
  return true;
}

// The plan's label looked up again, after the label index changed.
[[gnu::noinline]] bool find_label_and_jump(Level& lv, const LinePlan& plan) {
  plan.label_line = FINDLABEL(
      std::string_view(*plan.line).substr(plan.literal_at, plan.literal_end - plan.literal_at));
  plan.label_generation = label_generation();
  return jump_to_found_label(lv, plan);
}

// A GOTO to a literal label that is found; the rest (the alternative label, error 12) goes the
// general way.
bool run_goto(Level& lv, const LinePlan& plan) {
  if (plan.label_generation != label_generation()) return find_label_and_jump(lv, plan);
  return jump_to_found_label(lv, plan);
}

bool plan_goto(const std::string& line, const LineForm& form, LinePlan& plan) {
  size_t next = 0;
  if (!plan_literal(line, form, form.word_end(), plan.literal_at, plan.literal_end, next))
    return false;
  plan.run = run_goto;
  return true;
}
void cmd_gosub(Level& lv) { jump(lv, true); }

void cmd_exit(Level& lv) {
  if (lv.gosub_depth > 0) {
    const GosubEntry& e = lv.gosub_stack[lv.gosub_depth];
    lv.line = e.line;
    lv.loop_depth = e.loop_depth;
    --lv.gosub_depth;
    return;
  }
  lv.result = GETPARAM(lv);
  TERM = true;
}

void cmd_stop(Level&) { RESET = true; }
void cmd_beep(Level& lv) { GETPARAM(lv); }
void cmd_print(Level&) { ERRNO = 1; }

void cmd_info(Level& lv) {
  const std::string text = GETREQPARAM(lv);
  if (ERRNO == 0) engine_message_box(TITLE, text, 64);
}

void cmd_warn(Level& lv) {
  const std::string text = GETREQPARAM(lv);
  if (ERRNO == 0) engine_message_box(TITLE, text, 48);
}

void cmd_title(Level& lv) {
  const std::string text = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  TITLE = text;
  set_application_title(text);
}

void cmd_error(Level& lv) {
  const int32_t n = TEXTTOINTDEF(GETPARAM(lv), 14);
  if (n < 0) {
    OK = false;
  } else {
    ERRNO = n;
  }
}

void cmd_random(Level& lv) {
  const int64_t v = VALSTR(GETPARAM(lv));
  if (INVALIDVALUE) {
    ERRNO = 14;
    return;
  }
  GRNDSEED = static_cast<uint32_t>(static_cast<uint64_t>(v));
}

void cmd_shift(Level&) {
  TLocVars& f = current_frame();
  for (int i = 0; i < 8; ++i) f.v[i] = std::move(f.v[i + 1]);
  f.v[8].clear();
}

void cmd_trace(Level& lv) {
  const std::string p = GETPARAM(lv);
  if (p.empty()) return;
  const std::string u = upper_ascii(p);
  if (u == "ON") {
    TRACE = !TRACEFILENAME.empty();
  } else if (u == "OFF") {
    TRACE = false;
  } else {
    // The name is used as written, without path translation.
    TRACEFILENAME = create_trace_file(p) ? p : std::string();
    LASTTRLN = 0;
  }
}

void cmd_dialog(Level& lv) {
  if (NOGUI()) {
    ERRNO = 42;
    return;
  }
  ensure_gui_application();
  dialog_services().CMDDIALOG(lv);
}

constexpr CommandEntry kCommands[] = {
    {'0', cmd_beep},   {'6', cmd_dialog},
    {'8', cmd_else},   {'9', cmd_elsif},
    {':', cmd_end},    {';', cmd_error},
    {'<', cmd_exit},   {'B', cmd_gosub},
    {'C', cmd_goto, plan_goto},   {'G', cmd_if, plan_if},
    {'H', cmd_info},   {'Q', cmd_print},
    {'R', cmd_random}, {'T', cmd_repeat},
    {'[', cmd_shift},  {'\\', cmd_stop},
    {'_', cmd_title},  {'`', cmd_trace},
    {'a', cmd_until, plan_until},  {'c', cmd_warn},
    {'d', cmd_wend},   {'e', cmd_while, plan_while},
};

}  // namespace

const HandlerGroup& engine_flow_group() {
  static const HandlerGroup g{"engine-flow", kCommands, {}};
  return g;
}

}  // namespace zrn
