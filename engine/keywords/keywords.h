// The command and function name tables that fix the numbering of the language: command k has the
// opcode character chr(48 + k), function position k the code 48 + k. Compiled scripts carry only
// these numbers, so the order is an interface with the compiler and never changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

constexpr int kCommandCount = 64;
constexpr int kFirstOpcode = 48;  // opcode character of command 0
constexpr int kFirstFunctionCode = 48;
constexpr int kLastFunctionCode = 196;
constexpr int kFunctionPositions = kLastFunctionCode - kFirstFunctionCode + 1;  // 149
constexpr int kUnassignedFunctionCode = 192;
constexpr int kFunctionCount = kFunctionPositions - 1;  // 148 named functions

// The keyword holder: its two lists are complete before any script is loaded and never change.
class TMainWin {
 public:
  int command_count() const { return kCommandCount; }
  // Command name at position k (upper case, no prefix); empty outside 0-63.
  const std::string& command_name(int k) const;
  // First position whose name equals `text` ignoring ASCII letter case, or -1.
  int command_index(std::string_view text) const;

  int function_positions() const { return kFunctionPositions; }
  // Stored entry at position k: "@" + name; empty for position 144 (code 192) and outside 0-148.
  const std::string& function_entry(int k) const;
  // First position whose entry equals `text` ("@" included) ignoring ASCII letter case, or -1.
  // The unnamed position is never found (the empty text and a lone "@" give -1).
  int function_index(std::string_view text) const;

  // The names joined by `separator` in list order: 64 command names; 148 function entries with
  // their "@", the unnamed position skipped.
  std::string joined_commands(std::string_view separator) const;
  std::string joined_functions(std::string_view separator) const;

 private:
  friend const TMainWin& MAINWIN();
  TMainWin();
  std::string m_commands[kCommandCount];
  std::string m_functions[kFunctionPositions];
};

// The one holder of the process, built on first use (never during static initialisation).
const TMainWin& MAINWIN();

// Shorthands over MAINWIN for the interpreter and the packer.
// Opcode character of a command name (any letter case), or -1.
int command_opcode(std::string_view name);
// Name of the command with that opcode character, empty when none.
const std::string& command_name_of_opcode(int opcode);
// Function code (48-196) of a name with or without its "@" (any letter case), or -1.
int function_code(std::string_view name);
// Name without "@" of the function with that code, empty for 192 and codes outside 48-196.
std::string function_name_of_code(int code);

}  // namespace zrn
