// EXECUTESCRIPT: one level of the interpreter. Each pass copies the current line into the
// level's scan buffer (capacity is reused, so no allocation per line), pumps the user interface
// when due, executes the line by its form, writes the trace record, applies the error trap and
// advances. Exceptions escaping a line become error 33 with their class name.
#include <new>

#include "engine/interp/handler_table.h"
#include "engine/interp/level.h"
#include "engine/interp/pump_rule.h"
#include "engine/interp/trace.h"
#include "engine/params/line_form.h"
#include "engine/params/line_plan.h"
#include "engine/params/scanner.h"

namespace zrn {

namespace {

void call_user_command(Level& lv, int32_t label_line) {
  if (LLEVEL >= kMaxLevels) {
    ERRNO = 10;
    return;
  }
  auto frame = std::make_unique<TLocVars>();
  // Parameters are evaluated in the caller's frame; beyond nine the line is left unread.
  for (int n = 0; n < 9 && lv.pos < lv.text.size(); ++n) frame->v[n] = GETPARAM(lv);
  ++LLEVEL;
  LOC_VAR[LLEVEL] = std::move(frame);
  int32_t line = label_line;
  struct Pop {
    ~Pop() {
      LOC_VAR[LLEVEL].reset();
      --LLEVEL;
      TERM = false;
    }
  } pop;
  EXECUTESCRIPT(*lv.script, line);
}

void execute_line(Level& lv) {
  std::string& t = lv.text;
  if (t.empty() || t[0] == ':' || t[0] == '\r') return;
  size_t word_end = 0;
  if (lv.form) {
    word_end = lv.form->word_end();
  } else {
    // First words are a few characters long: a plain loop beats a library search here.
    while (word_end < t.size() && t[word_end] != ' ') ++word_end;
  }
  if (word_end == 0) return;  // a line starting with a blank has no first word: nothing to do
  lv.pos = word_end;
  const char first = t[0];
  if (first == '%') {
    bool equals = false;
    while (lv.pos < t.size() && (t[lv.pos] == ' ' || t[lv.pos] == '=')) {
      if (t[lv.pos] == '=') equals = true;
      ++lv.pos;
    }
    if (!equals) {
      ERRNO = 6;
      return;
    }
    // Only the first three bytes of the name select the variable; keep them apart from the
    // line, which a handler of the value may replace.
    char name[3];
    const size_t name_len = word_end < 3 ? word_end : 3;
    t.copy(name, name_len);
    ASSIGNVAR(std::string_view(name, name_len), GETPARAM(lv));
    return;
  }
  if (first == '_') {
    CommandHandler h = word_end >= 2 ? command_handler(t[1]) : nullptr;
    if (h) {
      h(lv);
    } else {
      ERRNO = 1;
    }
    return;
  }
  const int32_t i = FINDLABEL(std::string_view(t).substr(0, word_end));
  if (i == kNoLabel) {
    ERRNO = 1;
  } else if (i < 0) {
    PUMPMESSAGES();
    if (ExtensionCommandCall call = extension_command_call()) {
      call(lv, ~i);
    } else {
      ERRNO = 1;
    }
  } else {
    call_user_command(lv, i);
  }
}

inline void pump_before(const std::string& src) {
  if (pumps_always(src)) PUMPMESSAGES(); else pump_if_due();
}

// How far the current line got in run_planned_lines.
enum class LineState { kFresh, kPumped, kExecuted };

// Runs lines whose plans are made, one after the other, for as long as each plan covers its line
// and the line leaves no error, does not end the level and is not the last: all the general pass
// would do after such a line is to clear ERRLINE and go on with the next. Entered with no trace
// and no error. A plan's run sets neither TRACE nor TERM nor RESET (line_plan.h), so only a pump
// (or what held before the first line) can have set them: they are looked at after those lines.
// Kept out of EXECUTESCRIPT so that its few values stay in registers.
[[gnu::noinline]] LineState run_planned_lines(Level& lv, const TScript& script, int32_t count) {
  // No line of another script gets its form while plans run; a pump might make one.
  const LinePlan* const* plans = known_plans(script);
  if (!plans) return LineState::kFresh;
  const LinePlan* plan = plans[lv.line];
  if (!plan) return LineState::kFresh;
  // The pump countdown is kept here between pumps (no plan pumps): stores to the global would
  // make the compiler reload everything else after each one.
  unsigned countdown = g_pump_countdown;
  const auto leave = [&](LineState state) {
    g_pump_countdown = countdown;
    return state;
  };
  for (;;) {
    // The first line, or one whose pump is due: TERM or RESET may be set after it.
    if (countdown == 0) {
      g_pump_countdown = 0;
      PUMPIFDUE();
      countdown = g_pump_countdown;
      plans = known_plans(script);
      // What the user interface did meanwhile may have started a trace or left an error.
      if (TRACE || ERRNO != 0 || !plans) return leave(LineState::kPumped);
    } else {
      --countdown;
    }
    if (!plan->run(lv, *plan)) return leave(LineState::kPumped);
    int32_t next = lv.line + 1;
    if (ERRNO != 0 || next >= count || TERM || RESET) return leave(LineState::kExecuted);
    // Then lines with no pump before them, until one is due. Each leaves ERRLINE as it is.
    ERRLINE = 0;
    for (;;) {
      lv.line = next;
      plan = plans[next];
      if (!plan) return leave(LineState::kFresh);
      if (countdown == 0) break;
      --countdown;
      if (!plan->run(lv, *plan)) return leave(LineState::kPumped);
      next = lv.line + 1;
      if (ERRNO != 0 || next >= count) return leave(LineState::kExecuted);
    }
  }
}

std::string exception_class_name() {
  try {
    throw;
  } catch (const ZrnError& e) {
    ERRDETAIL = e.what();
    return e.class_name();
  } catch (const std::bad_alloc&) {
    return "EOutOfMemory";
  } catch (const std::exception&) {
    return "Exception";
  } catch (...) {
    return "Exception";
  }
}

}  // namespace

std::string EXECUTESCRIPT(const TScript& script, int32_t& line) {
  // Line forms belong to one run: a new top-level run may bring other lines under the same
  // script object.
  static int depth = 0;
  if (depth == 0) clear_line_forms();
  ++depth;
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  Level lv;
  lv.script = &script;
  lv.line = line;
  OK = true;
  const int32_t count = static_cast<int32_t>(script.size());
  if (lv.line < 0 || lv.line >= count) {
    TERM = true;
    return {};
  }
  while (true) {
    bool raised = false;
    try {
      // A line with a plan runs from it while the plan covers what it meets; tracing, which
      // records what the general path does, always takes that path.
      const LineState state =
          TRACE || ERRNO != 0 ? LineState::kFresh : run_planned_lines(lv, script, count);
      const std::string& src = script[static_cast<size_t>(lv.line)];
      if (state == LineState::kFresh) pump_before(src);
      if (TRACE) {
        TRLN = lv.line + 1;
        TRACELINE = src;
        TRACERES.clear();
      }
      // Labels, declarations and empty lines execute nothing: no copy for them.
      if (state != LineState::kExecuted && !src.empty() && src[0] != ':') {
        const LineForm* form = line_form(script, lv.line);
        const LinePlan* plan = nullptr;
        if (state == LineState::kFresh && form && !TRACE && ERRNO == 0 &&
            src.size() == form->size())
          plan = line_plan(lv.line, *form, src);
        if (!plan || !plan->run(lv, *plan)) {
          lv.text.assign(src);
          lv.pos = 0;
          lv.form = form;
          execute_line(lv);
        }
      }
      if (TRACE) write_trace_record(lv.trap_label);
      if (ERRNO > 0 && !lv.trap_label.empty()) {
        TERRNO = ERRNO;
        ERRNO = 0;
        TERRLINE = lv.line;
        const int32_t target = FINDLABEL(lv.trap_label);
        if (target >= 0 && target < kNoLabel) {
          lv.line = target;
        } else {
          ERRNO = TERRNO;
        }
      }
    } catch (...) {
      raised = true;
      ERRDETAIL.clear();
      const std::string cls = exception_class_name();
      ERRNO = 33;
      ERRSTR = cls;
      if (TRACE) write_exception_record(cls, lv.trap_label);
      if (!lv.trap_label.empty()) {
        TERRNO = 33;
        ERRNO = 0;
        TERRLINE = lv.line;
        const int32_t target = FINDLABEL(lv.trap_label);
        if (target >= 0 && target < kNoLabel) {
          lv.line = target;  // the label line runs next, as a no-op
        } else {
          ERRNO = TERRNO;
          ERRSTR = cls;
          TERM = true;
        }
      } else {
        TERM = true;
      }
    }
    if (ERRNO == 0) {
      ERRLINE = 0;
    } else if (ERRLINE == 0) {
      ERRLINE = lv.line + 1;
    }
    if (!raised) {
      ++lv.line;
      TERM = TERM || lv.line >= count || ERRNO > 0 || RESET;
    }
    if (TERM) break;
  }
  line = lv.line;
  return std::move(lv.result);
}

}  // namespace zrn
