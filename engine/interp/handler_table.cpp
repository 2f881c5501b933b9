// The dispatch arrays and the run-step hook lists filled by install_group.
#include "engine/interp/handler_table.h"

#include <array>
#include <vector>

namespace zrn {

namespace detail {
std::array<CommandHandler, 256> g_commands{};
std::array<FunctionHandler, 256> g_functions{};
std::array<LinePlanner, 256> g_planners{};
std::array<FastFunction, 256> g_fast_functions{};
std::array<FastTest, 256> g_fast_tests{};
std::array<FastStep, 256> g_fast_steps{};
std::array<uint8_t, 256> g_true_orders{};
}  // namespace detail

namespace {

using detail::g_commands;
using detail::g_fast_functions;
using detail::g_fast_steps;
using detail::g_fast_tests;
using detail::g_true_orders;
using detail::g_functions;
using detail::g_planners;
// kCount sizes the array, so a new step has to be declared before it to get a list of its own.
std::array<std::vector<void (*)()>, static_cast<size_t>(RunStep::kCount)> g_hooks;
ExtensionCommandCall g_ext_command = nullptr;
ExtensionFunctionCall g_ext_function = nullptr;

}  // namespace

void install_group(const HandlerGroup& group) {
  // A replaced handler takes its fast path with it: the new one's, or none.
  for (const CommandEntry& e : group.commands) {
    // Plain char may be signed, so the cast puts an opcode byte such as 0xE9 at index 233 instead
    // of a negative one; command_handler casts the same way.
    g_commands[static_cast<unsigned char>(e.opcode)] = e.handler;
    g_planners[static_cast<unsigned char>(e.opcode)] = e.planner;
  }
  for (const FunctionEntry& e : group.functions) {
    g_functions[e.code] = e.handler;
    g_fast_functions[e.code] = e.fast;
    g_fast_tests[e.code] = e.test;
    g_fast_steps[e.code] = e.step;
    // Orders are kept only beside a test: kTrueIfLess | kTrueIfEqual is stored as 3 when the entry
    // has a test and as 0 when it has none.
    g_true_orders[e.code] = e.test ? e.true_orders : 0;
  }
  // Hooks are appended while handlers overwrite, so a replacing group leaves the earlier group's
  // hooks in place, and installing one group twice runs its hooks twice.
  for (const RunHookEntry& e : group.hooks)
    g_hooks[static_cast<size_t>(e.step)].push_back(e.hook);
}

void clear_handlers() {
  g_commands.fill(nullptr);
  g_functions.fill(nullptr);
  g_planners.fill(nullptr);
  g_fast_functions.fill(nullptr);
  g_fast_tests.fill(nullptr);
  g_fast_steps.fill(nullptr);
  g_true_orders.fill(0);
  for (auto& list : g_hooks) list.clear();
}

void run_hooks(RunStep step) {
  // A hook must not install or clear groups, since changing this step's list during the walk would
  // invalidate the iteration.
  for (void (*hook)() : g_hooks[static_cast<size_t>(step)]) hook();
}

void set_extension_calls(ExtensionCommandCall command, ExtensionFunctionCall function) {
  g_ext_command = command;
  g_ext_function = function;
}
ExtensionCommandCall extension_command_call() { return g_ext_command; }
ExtensionFunctionCall extension_function_call() { return g_ext_function; }

}  // namespace zrn
