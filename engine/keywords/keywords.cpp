/*
 * Translates between keyword names and the numbers used in compiled scripts, in both directions.
 * Two constant tables give each name its position, and a single holder, built on the first MAINWIN
 * call, copies them into strings, with "@" put before function names. Look-ups by name scan those
 * strings in order without regard to ASCII case, while look-ups by number index them after a range
 * check. The free functions at the end add or subtract 48 to pass between positions and codes,
 * with -1 or an empty name as the answer for no match.
 */
#include "engine/keywords/keywords.h"

#include <string_view>

namespace zrn {
namespace {

// A name's place is its number: IF stands at position 23, so its opcode is 48 + 23 = 71, the
// character 'G'. Inserting or reordering names would shift the opcodes after that point, and a
// list shorter than kCommandCount would leave null pointers that the constructor copies unchecked.
constexpr const char* kCommandNames[kCommandCount] = {
    "BEEP",     "BITMAP",   "CLIPBOARD", "CLOSEFILE", "CONSOLE",  "DDE",      "DIALOG",
    "DIRECTORY", "ELSE",    "ELSIF",     "END",       "ERROR",    "EXIT",     "EXITWIN",
    "EXTERNAL", "FILE",     "FONT",      "FREELIB",   "GOSUB",    "GOTO",     "HOTKEY",
    "HTMLHELP", "ICOTOBMP", "IF",        "INFO",      "INIFILE",  "KILLTASK", "LINK",
    "LIST",     "LOADLIB",  "OPTION",    "PARSE",     "PLAY",     "PRINT",    "RANDOM",
    "REGISTRY", "REPEAT",   "RUN",       "RUNH",      "RUNM",     "RUNZ",     "SEEKFILE",
    "SHELL",    "SHIFT",    "STOP",      "TASKBAR",   "TIMER",    "TITLE",    "TRACE",
    "UNTIL",    "WAIT",     "WARN",      "WEND",      "WHILE",    "WINDOW",   "WINHELP",
    "WRITE",    "WRITELINE", "XMLDOC",   "JSON",      "AI",       "ZIP",      "DRIVE",
    "ANDROID",
};

// Position k holds the function with code 48 + k; nullptr marks the unassigned code 192.
constexpr const char* kFunctionNames[kFunctionPositions] = {
    "ABS", "ADDR", "ADJUST", "ALT", "ASC", "ASK", "BINARY", "BITMAP", "BOTH", "CHR",       // 48
    "CLICK", "CLIPBRD", "CMDLINE", "COLORDLG", "COUNT", "CR", "CTRL", "CURDIR",             // 58
    "DATETIME", "DDEITEM", "DDEMAC", "DIFF", "DIRDLG", "DIV", "DLGPOS", "DLGTEXT",          // 66
    "ENCRYPT", "ENV", "EQUAL", "ERROR", "ESC", "EVENT", "EXPAND", "EXT", "FABS", "FADD",    // 74
    "FATN", "FCOS", "FDIV", "FEXP", "FILE", "FILEDLG", "FILEPOS", "FILL", "FINT", "FLN",    // 84
    "FMUL", "FOCUS", "FONTDLG", "FORMAT", "FRAC", "FROUND", "FSEP", "FSIN", "FSQT", "FSUB", // 94
    "GREATER", "HEX", "HOTKEY", "INDEX", "INIREAD", "INPUT", "ITEM", "ITEMS", "KEY", "LEN", // 104
    "LESS", "LF", "LIB", "LOWER", "MATCH", "MAX", "MCI", "MIN", "MOD", "MOUSEDOWN",         // 114
    "MOUSEPOS", "MSGBOX", "MSGPARAMS", "NAME", "NEW", "NEXT", "NOT", "NULL", "NUMERIC",     // 124
    "OK", "PATH", "PIPE", "POS", "PRED", "PROD", "QUERY", "RANDOM", "READ", "READLINE",     // 133
    "REGEXISTS", "REGREAD", "REGTYPE", "RETCODE", "SELECTED", "SENDMSG", "SHIFT",          // 143
    "SHORTNAME", "STRDEL", "STRINS", "STRREP", "STRSLICE", "SUBSTR", "SUCC", "SUM",        // 150
    "SYSINFO", "TAB", "TEXT", "TIMER", "TRIM", "UNEQUAL", "UPPER", "URLDECODE",            // 158
    "URLENCODE", "VAL", "VERINFO", "VOLINFO", "WINACTIVE", "WINATPOINT", "WINCLASS",       // 166
    "WINDIR", "WINDOW", "WINEXISTS", "WINPOS", "WINTEXT", "XMLDOC", "ZERO", "JSON", "AI",   // 173
    "UUID", "COMMANDS", "FUNCTIONS", "ISCOMMAND", "ISFUNCTION", "ZIP", "DRIVE", "EVAL",     // 182
    "VERIFY", "SIGN", nullptr, "ANDROID", "SEAL", "OPEN", "RESEAL",                         // 190
};

// Gives the look-ups that return a reference something lasting to refer to when the position is
// out of range.
const std::string kEmpty;

// Only a to z change, whatever the locale; other bytes, including those of UTF-8 letters, have to
// match exactly.
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

}  // namespace

TMainWin::TMainWin() {
  for (int k = 0; k < kCommandCount; ++k) m_commands[k] = kCommandNames[k];
  // A string cannot be built from a null pointer, so the unassigned position is skipped and its
  // entry stays empty, which the other methods take as the sign of no function.
  for (int k = 0; k < kFunctionPositions; ++k)
    if (kFunctionNames[k] != nullptr) m_functions[k] = std::string("@") + kFunctionNames[k];
}

const TMainWin& MAINWIN() {
  static const TMainWin holder;
  return holder;
}

const std::string& TMainWin::command_name(int k) const {
  return (k >= 0 && k < kCommandCount) ? m_commands[k] : kEmpty;
}

int TMainWin::command_index(std::string_view text) const {
  if (text.empty()) return -1;
  for (int k = 0; k < kCommandCount; ++k)
    if (equal_ignoring_case(m_commands[k], text)) return k;
  return -1;
}

const std::string& TMainWin::function_entry(int k) const {
  return (k >= 0 && k < kFunctionPositions) ? m_functions[k] : kEmpty;
}

int TMainWin::function_index(std::string_view text) const {
  // Turns away the empty text and a lone "@", so the empty entry can't match.
  if (text.size() < 2) return -1;
  for (int k = 0; k < kFunctionPositions; ++k)
    if (!m_functions[k].empty() && equal_ignoring_case(m_functions[k], text)) return k;
  return -1;
}

std::string TMainWin::joined_commands(std::string_view separator) const {
  std::string out;
  for (int k = 0; k < kCommandCount; ++k) {
    if (k > 0) out += separator;
    out += m_commands[k];
  }
  return out;
}

std::string TMainWin::joined_functions(std::string_view separator) const {
  std::string out;
  // The separator depends on whether an entry has been written, not on the position, so a skipped
  // entry never leaves a doubled or leading separator.
  bool first = true;
  for (const std::string& entry : m_functions) {
    if (entry.empty()) continue;
    if (!first) out += separator;
    out += entry;
    first = false;
  }
  return out;
}

int command_opcode(std::string_view name) {
  int k = MAINWIN().command_index(name);
  // The miss is tested before the offset is added, as -1 + 48 would otherwise come out as 47 and
  // look like a code.
  return k < 0 ? -1 : kFirstOpcode + k;
}

const std::string& command_name_of_opcode(int opcode) {
  return MAINWIN().command_name(opcode - kFirstOpcode);
}

int function_code(std::string_view name) {
  // One leading "@" is dropped and then put back, so "abs" and "@abs" both search for "@abs" and
  // give 48; "@@abs" keeps its second "@" and gives -1.
  if (!name.empty() && name[0] == '@') name.remove_prefix(1);
  if (name.empty()) return -1;
  std::string entry = "@";
  entry += name;
  int k = MAINWIN().function_index(entry);
  return k < 0 ? -1 : kFirstFunctionCode + k;
}

std::string function_name_of_code(int code) {
  const std::string& entry = MAINWIN().function_entry(code - kFirstFunctionCode);
  // substr(1) throws on an empty string, so the unassigned code and codes out of range are
  // answered before it.
  return entry.empty() ? std::string() : entry.substr(1);
}

}  // namespace zrn
