/*
 * Turns script text into lines in two stages: split_source cuts the text, then translate_line
 * rewrites each line independently. Within a line the leading command is handled first and the
 * remainder goes through translate_functions. Names that the keyword tables do not know are passed
 * through unchanged, so nothing here reports an error.
 */
#include "tools/zrnpack/translate.h"

#include "engine/keywords/keywords.h"

namespace zrn::pack {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string translate_functions(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool quoted = false;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') quoted = !quoted;
    if (c == '@' && !quoted) {
      size_t j = i + 1;
      while (j < s.size() && is_ascii_letter(s[j])) ++j;
      // At least one letter and a directly following "(" are required. Otherwise only the "@" is
      // copied and scanning resumes right behind it.
      if (j > i + 1 && j < s.size() && s[j] == '(') {
        int code = function_code(s.substr(i + 1, j - i - 1));
        if (code >= 0) {
          out += "@_";
          out.push_back(static_cast<char>(code));
          i = j;  // "(" is copied next
          continue;
        }
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

std::string translate_line(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::string_view s = line.substr(start);
  if (s[0] == '#') return {};
  // Lines starting with ":" are returned before the function pass, so an "@NAME(" in them stays as
  // written.
  if (s[0] == ':') return std::string(s);

  std::string out;
  // These two first characters rule out a command lookup, but functions later in the line are
  // still translated.
  if (s[0] != '%' && s[0] != '_') {
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    int opcode = command_opcode(word);
    if (opcode >= 0) {
      out.push_back('_');
      out.push_back(static_cast<char>(opcode));
      s.remove_prefix(word.size());
      // Only the one tab directly behind the command becomes a space; further blanks are kept.
      if (!s.empty() && s[0] == '\t') {
        out.push_back(' ');
        s.remove_prefix(1);
      }
    }
  }
  out += translate_functions(s);
  return out;
}

std::vector<std::string> split_source(std::string_view source) {
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(source.substr(start, i - start));
      ++i;
      // Consumes the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i < source.size() && source[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last line break counts as a line, but a final break adds none: "a\n\nb\n" gives
  // "a", "" and "b".
  if (start < source.size()) lines.emplace_back(source.substr(start));
  return lines;
}

std::vector<std::string> translate_source(std::string_view source) {
  std::vector<std::string> lines = split_source(source);
  for (std::string& line : lines) line = translate_line(line);
  return lines;
}

}  // namespace zrn::pack
