/*
 * Splits script source into coloured byte ranges, one line at a time and with no state carried
 * between lines. script_colour_ranges first emits a range over the whole text, then LinePass adds
 * one per token, so a consumer must apply them in order and let later ones override. Blanks get no
 * range of their own and keep the base colour. Command and function names are looked up in two
 * sorted word lists, with ASCII letter case ignored.
 */
#include "controls/script_colouring.h"

#include <algorithm>

namespace zrn {
namespace {

// Entries must be upper case and without blanks, because only the word looked up is converted.
// Their order is free, as word_list sorts them.
constexpr std::string_view kCommands =
    "BEEP,BITMAP,CLIPBOARD,CLOSEFILE,CONSOLE,DDE,DIALOG,DIRECTORY,ELSE,ELSIF,END,ERROR,EXIT,EXITWIN,"
    "EXTERNAL,FILE,FONT,FREELIB,GOSUB,GOTO,HOTKEY,HTMLHELP,ICOTOBMP,IF,INFO,INIFILE,KILLTASK,LINK,LIST,"
    "LOADLIB,OPTION,PARSE,PLAY,PRINT,RANDOM,REGISTRY,REPEAT,RUN,RUNH,RUNM,RUNZ,SEEKFILE,SHELL,SHIFT,STOP,"
    "TASKBAR,TIMER,TITLE,TRACE,UNTIL,WAIT,WARN,WEND,WHILE,WINDOW,WINHELP,WRITE,WRITELINE,XMLDOC,JSON,AI,"
    "ZIP,DRIVE";
constexpr std::string_view kFunctions =
    "ABS,ADDR,ADJUST,ALT,ASC,ASK,BINARY,BITMAP,BOTH,CHR,CLICK,CLIPBRD,CMDLINE,COLORDLG,COUNT,CR,CTRL,"
    "CURDIR,DATETIME,DDEITEM,DDEMAC,DIFF,DIRDLG,DIV,DLGPOS,DLGTEXT,ENCRYPT,ENV,EQUAL,ERROR,ESC,EVENT,"
    "EXPAND,EXT,FABS,FADD,FATN,FCOS,FDIV,FEXP,FILE,FILEDLG,FILEPOS,FILL,FINT,FLN,FMUL,FOCUS,FONTDLG,"
    "FORMAT,FRAC,FROUND,FSEP,FSIN,FSQT,FSUB,GREATER,HEX,HOTKEY,INDEX,INIREAD,INPUT,ITEM,ITEMS,KEY,LEN,"
    "LESS,LF,LIB,LOWER,MATCH,MAX,MCI,MIN,MOD,MOUSEDOWN,MOUSEPOS,MSGBOX,MSGPARAMS,NAME,NEW,NEXT,NOT,NULL,"
    "NUMERIC,OK,PATH,PIPE,POS,PRED,PROD,QUERY,RANDOM,READ,READLINE,REGEXISTS,REGREAD,REGTYPE,RETCODE,"
    "SELECTED,SENDMSG,SHIFT,SHORTNAME,STRDEL,STRINS,STRREP,STRSLICE,SUBSTR,SUCC,SUM,SYSINFO,TAB,TEXT,"
    "TIMER,TRIM,UNEQUAL,UPPER,URLDECODE,URLENCODE,VAL,VERINFO,VOLINFO,WINACTIVE,WINATPOINT,WINCLASS,"
    "WINDIR,WINDOW,WINEXISTS,WINPOS,WINTEXT,XMLDOC,ZERO,JSON,AI,UUID,COMMANDS,FUNCTIONS,ISCOMMAND,"
    "ISFUNCTION,ZIP,DRIVE,EVAL";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string upper_copy(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = upper(c);
  return u;
}

// Split at every comma and sorted once, then searched by binary search.
std::vector<std::string> word_list(std::string_view commas) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    const size_t comma = commas.find(',', start);
    // The last word has no comma after it and takes the rest: "A,B" gives "A" at the comma, then
    // "B" when no further one is found.
    words.emplace_back(commas.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::sort(words.begin(), words.end());
  return words;
}

bool in_list(const std::vector<std::string>& words, std::string_view word) {
  return std::binary_search(words.begin(), words.end(), upper_copy(word));
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Red is the lowest byte here. Some kinds share a colour: keywords and other characters are both
// black and differ only by the bold style.
constexpr int32_t kLabel = 0x800000, kComment = 0x008000, kDirective = 0x0000FF, kKeyword = 0x000000,
                  kIdentifier = 0xFF0000, kString = 0xFF0000, kVariable = 0x0000FF, kNumber = 0xFF00FF,
                  kOther = 0x000000;

class LinePass {
 public:
  LinePass(std::string_view text, std::vector<ColourRange>& out) : m_t(text), m_out(out) {}

  // Takes the half-open range of one line, without its break. In "  IF @OK(%1)" it emits, as start
  // and length, 2/2 for the command, 5/3 for the function, 8/1 for the bracket, 9/2 for the
  // variable and 11/1 for the closing bracket.
  void run(size_t from, size_t to) {
    // True until the first token has been read; leading blanks leave it set. Labels, directives,
    // REM and commands count only in that place.
    bool first = true;
    size_t i = from;
    while (i < to) {
      const char c = m_t[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      const size_t s = i;
      if (first && c == ':') return add(s, to, kLabel, kStyleBold);
      if (first && c == '#') {
        size_t j = i + 1;
        while (j < to && is_letter(m_t[j])) ++j;
        const std::string word = upper_copy(m_t.substr(s, j - s));
        // A leading "#" with any other word makes the whole line a comment.
        if (word != "#DEFINE" && word != "#INCLUDE" && word != "#RESOURCE") return add(s, to, kComment, kStyleItalic);
        add(s, j, kDirective, kStyleBold);
        i = j;
      } else if (c == '"') {
        // There is no escape character: the string ends at the next quote, or at the end of the
        // line if none follows.
        ++i;
        while (i < to && m_t[i] != '"') ++i;
        if (i < to) ++i;
        add(s, i, kString, 0);
      } else if (c == '@') {
        ++i;  // "@" with no name after it is a token of its own
        while (i < to && is_ident(m_t[i])) ++i;
        // The name is looked up without its "@"; an unknown or empty one is coloured as an
        // identifier.
        const bool known = is_script_function_word(m_t.substr(s + 1, i - s - 1));
        add(s, i, known ? kKeyword : kIdentifier, known ? kStyleBold : 0);
      } else if (c == '%') {
        ++i;
        // "%%" takes a whole name, a single "%" just one letter or digit: "%10" is the variable
        // "%1" followed by the number "0".
        if (i < to && m_t[i] == '%') {
          ++i;
          while (i < to && is_ident(m_t[i])) ++i;
        } else if (i < to && (is_digit(m_t[i]) || is_letter(m_t[i]))) {
          ++i;
        }
        add(s, i, kVariable, 0);
      } else if (c == '$' && i + 1 < to && is_hex(m_t[i + 1])) {
        // A "$" with no hex digit after it does not get here and becomes a plain character.
        ++i;
        while (i < to && is_hex(m_t[i])) ++i;
        add(s, i, kNumber, 0);
      } else if (is_digit(c)) {
        while (i < to && (is_digit(m_t[i]) || m_t[i] == '.')) ++i;
        add(s, i, kNumber, 0);
      } else if (is_letter(c) || c == '_') {
        while (i < to && is_ident(m_t[i])) ++i;
        const std::string_view word = m_t.substr(s, i - s);
        // The whole word is compared, so REMARK does not start a comment.
        if (first && upper_copy(word) == "REM") return add(s, to, kComment, kStyleItalic);
        const bool command = first && is_script_command_word(word);
        add(s, i, command ? kKeyword : kIdentifier, command ? kStyleBold : 0);
      } else {
        ++i;
        // A multi-byte character is one character.
        while (i < to && (static_cast<unsigned char>(m_t[i]) & 0xC0) == 0x80) ++i;
        add(s, i, kOther, 0);
      }
      // Even a lone punctuation mark ends the first place, so a command name after it is a plain
      // identifier.
      first = false;
    }
  }

 private:
  void add(size_t from, size_t to, int32_t colour, uint8_t styles) {
    if (to > from) m_out.push_back(ColourRange{from, to - from, colour, styles});
  }
  std::string_view m_t;
  std::vector<ColourRange>& m_out;
};

}  // namespace

bool is_script_command_word(std::string_view word) {
  // Built on the first call and only read afterwards.
  static const std::vector<std::string> words = word_list(kCommands);
  return in_list(words, word);
}

bool is_script_function_word(std::string_view word) {
  static const std::vector<std::string> words = word_list(kFunctions);
  return in_list(words, word);
}

std::vector<ColourRange> script_colour_ranges(std::string_view t) {
  std::vector<ColourRange> out;
  if (t.empty()) return out;
  // Gives text that was coloured before a clean base, blanks included.
  out.push_back(ColourRange{0, t.size(), kWindowTextColour, 0});
  LinePass pass(t, out);
  size_t start = 0;
  while (start < t.size()) {
    size_t lf = t.find('\n', start);
    if (lf == std::string_view::npos) lf = t.size();
    pass.run(start, lf);
    // Steps over the break. An empty line yields an empty run and no range, and after a last line
    // without a break the start passes the end and the loop stops.
    start = lf + 1;
  }
  return out;
}

}  // namespace zrn
