// Making line plans from a line's cached form, and the plans of assignments and of commands
// that act on one parameter. The parameters are taken from the very segments the cached scanners
// replay, so a plan reads what GETPARAM and GETARG would read.
#include "engine/params/line_plan.h"

#include "engine/functions/args.h"
#include "engine/interp/pump_rule.h"
#include "engine/params/scanner.h"

namespace zrn {

namespace {

// The segment's steps, when they are literal runs and frame variables only.
bool simple_steps(const LineForm& form, const ScanSegment& seg, std::vector<ScanStep>& out) {
  const ScanStep* step = form.steps() + seg.first_step;
  for (uint32_t i = 0; i < seg.step_count; ++i) {
    if (step[i].kind == ScanStep::kOtherVar) return false;
    out.push_back(step[i]);
  }
  return true;
}

// The call at `s` (its "@") as a fast call of a built-in pure @function whose arguments are each
// at most one literal run or frame variable; `after` receives the position behind its ")".
bool plan_call(const std::string& line, const LineForm& form, size_t s, PlanCall& call,
               size_t& after) {
  // "@_" code "(" and at least one more character: the dispatcher's own reading of the name.
  if (s + 4 >= line.size() || line[s + 1] != '_' || line[s + 2] == '(' || line[s + 3] != '(')
    return false;
  const uint8_t code = static_cast<uint8_t>(line[s + 2]);
  call.fast = fast_function(code);
  if (!call.fast || !function_handler(code) || !is_pure_function(code)) return false;
  call.test = fast_test(code);
  call.step = fast_step(code);
  call.true_orders = true_orders(code);
  size_t pos = s + 3;
  for (call.count = 0; call.count < kMaxFastArgs;) {
    // Copied: recording a later segment may move the form's segments.
    const ScanSegment seg = form.segment(line, ScanMode::kArg, pos, true);
    if (seg.ends_in_call || seg.unclosed || seg.step_count > 1) return false;
    if (seg.step_count == 1 && seg.first.kind == ScanStep::kOtherVar) return false;
    const ScanStep arg = seg.step_count == 1 ? seg.first : ScanStep{ScanStep::kLiteral, 0, 0};
    FastArg& fast_arg = call.args[call.count];
    if (arg.kind == ScanStep::kFrameVar) {
      call.vars[call.var_count++] = {call.count, static_cast<uint8_t>(arg.a)};
    } else {
      fast_arg.text = std::string_view(line.data() + arg.a, arg.b - arg.a);
      int64_t v = 0;
      if (plain_decimal(fast_arg.text, v)) {
        fast_arg.digits =
            static_cast<uint8_t>(fast_arg.text.size() - (fast_arg.text[0] == '-' ? 1 : 0));
        fast_arg.number = v;
      }
    }
    ++call.count;
    pos = seg.end_pos;
    if (line[pos] == ')') {
      after = pos + 1;
      return true;
    }
  }
  return false;
}

bool run_assignment(Level& lv, const LinePlan& plan) {
  const std::string& line = *plan.line;
  std::string* target = nullptr;
  if (plan.number <= kFrameSize) {
    target = &current_frame().v[static_cast<size_t>(plan.number - 1)];
  } else if (plan.number - 36 < MAXVARS) {
    target = &GLOB_VAR[static_cast<size_t>(plan.number - 36)];
  } else {
    return false;  // error 5: the general path reports it
  }
  if (plan.in_place) return eval_plan_param(plan.param, line, *target);
  if (!eval_plan_param(plan.param, line, lv.scratch)) return false;
  target->swap(lv.scratch);  // the old text's buffer serves the next value
  return true;
}

// `%V = @F(%V)` with a FastStep: the frame variable's text worked on where it stands.
bool run_step(Level&, const LinePlan& plan) {
  if (g_nested_calls >= kMaxNestedCalls) return false;
  try {
    TLocVars& frame = current_frame();
    const size_t slot = static_cast<size_t>(plan.number - 1);
    return plan.param.call.step(frame.v[slot], frame.memo[slot]);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool is_step_of_itself(const PlanParam& param, long number) {
  const PlanCall& call = param.call;
  return param.is_call && call.step && call.count == 1 && call.var_count == 1 &&
         number <= kFrameSize && call.vars[0].slot == number - 1;
}

// Whether a value's steps read frame entry `slot`.
bool reads_slot(const std::vector<ScanStep>& steps, uint32_t slot) {
  for (const ScanStep& step : steps)
    if (step.kind == ScanStep::kFrameVar && step.a == slot) return true;
  return false;
}

// "%name = value", read as execute_line reads it.
bool plan_assignment(const std::string& line, const LineForm& form, LinePlan& plan) {
  const size_t word_end = form.word_end();
  size_t pos = word_end;
  bool equals = false;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '=')) {
    if (line[pos] == '=') equals = true;
    ++pos;
  }
  if (!equals) return false;
  const long n = variable_number(std::string_view(line).substr(0, word_end < 3 ? word_end : 3));
  if (n <= 0 || n >= 36 + static_cast<long>(kMaxGlobals)) return false;
  size_t next = 0;
  if (!plan_param(line, form, pos, plan.param, next)) return false;
  plan.number = static_cast<int32_t>(n);
  plan.in_place = plan.param.is_call ||
                  (n > kFrameSize || !reads_slot(plan.param.steps, static_cast<uint32_t>(n - 1)));
  plan.run = is_step_of_itself(plan.param, n) ? run_step : run_assignment;
  return true;
}

bool run_one_param(Level& lv, const LinePlan& plan) {
  if (!eval_plan_param(plan.param, *plan.line, lv.scratch)) return false;
  plan.act(lv, lv.scratch);
  return true;
}

bool run_condition(Level& lv, const LinePlan& plan) { return run_condition_by_test(lv, plan); }

bool compares_variable_with_number(const PlanCall& call) {
  if (call.true_orders == 0 || call.count != 2 || call.var_count != 1) return false;
  const FastArg& literal = call.args[1 - call.vars[0].arg];
  return literal.digits != 0 && literal.digits <= kExactDecimalDigits;
}

}  // namespace

bool eval_plan_steps(const std::vector<ScanStep>& steps, const std::string& line,
                     std::string& out) {
  const TLocVars& frame = current_frame();
  try {
    out.clear();
    for (const ScanStep& step : steps) out.append(step_text(step, line, frame));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool plan_param(const std::string& line, const LineForm& form, size_t pos, PlanParam& out,
                size_t& next) {
  out = PlanParam{};
  if (pos >= line.size()) {  // the line is used up: an empty parameter, nothing moves
    next = pos;
    return true;
  }
  const ScanSegment seg = form.segment(line, ScanMode::kParam, pos, true);
  if (!seg.ends_in_call) {
    next = seg.end_pos;
    return simple_steps(form, seg, out.steps);
  }
  size_t after = 0;
  if (seg.step_count != 0 || !plan_call(line, form, seg.call_at, out.call, after)) return false;
  const ScanSegment rest = form.segment(line, ScanMode::kParam, after, false);
  if (rest.ends_in_call || rest.step_count != 0) return false;
  out.is_call = true;
  next = rest.end_pos;
  return true;
}

bool plan_literal(const std::string& line, const LineForm& form, size_t pos, uint32_t& at,
                  uint32_t& end, size_t& next) {
  if (pos >= line.size()) return false;
  const ScanSegment seg = form.segment(line, ScanMode::kParam, pos, true);
  if (seg.ends_in_call || seg.step_count != 1 || seg.first.kind != ScanStep::kLiteral)
    return false;
  at = seg.first.a;
  end = seg.first.b;
  next = seg.end_pos;
  return true;
}

bool plan_one_param(const std::string& line, const LineForm& form, LinePlan& plan,
                    void (*act)(Level& lv, const std::string& value)) {
  size_t next = 0;
  if (!plan_param(line, form, form.word_end(), plan.param, next)) return false;
  plan.act = act;
  plan.run = run_one_param;
  return true;
}

// Apart from the runners, so that their common paths need few registers.
[[gnu::noinline]] bool run_condition_by_test(Level& lv, const LinePlan& plan) {
  bool truth = false;
  if (!eval_plan_test(plan.param.call, truth)) return false;
  plan.act_on_truth(lv, truth);
  return true;
}

bool plan_condition_for(const std::string& line, const LineForm& form, LinePlan& plan,
                        void (*act)(Level& lv, const std::string& value), TruthAct act_on_truth,
                        LinePlan::Run number_condition) {
  if (!plan_one_param(line, form, plan, act)) return false;
  if (plan.param.is_call && plan.param.call.test) {
    plan.act_on_truth = act_on_truth;
    plan.run = compares_variable_with_number(plan.param.call) ? number_condition : run_condition;
  }
  return true;
}

std::unique_ptr<LinePlan> make_line_plan(const std::string& line, const LineForm& form) {
  if (pumps_always(line)) return nullptr;
  auto plan = std::make_unique<LinePlan>();
  bool made = false;
  if (line.size() >= 2 && line[0] == '_') {
    // A command line's handler starts reading behind its first word, "_" and the opcode.
    if (form.word_end() >= 2) {
      if (LinePlanner planner = command_planner(line[1])) made = planner(line, form, *plan);
    }
  } else if (!line.empty() && line[0] == '%') {
    made = plan_assignment(line, form, *plan);
  }
  if (made) {
    plan->line = &line;
  } else {
    plan.reset();
  }
  return plan;
}

}  // namespace zrn
