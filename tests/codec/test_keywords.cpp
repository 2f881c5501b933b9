/*
 * Checks the engine's keyword lists against two hand-written tables, in both directions: from a
 * name to its number and from the number back to the name. The tables are plain strings that one
 * splitter cuts into words, and the tests loop over the result. The numbers are fixed because
 * compiled scripts store them as single characters, so a name that moved in its list would change
 * the meaning of scripts already packed. A new keyword therefore needs its table entry and the
 * counts, end-of-range checks and joined-list endings adjusted together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/keywords/keywords.h"

namespace zrn {
namespace {

// The command list as the compiler numbers it: position k has the opcode character 48 + k.
const char* const kCommandTable =
    "BEEP BITMAP CLIPBOARD CLOSEFILE CONSOLE DDE DIALOG DIRECTORY ELSE ELSIF END ERROR EXIT "
    "EXITWIN EXTERNAL FILE FONT FREELIB GOSUB GOTO HOTKEY HTMLHELP ICOTOBMP IF INFO INIFILE "
    "KILLTASK LINK LIST LOADLIB OPTION PARSE PLAY PRINT RANDOM REGISTRY REPEAT RUN RUNH RUNM "
    "RUNZ SEEKFILE SHELL SHIFT STOP TASKBAR TIMER TITLE TRACE UNTIL WAIT WARN WEND WHILE WINDOW "
    "WINHELP WRITE WRITELINE XMLDOC JSON AI ZIP DRIVE ANDROID";

// The function list as "code name" pairs, written independently of the table in keywords.cpp.
const char* const kFunctionTable =
    "48 ABS, 49 ADDR, 50 ADJUST, 51 ALT, 52 ASC, 53 ASK, 54 BINARY, 55 BITMAP, 56 BOTH, 57 CHR, "
    "58 CLICK, 59 CLIPBRD, 60 CMDLINE, 61 COLORDLG, 62 COUNT, 63 CR, 64 CTRL, 65 CURDIR, "
    "66 DATETIME, 67 DDEITEM, 68 DDEMAC, 69 DIFF, 70 DIRDLG, 71 DIV, 72 DLGPOS, 73 DLGTEXT, "
    "74 ENCRYPT, 75 ENV, 76 EQUAL, 77 ERROR, 78 ESC, 79 EVENT, 80 EXPAND, 81 EXT, 82 FABS, "
    "83 FADD, 84 FATN, 85 FCOS, 86 FDIV, 87 FEXP, 88 FILE, 89 FILEDLG, 90 FILEPOS, 91 FILL, "
    "92 FINT, 93 FLN, 94 FMUL, 95 FOCUS, 96 FONTDLG, 97 FORMAT, 98 FRAC, 99 FROUND, 100 FSEP, "
    "101 FSIN, 102 FSQT, 103 FSUB, 104 GREATER, 105 HEX, 106 HOTKEY, 107 INDEX, 108 INIREAD, "
    "109 INPUT, 110 ITEM, 111 ITEMS, 112 KEY, 113 LEN, 114 LESS, 115 LF, 116 LIB, 117 LOWER, "
    "118 MATCH, 119 MAX, 120 MCI, 121 MIN, 122 MOD, 123 MOUSEDOWN, 124 MOUSEPOS, 125 MSGBOX, "
    "126 MSGPARAMS, 127 NAME, 128 NEW, 129 NEXT, 130 NOT, 131 NULL, 132 NUMERIC, 133 OK, "
    "134 PATH, 135 PIPE, 136 POS, 137 PRED, 138 PROD, 139 QUERY, 140 RANDOM, 141 READ, "
    "142 READLINE, 143 REGEXISTS, 144 REGREAD, 145 REGTYPE, 146 RETCODE, 147 SELECTED, "
    "148 SENDMSG, 149 SHIFT, 150 SHORTNAME, 151 STRDEL, 152 STRINS, 153 STRREP, 154 STRSLICE, "
    "155 SUBSTR, 156 SUCC, 157 SUM, 158 SYSINFO, 159 TAB, 160 TEXT, 161 TIMER, 162 TRIM, "
    "163 UNEQUAL, 164 UPPER, 165 URLDECODE, 166 URLENCODE, 167 VAL, 168 VERINFO, 169 VOLINFO, "
    "170 WINACTIVE, 171 WINATPOINT, 172 WINCLASS, 173 WINDIR, 174 WINDOW, 175 WINEXISTS, "
    "176 WINPOS, 177 WINTEXT, 178 XMLDOC, 179 ZERO, 180 JSON, 181 AI, 182 UUID, 183 COMMANDS, "
    "184 FUNCTIONS, 185 ISCOMMAND, 186 ISFUNCTION, 187 ZIP, 188 DRIVE, 189 EVAL, 190 VERIFY, "
    "191 SIGN, 193 ANDROID, 194 SEAL, 195 OPEN, 196 RESEAL";

// Splits at blanks and commas alike, so one function serves both tables. A run of separators
// yields no empty word: "48 ABS, 49 ADDR" gives 48, ABS, 49, ADDR.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // The last word has no separator behind it, so the loop leaves it in cur.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Every command sits at its fixed position, with its opcode character, and is found by name.
TEST(Keywords, CommandListOrderAndOpcodes) {
  std::vector<std::string> names = words(kCommandTable);
  // Both sizes are asserted, not just expected, because the loop below indexes names up to 63.
  ASSERT_EQ(names.size(), 64u);
  ASSERT_EQ(MAINWIN().command_count(), 64);
  for (int k = 0; k < 64; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(MAINWIN().command_name(k), names[k]);
    EXPECT_EQ(MAINWIN().command_index(names[k]), k);
    // For example PRINT at position 33 has opcode 81, the character 'Q'.
    EXPECT_EQ(command_opcode(names[k]), 48 + k);
    EXPECT_EQ(command_name_of_opcode(48 + k), names[k]);
  }
  // Fixed characters guard the formula itself: 48 + 0 is '0', 48 + 48 is '`' and 48 + 63 is 'o'.
  // The first name is in lower case because lookups ignore case.
  EXPECT_EQ(command_opcode("beep"), '0');
  EXPECT_EQ(command_opcode("TRACE"), '`');
  EXPECT_EQ(command_opcode("ANDROID"), 'o');
  EXPECT_EQ(MAINWIN().command_index("PRINT"), 33);
  // The characters just outside '0' to 'o' must give an empty name rather than read beside the
  // list.
  EXPECT_EQ(command_name_of_opcode('o' + 1), "");
  EXPECT_EQ(command_name_of_opcode('0' - 1), "");
}

// Every function has its fixed code; code 192 holds no name and no lookup yields it.
TEST(Keywords, FunctionListCodes) {
  std::vector<std::string> pairs = words(kFunctionTable);
  // Codes 48 to 196 are 149 positions; without the gap at 192 that leaves 148 pairs of two words
  // each.
  ASSERT_EQ(pairs.size(), 2u * 148);
  // Indexed directly by code, so it needs 197 entries for the highest code, 196.
  std::vector<bool> seen(197, false);
  for (size_t i = 0; i < pairs.size(); i += 2) {
    int code = std::stoi(pairs[i]);
    const std::string& name = pairs[i + 1];
    SCOPED_TRACE(name);
    seen[code] = true;
    // The list stores names with their "@" and counts from 0, so LEN with code 113 is "@LEN" at
    // position 65.
    EXPECT_EQ(MAINWIN().function_entry(code - 48), "@" + name);
    EXPECT_EQ(MAINWIN().function_index("@" + name), code - 48);
    // function_code takes the name with or without the "@", unlike function_index, which needs it.
    EXPECT_EQ(function_code(name), code);
    EXPECT_EQ(function_code("@" + name), code);
    EXPECT_EQ(function_name_of_code(code), name);
  }
  // Checks the table above, not the engine: a pair added there for 192 would fail here.
  EXPECT_FALSE(seen[192]);
  EXPECT_EQ(MAINWIN().function_positions(), 149);
  // Position 144 is code 192 (144 + 48). It stays in the list as an empty entry so that ANDROID
  // and the names after it keep their codes.
  EXPECT_EQ(MAINWIN().function_entry(144), "");
  EXPECT_EQ(function_name_of_code(192), "");
  EXPECT_EQ(function_name_of_code(47), "");
  EXPECT_EQ(function_name_of_code(197), "");
}

// Lookups ignore letter case, need the exact stored form and never cross between the lists.
TEST(Keywords, Lookups) {
  struct Row {
    const char* label;
    const char* text;
    int command_index;
    int function_index;
  } rows[] = {
      {"case.lower_function", "@abs", -1, 0},
      {"case.mixed_command", "WhIlE", 53, -1},
      {"cross.command_without_at", "BITMAP", 1, -1},
      {"cross.function_with_at", "@BITMAP", -1, 7},
      {"cross.at_list", "@LIST", -1, -1},
      {"empty.text", "", -1, -1},
      {"empty.lone_at", "@", -1, -1},
      {"near.prefix", "@AB", -1, -1},
      {"near.longer", "BEEPS", -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // Each text goes to both lookups, so a name that exists as command and function, such as
    // BITMAP, shows that the "@" alone decides the list. The empty text must give -1 although
    // position 144 of the function list is empty too.
    EXPECT_EQ(MAINWIN().command_index(r.text), r.command_index);
    EXPECT_EQ(MAINWIN().function_index(r.text), r.function_index);
  }
  EXPECT_EQ(function_code(""), -1);
  EXPECT_EQ(function_code("@"), -1);
  EXPECT_EQ(function_code("len"), 113);
}

// The joined lists keep list order; the function list names 148 entries, ANDROID after SIGN.
TEST(Keywords, JoinedLists) {
  std::string commands = MAINWIN().joined_commands("|");
  EXPECT_EQ(commands.rfind("BEEP|BITMAP|", 0), 0u);
  EXPECT_EQ(commands.substr(commands.size() - 13), "DRIVE|ANDROID");
  // 63 separators between 64 names, which also rules out a trailing one.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), '|'), 63);

  std::string functions = MAINWIN().joined_functions(",");
  EXPECT_EQ(functions.rfind("@ABS,@ADDR,", 0), 0u);
  EXPECT_NE(functions.find("@SIGN,@ANDROID,@SEAL,@OPEN,@RESEAL"), std::string::npos);
  EXPECT_EQ(functions.substr(functions.size() - 13), "@OPEN,@RESEAL");
  // 147 commas for 148 names: the empty position 144 must be left out, since joining it would add
  // a comma and split "@SIGN,@ANDROID".
  EXPECT_EQ(std::count(functions.begin(), functions.end(), ','), 147);
  EXPECT_EQ(MAINWIN().joined_commands("; ").find("BEEP; BITMAP"), 0u);
}

}  // namespace
}  // namespace zrn
