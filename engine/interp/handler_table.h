// The opcode and function-code arrays the interpreter dispatches through, and the tables that
// fill them. Each group of commands/@functions ends its file with a HandlerGroup; the one list of
// groups is commands/registry.cpp (register_builtin_handlers), called once at start-up.
//
// Adding a group:
//   1. write the handlers file-local (static or in an anonymous namespace), one per command or
//      @function, shapes CommandHandler / FunctionHandler (engine/interp/level.h);
//   2. end the file with
//        constexpr CommandEntry kCommands[] = {{'?', cmd_file}, ...};      // opcode characters
//        constexpr FunctionEntry kFunctions[] = {{88, fn_file}, ...};      // function codes
//        constexpr RunHookEntry kHooks[] = {{RunStep::kEndFiles, close_all_files}};  // optional
//        const HandlerGroup& files_group() {
//          static const HandlerGroup g{"files", kCommands, kFunctions, kHooks};
//          return g;
//        }
//   3. add its declaration and its entry to commands/registry.cpp.
// An entry may carry a fast path as its third field: a command its LinePlanner, a pure @function
// its FastFunction (below), and with it a FastTest and a FastStep; the differential test in
// tests/engine must then cover them.
// A later group may replace an earlier one's handler for the same code (a minimal stand-in is
// replaced by the real group simply by listing the real group later).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/interp/level.h"

namespace zrn {

class LineForm;
struct LinePlan;

// Optional fast paths beside a handler (engine/params/line_plan.h). A planner looks at a
// compiled line of its command once per run and, for the shapes it covers, fills the plan and
// returns true. A fast function gets a pure @function's arguments already evaluated and, for the
// arguments it covers, overwrites `result` whole with exactly the handler's result, leaves the
// handler's global effects and returns true; otherwise it changes nothing and returns false, and
// the call goes the general way. `result` may be the variable an argument views: a fast function
// reads its arguments before it writes.
using LinePlanner = bool (*)(const std::string& line, const LineForm& form, LinePlan& plan);

// Trivial, so that the arguments of a call need no set-up beyond what is copied in.
struct FastArg {
  std::string_view text;
  // A literal argument that is a plain decimal (engine/functions/args.h) comes with its digit
  // count and value, read once with the plan; 0 digits: read the text.
  uint8_t digits;
  int64_t number;
};
using FastFunction = bool (*)(std::span<const FastArg> args, std::string& result);
// A fast function whose result is a truth value ("1" or "") may also give it as a bool, for the
// conditions of IF, WHILE and UNTIL: it covers what its fast function covers.
using FastTest = bool (*)(std::span<const FastArg> args, bool& truth);
// A fast function of one argument may also work on a frame variable's own text, for
// `%V = @F(%V)`, with the number kept beside it (engine/params/number_memo.h): it covers what its
// fast function covers, and leaves `text` as it was when it does not.
using FastStep = bool (*)(std::string& text, NumberMemo& memo);
// A comparison @function of two arguments says under which orders of two plain decimals of up
// to kExactDecimalDigits digits (engine/functions/args.h) it is true, so that a condition
// comparing a variable with a literal number compares the numbers itself; its FastTest covers
// the other values.
enum TrueOrders : uint8_t { kTrueIfLess = 1, kTrueIfEqual = 2, kTrueIfGreater = 4 };

struct CommandEntry {
  char opcode;  // "0" + command index (BEEP "0" ... ANDROID "o")
  CommandHandler handler;
  LinePlanner planner = nullptr;
};

struct FunctionEntry {
  uint8_t code;  // 48 + function index (ABS 48 ... RESEAL 196)
  FunctionHandler handler;
  FastFunction fast = nullptr;
  FastTest test = nullptr;
  FastStep step = nullptr;
  uint8_t true_orders = 0;  // TrueOrders, with a FastTest
};

// Points of the run's set-up and tear-down where a group's module state is reset or freed.
// STARTRUN runs the start steps in this order, ENDRUN the end steps in this order.
enum class RunStep : uint8_t {
  kStartDefaults,   // run defaults of a module (after the engine's own defaults)
  kStartSlots,      // empty a module's slot table
  kStartEvents,     // event queue and cross-thread queue
  kEndHelp,         // close the help viewer
  kEndDialogs,      // close and free every dialog (before the settings and the extensions)
  kEndSettings,     // save and free the XML settings file
  kEndTimers,
  kEndFiles,
  kEndDocuments,    // XML, then JSON documents, then ZIP slots
  kEndAi,
  kEndLists,        // the 32 string lists
  kEndEvents,       // event queue, AI worker
  kEndLibraries,    // LOADLIB libraries, then extensions
  kCount
};

struct RunHookEntry {
  RunStep step;
  void (*hook)();
};

struct HandlerGroup {
  std::string_view name;
  std::span<const CommandEntry> commands;
  std::span<const FunctionEntry> functions;
  std::span<const RunHookEntry> hooks = {};
};

// Copies a group's entries into the dispatch arrays and its hooks into the run steps.
void install_group(const HandlerGroup& group);
// Empties the arrays and hooks (tests that install their own groups).
void clear_handlers();

namespace detail {
// The dispatch arrays, filled by install_group; read through the two look-ups below, which sit
// on every command line and every call and so are inline.
extern std::array<CommandHandler, 256> g_commands;
extern std::array<FunctionHandler, 256> g_functions;
extern std::array<LinePlanner, 256> g_planners;
extern std::array<FastFunction, 256> g_fast_functions;
extern std::array<FastTest, 256> g_fast_tests;
extern std::array<FastStep, 256> g_fast_steps;
extern std::array<uint8_t, 256> g_true_orders;
}  // namespace detail

inline CommandHandler command_handler(char opcode) {
  return detail::g_commands[static_cast<unsigned char>(opcode)];
}
inline FunctionHandler function_handler(uint8_t code) { return detail::g_functions[code]; }
// The fast paths installed with the current handlers (nullptr when the handler has none).
inline LinePlanner command_planner(char opcode) {
  return detail::g_planners[static_cast<unsigned char>(opcode)];
}
inline FastFunction fast_function(uint8_t code) { return detail::g_fast_functions[code]; }
inline FastTest fast_test(uint8_t code) { return detail::g_fast_tests[code]; }
inline FastStep fast_step(uint8_t code) { return detail::g_fast_steps[code]; }
inline uint8_t true_orders(uint8_t code) { return detail::g_true_orders[code]; }
// Runs every hook registered for `step`, in registration order.
void run_hooks(RunStep step);

// The engine's own groups (control flow and small commands, PARSE, inline functions).
const HandlerGroup& engine_flow_group();
const HandlerGroup& engine_inline_functions_group();
const HandlerGroup& engine_parse_group();
const HandlerGroup& engine_file_function_group();  // @FILE
// Console-only WRITE/WRITELINE, replaced by the file commands' group when that is listed later.
const HandlerGroup& engine_console_group();

}  // namespace zrn

namespace zrn {

// Calls into loaded extensions for names that the label index maps to an extension (negative
// FINDLABEL results); installed by the extension host. The command call reads the line's
// parameters itself, the function call its arguments (lv.pos on the call's "(").
using ExtensionCommandCall = void (*)(Level& lv, int32_t extension_index);
using ExtensionFunctionCall = void (*)(Level& lv, int32_t extension_index, std::string& result);
void set_extension_calls(ExtensionCommandCall command, ExtensionFunctionCall function);
ExtensionCommandCall extension_command_call();
ExtensionFunctionCall extension_function_call();

}  // namespace zrn
