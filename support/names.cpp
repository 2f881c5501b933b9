// The packed texts are part of the language: words are found by their first occurrence, so
// prefixes and overlaps select slots exactly as these byte sequences dictate.
#include "support/names.h"

#include <string>

#include "support/ascii.h"
#include "support/numbers.h"
#include "support/platform_int.h"

namespace zrn {

// The order follows the four-letter words of kColorNames: the word at position 4k + 1 selects slot
// k. RED_ stands at 13, and 13 / 4 = 3 gives 0x0000FF. A new name needs an entry in both tables at
// the same place.
const TColArray COLARRAY = {
    static_cast<int32_t>(0x8000000F), static_cast<int32_t>(0x80000008),
    0x000000, 0x0000FF, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808080,
    0xC0C0C0, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080,
    0x008000, 0x800000, 0x800080, 0x00FF00, 0x808000, 0xFF00FF, 0xFFFF00, 0xFF0000,
    static_cast<int32_t>(0x8000000F),
};

namespace {

constexpr std::string_view kColorNames =
    "BACKFOREBLACRED_DKREDKGRBROWDKBLMAGEGRAYSILVLTGRYELLLTBLCYANWHITMAROOLIVGREENAVYPURPLIMETEAL"
    "FUCHAQUABLUESYSTEM";
// Five leading underscores put the words at multiples of six: NONE__ at 6, ARROW_ at 12, CROSS_ at
// 18. Dividing the position by six then gives the cursor number without its sign.
constexpr std::string_view kCursorNames =
    "_____NONE__ARROW_CROSS_IBEAM_SIZE__NESW__NS____NWSE__WE____UP____WAIT__DRAG__NODROPHSPLIT"
    "VSPLITMULTIDSQLW__NO____APPST_HELP__HAND__CUSTOM";
// Neighbouring words share letters where they can, as END begins on the last letter of HOME.
// Inserting or removing a character shifts the positions that kKeySlots and SHORTCUTFROMTEXT rely
// on.
constexpr std::string_view kKeyNames =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZF1F2F3F4F5F6F7F8F9F10F11F12SHIFTCTRLALTESCINSDELHOMEND"
    "OWNLEFTRIGHTABKSPACEPGUPGDNENTERCAPSCROLLNUMPRINT";

// 1-based position of the first occurrence, 0 when absent (also for an empty word).
int packed_pos(std::string_view table, std::string_view word) {
  // find() reports an empty word at offset 0, which would otherwise pass for a match at position
  // 1.
  if (word.empty()) return 0;
  std::size_t at = table.find(word);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int32_t platform_int32_or_raise(std::string_view s) {
  int32_t v = 0;
  if (!platform_int32(s, v)) throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
  return v;
}

// Packs r|g|b with red in the low byte: 10|20|30 gives 10 + 20 * 256 + 30 * 65536 = 0x1E140A. An
// empty red or green counts as 0.
int32_t color_from_parts(std::string_view text, std::size_t bar) {
  int32_t result = 0;
  std::string_view red = text.substr(0, bar);
  if (!red.empty()) result = platform_int32_or_raise(red) % 256;
  std::string_view rest = text.substr(bar + 1, 99);
  std::size_t bar2 = rest.find('|');
  // With a single bar the result is red alone, and the text after the bar is not parsed.
  if (bar2 == std::string_view::npos) return result;
  std::string_view green = rest.substr(0, bar2);
  if (!green.empty()) result += (platform_int32_or_raise(green) % 256) * 256;
  int32_t blue = 0;
  // Unlike red and green, a blue part that is not an integer raises nothing and adds nothing.
  if (platform_int32(rest.substr(bar2 + 1, 99), blue)) result += (blue % 256) * 65536;
  return result;
}

// Up to eight hexadecimal digits as a 32-bit pattern.
bool hex_int32(std::string_view s, int32_t& out) {
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = hex_digit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<unsigned>(d);
    // Checked after each digit, so v cannot outgrow 64 bits. Leading zeros do not count towards
    // the limit.
    if (v > 0xFFFFFFFFull) return false;
  }
  out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

// What a key-name position selects.
enum class KeyAction { kKey, kModifier };
// pos is the 1-based place in kKeyNames. value replaces the key for kKey and is or-ed into the
// modifiers for kModifier.
struct KeySlot {
  int pos;
  KeyAction action;
  uint16_t value;
};

constexpr KeySlot kKeySlots[] = {
    {64, KeyAction::kModifier, 0x2000},  // SHIFT
    {69, KeyAction::kModifier, 0x4000},  // CTRL
    {73, KeyAction::kModifier, 0x8000},  // ALT
    {76, KeyAction::kKey, 27},           // ESC
    {79, KeyAction::kKey, 45},           // INS
    {82, KeyAction::kKey, 46},           // DEL
    {85, KeyAction::kKey, 36},           // HOME
    {88, KeyAction::kKey, 35},           // END
    {90, KeyAction::kKey, 40},           // DOWN
    {94, KeyAction::kKey, 37},           // LEFT
    {98, KeyAction::kKey, 39},           // RIGHT
    {102, KeyAction::kKey, 9},           // TAB
    {104, KeyAction::kKey, 8},           // BKSPACE
    {106, KeyAction::kKey, 32},          // SPACE
    {111, KeyAction::kKey, 33},          // PGUP
    {113, KeyAction::kKey, 38},          // UP
    {114, KeyAction::kKey, 34},          // PGDN
    {118, KeyAction::kKey, 13},          // ENTER
    {123, KeyAction::kKey, 20},          // CAPS
    {126, KeyAction::kKey, 145},         // SCROLL
    {132, KeyAction::kKey, 144},         // NUM
    {135, KeyAction::kKey, 44},          // PRINT
};

}  // namespace

int32_t STCOLOR(std::string_view text) {
  if (text.empty()) return -1;
  if (std::size_t bar = text.find('|'); bar != std::string_view::npos) return color_from_parts(text, bar);
  // A leading "cl" in either case is skipped, so clRed and Red find the same word. Only four
  // letters are compared.
  std::size_t start = (text.size() >= 2 && (text[0] == 'C' || text[0] == 'c') && (text[1] == 'L' || text[1] == 'l')) ? 2 : 0;
  // Names are tried before hexadecimal, and a fragment counts as a name: AC is found inside BACK
  // at position 2, giving slot 0. A leading # or $ avoids this, as neither character is in the
  // table.
  int pos = packed_pos(kColorNames, ascii_upper_copy(text.substr(start, 4)));
  if (pos > 0) {
    // A word found in the last slot's tail would point past the table.
    std::size_t slot = static_cast<std::size_t>(pos / 4);
    return slot < std::size(COLARRAY) ? COLARRAY[slot] : -1;
  }
  std::string_view digits = text;
  bool dollar = false;
  if (digits[0] == '#' || digits[0] == '$') {
    dollar = digits[0] == '$';
    digits.remove_prefix(1);
  }
  int32_t v = 0;
  // FFFFFFFF is refused because its 32-bit pattern equals the -1 that means no colour.
  if (!hex_int32(digits, v) || v == -1) return -1;
  if (dollar) return v;
  uint32_t u = static_cast<uint32_t>(v);
  // Swaps the outer two of the low three bytes, turning RRGGBB into BBGGRR: #FF8000 becomes
  // 0x0080FF. The $ form has already returned with its digits in their given order.
  u = (u & 0xFF00FF00u) | ((u & 0xFFu) << 16) | ((u >> 16) & 0xFFu);
  return static_cast<int32_t>(u);
}

int32_t CURSORSTYLE(std::string_view name) {
  // Padding and cutting to six characters makes the name fit the table: HAND becomes HAND__, at
  // position 126, so the result is -21. An empty name matches the leading underscores and gives 0.
  std::string key = (std::string(name) + "____").substr(0, 6);
  int pos = packed_pos(kCursorNames, key);
  int32_t result = -(pos / 6);
  // SIZE__ sits at position 30 and would give -5; it shares -22 with CUSTOM.
  return result == -5 ? -22 : result;
}

// Splits at plus signs and gathers modifiers, while a later key replaces an earlier one. Ctrl+S
// gives 0x4000 | 0x53 = 0x4053. Unknown parts are ignored.
uint16_t SHORTCUTFROMTEXT(std::string_view text) {
  uint16_t key = 0, modifiers = 0;
  while (!text.empty()) {
    std::string_view part = text;
    // The search starts at 1, so a part is never empty and a plus sign at the front belongs to the
    // part itself.
    std::size_t plus = text.find('+', 1);
    if (plus != std::string_view::npos) {
      part = text.substr(0, plus);
      text.remove_prefix(plus + 1);
    } else {
      text = {};
    }
    std::string upper = ascii_upper_copy(part);
    int pos = packed_pos(kKeyNames, upper);
    if (pos >= 1 && pos <= 36) {
      // Positions 1 to 36 are the digits and letters, whose key code is their own character code.
      key = static_cast<uint8_t>(upper[0]);
    } else if (pos >= 37 && pos <= 53 && pos % 2 == 1) {
      // F1 to F9 are two characters wide from position 37, so F5 at 45 gives 4 + 112 = 116. Even
      // positions fall inside a word and are not accepted.
      key = static_cast<uint16_t>((pos - 37) / 2 + 112);
    } else if (pos == 55 || pos == 58 || pos == 61) {
      // F10 to F12 are three characters wide: 55, 58 and 61 give 121, 122 and 123.
      key = static_cast<uint16_t>((pos - 55) / 3 + 121);
    } else {
      for (const KeySlot& slot : kKeySlots) {
        if (slot.pos != pos) continue;
        if (slot.action == KeyAction::kModifier) {
          modifiers |= slot.value;
        } else {
          key = slot.value;
        }
        break;
      }
    }
  }
  return static_cast<uint16_t>(key | modifiers);
}

}  // namespace zrn
