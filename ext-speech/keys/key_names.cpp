/*
 * Maps key names to virtual-key codes and answers questions about modifiers. A name is trimmed and
 * upper-cased, then tried against the fixed table, the function-key rule and last the single
 * letters and digits. MODIFIERBIT puts the generic, left and right codes of a modifier on one bit,
 * while SAMEKEY keeps the sides apart unless a generic code is wanted.
 */
#include "ext-speech/keys/key_names.h"

#include <cctype>

#include "support/ascii.h"

namespace zrn::voice {
namespace {

struct NamedKey {
  const char* name;
  int32_t vk;
};

// Looked up in this order; the first match wins.
constexpr NamedKey kNamedKeys[] = {
    {"CTRL", 17},        {"CONTROL", 17},   {"RCTRL", 163},      {"RIGHTCTRL", 163},
    {"LCTRL", 162},      {"LEFTCTRL", 162}, {"SHIFT", 16},       {"RSHIFT", 161},
    {"LSHIFT", 160},     {"ALT", 18},       {"RALT", 165},       {"ALTGR", 165},
    {"LALT", 164},       {"SPACE", 32},     {"WIN", 91},         {"LWIN", 91},
    {"RWIN", 92},        {"CMD", 91},       {"RCMD", 92},        {"OPTION", 18},
    {"ROPTION", 165},    {"CAPSLOCK", 20},  {"CAPS", 20},        {"PAUSE", 19},
    {"SCROLLLOCK", 145}, {"INSERT", 45},    {"INS", 45},         {"ENTER", 13},
    {"RETURN", 13},      {"BACKSPACE", 8},  {"BACK", 8},         {"TAB", 9},
    {"ESC", 27},         {"ESCAPE", 27},    {"LEFT", 37},        {"RIGHT", 39},
    {"UP", 38},          {"DOWN", 40},      {"HOME", 36},        {"END", 35},
    {"DELETE", 46},      {"DEL", 46},       {"PAGEUP", 33},      {"PGUP", 33},
    {"PAGEDOWN", 34},    {"PGDN", 34},      {"PRINTSCREEN", 44}, {"PLUS", 187},
    {"MINUS", 189},
};

// "F" followed by a number: only the two characters after the F are read, so F123 is F12.
int32_t function_key_code(const std::string& name) {
  const std::string digits = name.substr(1, 2);
  int32_t number = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    number = number * 10 + (c - '0');
  }
  // The codes run on from F1 = 112: F5 gives 111 + 5 = 116 and F24 gives 135; F0 and F25 give 0.
  return number >= 1 && number <= 24 ? 111 + number : 0;
}

}  // namespace

int32_t KEYNAMECODE(const std::string& raw) {
  const std::string name = ascii_upper_copy(trim_view(raw));
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return key.vk;
  }
  // A lone "F" is the letter: the function-key row needs digits behind it.
  if (name.size() >= 2 && name[0] == 'F') return function_key_code(name);
  // The code of an upper-case letter or a digit is its ASCII value, so "a" gives 65.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  return 0;
}

bool ISMODIFIERKEY(int32_t vk) { return MODIFIERBIT(vk) != 0; }

uint32_t MODIFIERBIT(int32_t vk) {
  switch (vk) {
    case 16: case 160: case 161: return kModShift;
    case 17: case 162: case 163: return kModCtrl;
    case 18: case 164: case 165: return kModAlt;
    case 91: case 92: return kModWin;
    default: return 0;
  }
}

// The order of the arguments matters: wanted 17 accepts 162, but wanted 162 refuses 17.
bool SAMEKEY(int32_t wanted, int32_t actual) {
  if (wanted == actual) return true;
  switch (wanted) {
    case 17: return actual == 162 || actual == 163;
    case 16: return actual == 160 || actual == 161;
    case 18: return actual == 164 || actual == 165;
    // 91 is both the generic and the left Win key, so a trigger on LWIN accepts the right one too.
    case 91: return actual == 92;
    default: return false;
  }
}

}  // namespace zrn::voice
