// The key poster: XTest key events on a connection of its own. Named keys press the keycode of
// their keysym. Characters need no key of the layout: each is lent a spare keycode (one with no
// keysyms) for the batch, remapped to the character's keysym, and the map is put back after
// the batch.
//
// Receiving applications read the map again when they handle the mapping notice, which may be
// some time after it was sent, and then use it for the keys that follow. So every character of a
// batch gets its own keycode, all lent before the first key, and a lent keycode changes again
// (put back, or lent to another character) only once applications have had a settling pause
// since it was lent to read the map, counted from when the keys typed with it left the server.
#include "ext-speech/keys/key_sender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ext-speech/keys/x_display.h"
#include "ext-speech/keys/key_codes.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/synthetic_echo.h"

namespace zrn::voice {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kEventPause = std::chrono::microseconds(400);
// Time given to applications to read the map after a keycode was lent, before it changes again:
// an application busy for a frame or two still reads the map while the keycode is lent.
constexpr auto kSettlePause = std::chrono::milliseconds(50);
// How long the keys of a batch may stay held back by the server before the map is put back all
// the same.
constexpr auto kMostDeliveryWait = std::chrono::milliseconds(1500);
constexpr uint32_t kReplacementCharacter = 0xFFFD;

struct Poster {
  std::mutex lock;
  Display* display = nullptr;
};

// Never destroyed: typing may run while the process exits.
Poster& poster() {
  static Poster* p = new Poster;
  return *p;
}

// The poster's connection, opened on first use; nullptr (and tried again next time) when there
// is no X server or it has no XTEST.
Display* connection(Poster& p) {
  if (p.display != nullptr) return p.display;
  Display* d = OPENXCONNECTION();
  if (d == nullptr) return nullptr;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    CLOSEXCONNECTION(d);
    return nullptr;
  }
  p.display = d;
  return d;
}

// Mapping notices pile up in the connection's queue; they also tell Xlib to reload its copy of
// the keyboard map, which is done only while no keycode is lent.
void drain_events(Display* d) {
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MappingNotify) XRefreshKeyboardMapping(&e.xmapping);
  }
}

struct ControlKeysym {
  uint32_t unit;
  uint32_t keysym;
};

// Control characters type the key that produces them.
constexpr ControlKeysym kControlKeysyms[] = {
    {8, XK_BackSpace}, {9, XK_Tab},     {10, XK_Linefeed}, {11, XK_Clear},
    {13, XK_Return},   {27, XK_Escape}, {127, XK_Delete},
};

uint32_t character_keysym(uint32_t code_point) {
  for (const ControlKeysym& c : kControlKeysyms) {
    if (c.unit == code_point) return c.keysym;
  }
  // Latin-1 keysyms are the code points themselves; every other character has its Unicode keysym.
  const bool latin1 = (code_point >= 0x20 && code_point <= 0x7E) ||
                      (code_point >= 0xA0 && code_point <= 0xFF);
  return latin1 ? code_point : 0x1000000 + code_point;
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool is_character(const TKeyInput* records, int32_t count, int32_t i) {
  return i >= 0 && i < count && (records[i].flags & kKeyChar) != 0;
}

// The code point a character record types, 0 when it types nothing (the low half of a pair,
// which went out with its high half). A pair is the high half's down record and the low half's
// down record two places on; a half without its partner types U+FFFD.
uint32_t record_code_point(const TKeyInput* records, int32_t count, int32_t i) {
  const char16_t unit = records[i].ch;
  if (is_high_surrogate(unit)) {
    if (is_character(records, count, i + 2) && is_low_surrogate(records[i + 2].ch)) {
      return 0x10000 + ((unit - 0xD800u) << 10) + (records[i + 2].ch - 0xDC00u);
    }
    return kReplacementCharacter;
  }
  if (is_low_surrogate(unit)) {
    const bool paired = is_character(records, count, i - 2) && is_high_surrogate(records[i - 2].ch);
    return paired ? 0 : kReplacementCharacter;
  }
  return unit;
}

// The spare keycodes of the server's map: no keysym and no modifier role.
std::vector<KeyCode> spare_keycodes(Display* d) {
  int min_code = 0, max_code = 0;
  XDisplayKeycodes(d, &min_code, &max_code);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min_code), max_code - min_code + 1,
                                    &per_code);
  std::vector<bool> modifier(256, false);
  if (XModifierKeymap* mods = XGetModifierMapping(d)) {
    for (int i = 0; i < 8 * mods->max_keypermod; ++i) modifier[mods->modifiermap[i]] = true;
    XFreeModifiermap(mods);
  }
  std::vector<KeyCode> spare;
  if (map == nullptr) return spare;
  // From the top: the highest keycodes are the least likely to be keys of a real keyboard.
  for (int code = max_code; code >= min_code; --code) {
    bool empty = !modifier[code];
    for (int k = 0; empty && k < per_code; ++k) {
      empty = map[(code - min_code) * per_code + k] == NoSymbol;
    }
    if (empty) spare.push_back(static_cast<KeyCode>(code));
  }
  XFree(map);
  return spare;
}

// The keycodes lent to characters during one batch.
class LentKeys {
 public:
  explicit LentKeys(Display* d) : m_display(d) {}

  // Lends keycodes to the characters ahead while free ones remain, so that applications see the
  // batch's characters in one change of the map.
  void lend_ahead(uint32_t keysym) {
    load_slots();
    if (find(keysym) != nullptr) return;
    for (Slot& s : m_slots) {
      if (s.keysym == 0) {
        bind(s, keysym);
        return;
      }
    }
  }

  // The keycode that types `keysym` now, 0 when the map has no spare keycode at all.
  KeyCode key_for(uint32_t keysym) {
    load_slots();
    Slot* slot = find(keysym);
    if (slot == nullptr && !m_slots.empty()) {
      slot = take_slot();
      // More characters than spare keycodes: one that typed a key already changes meaning.
      if (slot->keysym != 0 && slot->last_use != 0) settle_after(slot->bound_at);
      bind(*slot, keysym);
    }
    if (slot == nullptr) return 0;
    slot->last_use = ++m_uses;
    sync();
    return slot->code;
  }

  // Puts the lent keycodes back to no keysym, after the settling pause.
  void restore() {
    bool lent = false;
    Clock::time_point last_lent{};
    for (const Slot& s : m_slots) {
      if (s.keysym == 0) continue;
      lent = true;
      last_lent = std::max(last_lent, s.bound_at);
    }
    if (!lent) return;
    settle_after(last_lent);
    for (Slot& s : m_slots) {
      if (s.keysym == 0) continue;
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(m_display, s.code, 2, none, 1);
      s.keysym = 0;
    }
    XSync(m_display, False);
  }

 private:
  struct Slot {
    KeyCode code;
    uint32_t keysym;
    uint64_t last_use;  // 0: no key typed with it yet
    Clock::time_point bound_at;
  };

  // The spare keycodes, looked up once a batch holds a character.
  void load_slots() {
    if (m_loaded) return;
    m_loaded = true;
    for (KeyCode code : spare_keycodes(m_display)) m_slots.push_back({code, 0, 0, {}});
  }

  Slot* find(uint32_t keysym) {
    for (Slot& s : m_slots) {
      if (s.keysym == keysym) return &s;
    }
    return nullptr;
  }

  // A free keycode, else the one whose last key lies furthest back (those lent ahead and not yet
  // used are kept for their characters), else any.
  Slot* take_slot() {
    Slot* victim = nullptr;
    for (Slot& s : m_slots) {
      if (s.keysym == 0) return &s;
      if (s.last_use != 0 && (victim == nullptr || s.last_use < victim->last_use)) victim = &s;
    }
    return victim != nullptr ? victim : &m_slots.front();
  }

  void bind(Slot& s, uint32_t keysym) {
    // Both levels, so that a Shift held by the user does not change the character.
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(m_display, s.code, 2, both, 1);
    s.keysym = keysym;
    s.last_use = 0;
    s.bound_at = Clock::now();
    m_changed = true;
  }

  // The server applies the new map before it sees the next key.
  void sync() {
    if (!m_changed) return;
    XSync(m_display, False);
    m_changed = false;
  }

  // The pause runs from when the keys typed so far left the server, not from when they were
  // posted: the server holds keys back while the keyboard is frozen (the trigger's grab, until the
  // watcher answers), and a map put back before they arrive changes what they type.
  void settle_after(Clock::time_point lent_at) {
    XSync(m_display, False);
    const auto taken = wait_posted_keys_taken(kMostDeliveryWait);
    std::this_thread::sleep_until(std::max(lent_at, taken.value_or(lent_at)) + kSettlePause);
  }

  Display* m_display;
  std::vector<Slot> m_slots;
  uint64_t m_uses = 0;
  bool m_loaded = false;
  bool m_changed = false;
};

void post_key(Display* d, KeyCode code, bool down, uint64_t extra) {
  NOTEPOSTEDKEY(code, down, extra);
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XFlush(d);
  std::this_thread::sleep_for(kEventPause);
}

// The key's own keysym first, then those that stand for it on other layouts (AltGr for Alt_R).
KeyCode named_keycode(Display* d, int32_t vk) {
  const uint32_t keysym = VKTOKEYSYM(vk);
  if (keysym == 0) return 0;
  KeyCode code = XKeysymToKeycode(d, keysym);
  for (const uint32_t* other = VKALTKEYSYMS(vk); code == 0 && *other != 0; ++other) {
    code = XKeysymToKeycode(d, *other);
  }
  return code;
}

int32_t post_records(int32_t count, const TKeyInput* records, bool release_held) {
  if (count <= 0 || records == nullptr) return 0;
  Poster& p = poster();
  std::lock_guard<std::mutex> guard(p.lock);
  Display* d = connection(p);
  if (d == nullptr) return 0;
  drain_events(d);
  // Loads Xlib's copy of the map now, while no keycode is lent, so named keys never find one.
  XKeysymToKeycode(d, XK_space);

  LentKeys lent(d);
  for (int32_t i = 0; i < count; ++i) {
    if ((records[i].flags & kKeyChar) == 0 || (records[i].flags & kKeyUp) != 0) continue;
    const uint32_t code_point = record_code_point(records, count, i);
    if (code_point != 0) lent.lend_ahead(character_keysym(code_point));
  }

  std::set<KeyCode> pressed_modifiers;
  int32_t untyped = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TKeyInput& r = records[i];
    const bool down = (r.flags & kKeyUp) == 0;
    if ((r.flags & kKeyChar) != 0) {
      if (!down) continue;  // the down record types the whole character
      const uint32_t code_point = record_code_point(records, count, i);
      if (code_point == 0) continue;
      const KeyCode code = lent.key_for(character_keysym(code_point));
      if (code == 0) {
        ++untyped;
        continue;
      }
      post_key(d, code, true, r.extra);
      post_key(d, code, false, r.extra);
      continue;
    }
    const KeyCode code = named_keycode(d, r.vk);
    if (code == 0) continue;
    if (ISMODIFIERKEY(r.vk)) {
      if (down) {
        pressed_modifiers.insert(code);
      } else if (pressed_modifiers.erase(code) == 0 && !release_held) {
        continue;  // never pressed by this batch: the user's own key stays as it is
      }
    }
    post_key(d, code, down, r.extra);
  }
  lent.restore();
  XSync(d, False);
  drain_events(d);
  return count - untyped;
}

}  // namespace

int32_t SENDKEYS(int32_t count, const TKeyInput* records) {
  return post_records(count, records, false);
}

int32_t SENDKEYRELEASES(int32_t count, const TKeyInput* records) {
  return post_records(count, records, true);
}

}  // namespace zrn::voice
