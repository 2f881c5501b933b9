/*
 * Translates between virtual-key codes and X keysyms from one list of pairs. The way to keysyms
 * reads lookup tables built from that list on first use, with letters and digits added; the way
 * back compares letter and digit ranges first and then scans the list itself. The order of the
 * pairs therefore matters in both directions.
 */
#include "ext-speech/keys/key_codes.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace zrn::voice {
namespace {

struct KeyPair {
  int32_t vk;
  uint32_t keysym;
};

// In order: for each virtual key and for each keysym, the first pair that names it wins.
constexpr KeyPair kFixedPairs[] = {
    {8, XK_BackSpace},   {9, XK_Tab},        {13, XK_Return},    {27, XK_Escape},
    {32, XK_space},      {33, XK_Prior},     {34, XK_Next},      {35, XK_End},
    {36, XK_Home},       {37, XK_Left},      {39, XK_Right},     {40, XK_Down},
    {38, XK_Up},         {46, XK_Delete},    {20, XK_Caps_Lock}, {91, XK_Super_L},
    {92, XK_Super_R},    {160, XK_Shift_L},  {161, XK_Shift_R},  {162, XK_Control_L},
    {163, XK_Control_R}, {164, XK_Alt_L},    {165, XK_Alt_R},
    {112, XK_F1},  {113, XK_F2},  {114, XK_F3},  {115, XK_F4},  {116, XK_F5},  {117, XK_F6},
    {118, XK_F7},  {119, XK_F8},  {120, XK_F9},  {121, XK_F10}, {122, XK_F11}, {123, XK_F12},
    {124, XK_F13}, {125, XK_F14}, {126, XK_F15}, {127, XK_F16}, {128, XK_F17}, {129, XK_F18},
    {130, XK_F19}, {131, XK_F20}, {132, XK_F21}, {133, XK_F22}, {134, XK_F23}, {135, XK_F24},
    {16, XK_Shift_L},    {17, XK_Control_L}, {18, XK_Alt_L},     {13, XK_KP_Enter},
    // Keys this desktop has beyond the fixed set.
    {45, XK_Insert},     {44, XK_Print},     {19, XK_Pause},     {145, XK_Scroll_Lock},
    {165, XK_ISO_Level3_Shift},              {187, XK_plus},     {189, XK_minus},
};

// Indexed by virtual key, 0 meaning no keysym. The last slot of a row in also has to stay 0 as its
// end mark, which leaves room for two further keysyms per key.
struct Tables {
  std::array<uint32_t, 256> keysym_of{};
  std::array<std::array<uint32_t, 3>, 256> also{};  // further keysyms of a key, 0-terminated
};

Tables build_tables() {
  Tables t;
  for (const KeyPair& p : kFixedPairs) {
    if (t.keysym_of[p.vk] == 0) {
      t.keysym_of[p.vk] = p.keysym;
    } else if (t.keysym_of[p.vk] != p.keysym) {
      // A later pair with another keysym goes to the first free slot: 13 keeps XK_Return as its
      // main keysym and gets XK_KP_Enter here.
      for (uint32_t& slot : t.also[p.vk]) {
        if (slot == 0) {
          slot = p.keysym;
          break;
        }
      }
    }
  }
  // Letters type their lower-case keysym; digits their own.
  for (int32_t c = 'A'; c <= 'Z'; ++c) t.keysym_of[c] = XK_a + (c - 'A');
  for (int32_t c = '0'; c <= '9'; ++c) t.keysym_of[c] = XK_0 + (c - '0');
  return t;
}

const Tables& tables() {
  // Built once, on the first call; being static, it keeps the pointers that VKALTKEYSYMS returns
  // valid after the call.
  static const Tables t = build_tables();
  return t;
}

}  // namespace

uint32_t VKTOKEYSYM(int32_t vk) {
  if (vk < 0 || vk > 255) return 0;
  return tables().keysym_of[vk];
}

const uint32_t* VKALTKEYSYMS(int32_t vk) {
  static const uint32_t none[1] = {0};
  if (vk < 0 || vk > 255) return none;
  return tables().also[vk].data();
}

int32_t KEYSYMTOVK(uint32_t keysym) {
  // Both cases report the upper-case letter's code: XK_a and XK_A give 65.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int32_t>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int32_t>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int32_t>(keysym);
  for (const KeyPair& p : kFixedPairs) {
    if (p.keysym == keysym) return p.vk;
  }
  return 0;
}

}  // namespace zrn::voice
