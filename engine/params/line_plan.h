// The plan of a compiled line: for the shapes that loops are made of (an assignment, IF, WHILE,
// UNTIL, GOTO, LIST ADD), the command's handler resolved and its parameters worked out once from
// the line's cached form, so that running the line again reads no text. A parameter is either
// literal runs and frame variables, or one call of a pure @function with a fast path whose
// arguments are each one literal or frame variable. Running a plan changes nothing until it is
// sure to do exactly what the general path does; when it is not (a value its fast path does not
// cover), it returns false and the line is executed the general way.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/interp/handler_table.h"
#include "engine/params/line_form.h"
#include "engine/params/number_memo.h"

namespace zrn {

// Calls nested in one line recurse through the scanners; beyond this depth a call is refused
// (error 10). Counted by the dispatcher (engine/functions/dispatch.cpp).
constexpr int kMaxNestedCalls = 1000;
extern int g_nested_calls;

// Pure @functions neither pump messages nor need a dialog before their handler runs.
bool is_pure_function(uint8_t code);

constexpr size_t kMaxFastArgs = 4;

struct PlanCall {
  FastFunction fast = nullptr;
  FastTest test = nullptr;  // the function's other fast forms (engine/interp/handler_table.h)
  FastStep step = nullptr;
  uint8_t true_orders = 0;
  uint8_t count = 0;
  // The arguments as the fast function receives them: literal ones complete (their texts view
  // the compiled line, which stays as it is while its plan lives: plans are dropped with the
  // forms when a run starts), frame variables filled in here at each call. Filling them in place
  // is safe because a fast function runs no script, so no call of the same plan can be under way.
  mutable std::array<FastArg, kMaxFastArgs> args = {};
  uint8_t var_count = 0;
  struct Var {
    uint8_t arg;
    uint8_t slot;
  } vars[kMaxFastArgs] = {};
};

struct PlanParam {
  bool is_call = false;
  PlanCall call;
  std::vector<ScanStep> steps;  // literal runs and frame variables, when not a call
};

struct LinePlan {
  // A run sets neither TRACE nor TERM nor RESET: the interpreter looks at them only after pumps.
  using Run = bool (*)(Level& lv, const LinePlan& plan);
  Run run = nullptr;
  // The compiled line the plan was made from: literal runs and labels are read from it.
  const std::string* line = nullptr;
  PlanParam param;  // the value of an assignment, a command's (next) parameter
  // What the runner needs besides: an assignment's variable number (1-35 a frame entry, 36 on a
  // global) and whether its value may be written straight into it (no literal run or variable
  // of the value views the variable itself; a fast call reads before it writes), a list number,
  // the command's action on its parameter.
  int32_t number = 0;
  bool in_place = false;
  void (*act)(Level& lv, const std::string& value) = nullptr;
  void (*act_on_truth)(Level& lv, bool truth) = nullptr;  // a condition's, from a FastTest
  // A literal of the line (GOTO's label) and what looking it up gave, for the label generation.
  uint32_t literal_at = 0, literal_end = 0;
  mutable int32_t label_line = 0;
  mutable uint64_t label_generation = ~uint64_t{0};
};

// The plan of a compiled line, or nullptr when no fast path covers its shape (made by the
// command's planner, or here for assignments). Lines that pump before every run (engine/interp/
// pump_rule.h) get none: the pump costs more than a plan saves, and planned lines are only ever
// preceded by the pump that is due every 2 ms.
std::unique_ptr<LinePlan> make_line_plan(const std::string& line, const LineForm& form);

// ---- for planners ---------------------------------------------------------------------------
// GETPARAM at `pos` (plain walk positions): the parameter as literal runs and frame variables,
// or as one fast call filling it; `next` receives where GETPARAM leaves the position.
bool plan_param(const std::string& line, const LineForm& form, size_t pos, PlanParam& out,
                size_t& next);
// GETPARAM at `pos` giving one non-empty literal run [at, end) of the line.
bool plan_literal(const std::string& line, const LineForm& form, size_t pos, uint32_t& at,
                  uint32_t& end, size_t& next);
// A command that reads one parameter and then works on its value alone: `act` runs on it.
bool plan_one_param(const std::string& line, const LineForm& form, LinePlan& plan,
                    void (*act)(Level& lv, const std::string& value));
// The same for a condition: when its value is a call with a FastTest, `Act` runs on the truth
// value; `act` on the text otherwise. act(lv, v) must be Act(lv, is_true(v)), where a truth
// value's text is "1" or "".
using TruthAct = void (*)(Level& lv, bool truth);
template <TruthAct Act>
bool plan_condition(const std::string& line, const LineForm& form, LinePlan& plan,
                    void (*act)(Level& lv, const std::string& value));

// ---- for runners ----------------------------------------------------------------------------
inline std::string_view step_text(const ScanStep& step, const std::string& line,
                                  const TLocVars& frame) {
  return step.kind == ScanStep::kLiteral ? std::string_view(line.data() + step.a, step.b - step.a)
                                         : std::string_view(frame.v[step.a]);
}

// The parameter's value into `out`; false when the fast function does not cover the arguments,
// or memory ran out (the general path then meets that itself). Literal runs and variables are
// appended to `out` emptied first (it must not be a variable they read, and its content is
// undefined after false); a fast call overwrites `out` only when it succeeds.
bool eval_plan_steps(const std::vector<ScanStep>& steps, const std::string& line,
                     std::string& out);

// The call's arguments with the current values of its frame variables.
inline std::span<const FastArg> plan_args(const PlanCall& call) {
  const TLocVars& frame = current_frame();
  for (uint8_t i = 0; i < call.var_count; ++i)
    call.args[call.vars[i].arg].text = frame.v[call.vars[i].slot];
  return {call.args.data(), call.count};
}

inline bool eval_plan_call(const PlanCall& call, std::string& out) {
  if (g_nested_calls >= kMaxNestedCalls) return false;
  try {
    return call.fast(plan_args(call), out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The call's truth value by its FastTest, with eval_plan_call's rule.
inline bool eval_plan_test(const PlanCall& call, bool& truth) {
  if (g_nested_calls >= kMaxNestedCalls) return false;
  try {
    return call.test(plan_args(call), truth);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

inline bool eval_plan_param(const PlanParam& p, const std::string& line, std::string& out) {
  return p.is_call ? eval_plan_call(p.call, out) : eval_plan_steps(p.steps, line, out);
}

// ---- conditions ---------------------------------------------------------------------------
// A condition by its call's FastTest, then `plan.act_on_truth`.
bool run_condition_by_test(Level& lv, const LinePlan& plan);

// A comparison of a frame variable with a literal number (either first): when the variable holds
// a plain decimal too, the numbers are compared here, and the condition's act runs inline (one
// runner per act); other values go to the FastTest.
template <TruthAct Act>
bool run_number_condition(Level& lv, const LinePlan& plan) {
  const PlanCall& call = plan.param.call;
  TLocVars& frame = current_frame();
  const uint8_t slot = call.vars[0].slot;
  int64_t value = 0;
  if (g_nested_calls >= kMaxNestedCalls || !memo_decimal(frame.memo[slot], frame.v[slot], value))
    return run_condition_by_test(lv, plan);
  const uint8_t var_arg = call.vars[0].arg;
  const int64_t literal = call.args[1 - var_arg].number;
  const int64_t first = var_arg == 0 ? value : literal;
  const int64_t second = var_arg == 0 ? literal : value;
  const uint8_t order = first < second ? kTrueIfLess : first > second ? kTrueIfGreater
                                                                      : kTrueIfEqual;
  Act(lv, (call.true_orders & order) != 0);
  return true;
}

// plan_condition's work, with the runner of number comparisons for its act.
bool plan_condition_for(const std::string& line, const LineForm& form, LinePlan& plan,
                        void (*act)(Level& lv, const std::string& value), TruthAct act_on_truth,
                        LinePlan::Run number_condition);

template <TruthAct Act>
bool plan_condition(const std::string& line, const LineForm& form, LinePlan& plan,
                    void (*act)(Level& lv, const std::string& value)) {
  return plan_condition_for(line, form, plan, act, Act, run_number_condition<Act>);
}

}  // namespace zrn
