// The colouring of script source text: labels, comments, directives, commands, @functions,
// variables, strings and numbers, as ranges over the text with LF line breaks. Positions are byte
// offsets into that text; a multi-byte UTF-8 character is never split. Every token takes at least
// one character, so a pass always ends. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

enum ScriptFontStyle : uint8_t { kStyleBold = 1, kStyleItalic = 2 };

struct ColourRange {
  size_t start = 0, length = 0;
  int32_t colour = 0;  // $00BBGGRR; the first range uses the window text colour
  uint8_t styles = 0;  // ScriptFontStyle bits; every other style is removed
  bool operator==(const ColourRange&) const = default;
};

// The window-text marker of the first range (the whole text in the plain attributes).
constexpr int32_t kWindowTextColour = -2;

// `lf_text` has LF line breaks (CR LF already turned into LF). The first range covers it all;
// an empty text has none.
std::vector<ColourRange> script_colour_ranges(std::string_view lf_text);

// Whether a word is one of the command words or one of the @function names (any case).
bool is_script_command_word(std::string_view word);
bool is_script_function_word(std::string_view word);

}  // namespace zrn
