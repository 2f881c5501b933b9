// The watcher sees keys as XInput 2 raw events on the root window (every key, whatever client
// has the focus), and swallows through passive grabs: a grabbed key freezes the keyboard until
// the watcher says what becomes of it. The raw event of the key that starts a grab comes before
// its grabbed event, so the hook decides at the raw event and the grabbed event follows. While
// the grab lasts the server sends the watcher no raw events (it already gets every key through
// the grab), so those keys are decided at their grabbed events. Swallowed keys keep the keyboard
// in sync mode, so each later key is decided in turn; a key that passes is replayed to the
// application that would have had it, which ends the grab. Nothing waits between a frozen event
// and its answer, so the keyboard never stays frozen.
#include "ext-speech/keys/keyboard_thread.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ext-speech/keys/x_display.h"
#include "ext-speech/keys/key_environment.h"
#include "ext-speech/keys/key_grabs.h"
#include "ext-speech/keys/key_hook.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/keyboard_map.h"
#include "ext-speech/keys/own_window.h"
#include "ext-speech/keys/synthetic_echo.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr int kPollMs = 50;            // how soon a changed trigger or dictation is grabbed
constexpr int kReconnectMs = 1000;     // no server, or one without XInput 2: look again
constexpr size_t kMostDecisions = 32;  // raw events whose grabbed event may still come

std::atomic<uint32_t> g_held_mods{0};

uint32_t held_mods() { return g_held_mods.load(); }

// A raw key's decision, for the grabbed event of the same key (same keycode, direction, time).
struct Decision {
  int keycode;
  bool down;
  Time time;
  bool swallow;
};

class Watcher {
 public:
  bool connect();
  void run_once();

 private:
  void read_devices();
  void note_key(int keycode, bool down);
  bool decide(int keycode, bool down, int source);
  void raw_key(const XIRawEvent& e, bool down);
  void grabbed_key(const XIDeviceEvent& e, bool down);
  void xi_event(XGenericEventCookie& cookie);
  void handle(XEvent& ev);
  void regrab() { APPLYGRABS(m_d, m_root, m_keyboards, m_grabs, WANTEDGRABS(m_map)); }

  Display* m_d = nullptr;
  Window m_root = None;
  int m_xi_opcode = 0;
  int m_xkb_event = -1;
  KeyboardMap m_map;
  std::vector<int> m_keyboards;  // master keyboards: the grabs are theirs
  std::set<int> m_test_devices;  // the server's devices for keys that programs post
  std::bitset<256> m_down;
  std::bitset<256> m_swallowed_down;
  std::deque<Decision> m_decisions;
  KeyGrabSet m_grabs;
};

bool Watcher::connect() {
  if (m_d != nullptr) return true;
  // Errors on this connection (a grab another client holds, a window gone from under the
  // pointer) are only counted, never fatal.
  Display* d = OPENXCONNECTION();
  if (d == nullptr) return false;
  int event = 0, error = 0, major = 2, minor = 2;
  if (!XQueryExtension(d, "XInputExtension", &m_xi_opcode, &event, &error) ||
      XIQueryVersion(d, &major, &minor) != Success || major != 2) {
    CLOSEXCONNECTION(d);
    return false;
  }
  m_d = d;
  m_root = DefaultRootWindow(d);
  int xkb_error = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion, xkb_opcode = 0;
  if (XkbQueryExtension(d, &xkb_opcode, &m_xkb_event, &xkb_error, &xkb_major, &xkb_minor)) {
    XkbSelectEvents(d, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
  }

  unsigned char keys[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(keys, XI_RawKeyPress);
  XISetMask(keys, XI_RawKeyRelease);
  XISetMask(keys, XI_RawButtonPress);
  unsigned char devices[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(devices, XI_HierarchyChanged);
  XIEventMask masks[2] = {{XIAllMasterDevices, sizeof keys, keys},
                          {XIAllDevices, sizeof devices, devices}};
  XISelectEvents(d, m_root, masks, 2);

  m_map = READKEYBOARDMAP(d);
  read_devices();
  char keymap[32];
  XQueryKeymap(d, keymap);
  for (int code = 0; code < 256; ++code) m_down[code] = (keymap[code / 8] >> (code % 8)) & 1;
  note_key(0, false);
  SETKEYMODIFIERS(held_mods);
  XSync(d, False);
  return true;
}

void Watcher::read_devices() {
  m_keyboards.clear();
  m_test_devices.clear();
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(m_d, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    if (info[i].use == XIMasterKeyboard) m_keyboards.push_back(info[i].deviceid);
    if (std::strstr(info[i].name, "XTEST") != nullptr) m_test_devices.insert(info[i].deviceid);
  }
  if (info != nullptr) XIFreeDeviceInfo(info);
  // Posted keys are told apart by their device: without it none would ever be taken back.
  set_echo_watched(!m_test_devices.empty());
}

// The held modifiers as of the event being handled (the server's key map may have moved on).
void Watcher::note_key(int keycode, bool down) {
  if (keycode > 0 && keycode < 256) m_down[keycode] = down;
  uint32_t mods = 0;
  for (int code = 0; code < 256; ++code) {
    if (m_down[code]) mods |= MODIFIERBIT(m_map.vk_of[code]);
  }
  g_held_mods.store(mods);
}

bool Watcher::decide(int keycode, bool down, int source) {
  note_key(keycode, down);
  THookKey key;
  key.vk = m_map.vk_of[keycode];
  key.scan = keycode;
  if (m_test_devices.count(source)) {
    key.flags = kKeyByProgram;
    if (const auto ours = TAKEPOSTEDKEY(static_cast<uint32_t>(keycode), down)) key.extra = *ours;
  }
  bool swallow = KEYHOOK(0, down ? kKeyDownMessage : kKeyUpMessage, key);
  // An application that never saw a key go down is not told it went up.
  if (down) {
    m_swallowed_down[keycode] = swallow;
  } else if (m_swallowed_down[keycode]) {
    swallow = true;
    m_swallowed_down[keycode] = false;
  }
  return swallow;
}

void Watcher::raw_key(const XIRawEvent& e, bool down) {
  const int keycode = e.detail;
  if (keycode <= 0 || keycode > 255) return;
  const bool swallow = decide(keycode, down, e.sourceid);
  if (m_decisions.size() >= kMostDecisions) m_decisions.pop_front();
  m_decisions.push_back({keycode, down, e.time, swallow});
}

// A grabbed key has frozen its keyboard: answer at once.
void Watcher::grabbed_key(const XIDeviceEvent& e, bool down) {
  const int keycode = e.detail;
  bool decided = false;
  bool swallow = false;
  for (auto it = m_decisions.begin(); it != m_decisions.end(); ++it) {
    if (it->keycode == keycode && it->down == down && it->time == e.time) {
      swallow = it->swallow;
      decided = true;
      m_decisions.erase(m_decisions.begin(), it + 1);
      break;
    }
  }
  if (!decided && keycode > 0 && keycode < 256) swallow = decide(keycode, down, e.sourceid);
  XIAllowEvents(m_d, e.deviceid, swallow ? XISyncDevice : XIReplayDevice, CurrentTime);
  XFlush(m_d);
}

void Watcher::xi_event(XGenericEventCookie& cookie) {
  if (!XGetEventData(m_d, &cookie)) return;
  switch (cookie.evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
      raw_key(*static_cast<const XIRawEvent*>(cookie.data), cookie.evtype == XI_RawKeyPress);
      break;
    case XI_KeyPress:
    case XI_KeyRelease:
      grabbed_key(*static_cast<const XIDeviceEvent*>(cookie.data), cookie.evtype == XI_KeyPress);
      break;
    case XI_RawButtonPress: {
      // Buttons 4 to 7 are the wheel, not clicks.
      const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
      if (button < 4 || button > 7) CLICKSTAMP(ISOWNWINDOW(m_d));
      break;
    }
    case XI_HierarchyChanged:
      // Grabs belong to master keyboards: take them again on the new set.
      APPLYGRABS(m_d, m_root, m_keyboards, m_grabs, {});
      read_devices();
      break;
    default:
      break;
  }
  XFreeEventData(m_d, &cookie);
}

void Watcher::handle(XEvent& ev) {
  if (ev.type == GenericEvent && ev.xcookie.extension == m_xi_opcode) {
    xi_event(ev.xcookie);
  } else if (ev.type == MappingNotify) {
    XRefreshKeyboardMapping(&ev.xmapping);
    m_map = READKEYBOARDMAP(m_d);
  } else if (m_xkb_event >= 0 && ev.type == m_xkb_event) {
    auto* xkb = reinterpret_cast<XkbEvent*>(&ev);
    if (xkb->any.xkb_type == XkbMapNotify) {
      XkbRefreshKeyboardMapping(&xkb->map);
      m_map = READKEYBOARDMAP(m_d);
    }
  }
}

void Watcher::run_once() {
  regrab();
  if (XPending(m_d) == 0) {
    pollfd p{ConnectionNumber(m_d), POLLIN, 0};
    ::poll(&p, 1, kPollMs);
  }
  while (XPending(m_d) > 0) {
    XEvent ev;
    XNextEvent(m_d, &ev);
    handle(ev);
    // A key may have started or ended dictation, which grabs or frees Escape.
    regrab();
  }
}

void keyboard_thread(void*) {
  Watcher* watcher = new Watcher;  // lives as long as the process
  for (;;) {
    if (!watcher->connect()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kReconnectMs));
      continue;
    }
    watcher->run_once();
  }
}

std::mutex& thread_lock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
uint32_t g_key_thread_id = 0;  // KEYTHREADID, under thread_lock

}  // namespace

bool ENSUREKEYBOARDTHREAD() {
  {
    std::lock_guard<std::mutex> lock(thread_lock());
    if (g_key_thread_id != 0) return true;
    uint32_t id = 0;
    if (THREADCREATE(keyboard_thread, nullptr, id) == 0) {
      SETERROR("Cannot create the keyboard thread");
      return false;
    }
    g_key_thread_id = id;
  }
  // Let the watcher connect before the script's next line.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  return true;
}

}  // namespace zrn::voice
