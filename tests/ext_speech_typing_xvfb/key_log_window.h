// A window of the test's own that takes the keyboard focus and logs every key it receives: the
// keysym the server's map gives the keycode at that moment, and the modifier state. A thread
// reads the events as they come, so keysyms of keycodes lent for one batch are read while lent.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zrn::test {

struct ReceivedKey {
  bool press;
  unsigned keycode;
  unsigned long keysym;
  unsigned state;
};

class KeyLogWindow {
 public:
  KeyLogWindow() {
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 320, 120, 0,
                                   0, 0);
    XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(m_display, m_window);
    XEvent e;
    do {
      XWindowEvent(m_display, m_window, StructureNotifyMask, &e);
    } while (e.type != MapNotify);
    // No window manager: the test gives its window the focus itself.
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    m_reader = std::thread([this] { read_events(); });
  }

  ~KeyLogWindow() {
    if (m_display == nullptr) return;
    m_stop = true;
    m_reader.join();
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }

  bool ok() const { return m_display != nullptr; }

  // The keys received so far, once none has come for `quiet`.
  std::vector<ReceivedKey> keys(std::chrono::milliseconds quiet = std::chrono::milliseconds(300)) {
    size_t seen = static_cast<size_t>(-1);
    for (int round = 0; round < 100; ++round) {
      {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_keys.size() == seen) return m_keys;
        seen = m_keys.size();
      }
      std::this_thread::sleep_for(quiet);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    return m_keys;
  }

  void clear() {
    keys();
    std::lock_guard<std::mutex> lock(m_lock);
    m_keys.clear();
  }

 private:
  void read_events() {
    pollfd p{ConnectionNumber(m_display), POLLIN, 0};
    while (!m_stop) {
      while (XPending(m_display) > 0) {
        XEvent e;
        XNextEvent(m_display, &e);
        if (e.type == MappingNotify) XRefreshKeyboardMapping(&e.xmapping);
        if (e.type != KeyPress && e.type != KeyRelease) continue;
        const ReceivedKey k{e.type == KeyPress, e.xkey.keycode, XLookupKeysym(&e.xkey, 0),
                            e.xkey.state};
        std::lock_guard<std::mutex> lock(m_lock);
        m_keys.push_back(k);
      }
      ::poll(&p, 1, 5);
    }
  }

  Display* m_display = nullptr;
  Window m_window = 0;
  std::thread m_reader;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<ReceivedKey> m_keys;
};

// What a one-line editor makes of the keys: characters insert at the cursor, arrows move it,
// Delete and Backspace remove a character, Return inserts a line feed.
inline std::u32string edited_text(const std::vector<ReceivedKey>& keys) {
  std::u32string text;
  size_t cursor = 0;
  for (const ReceivedKey& k : keys) {
    if (!k.press) continue;
    const unsigned long s = k.keysym;
    if (s == XK_Left) {
      if (cursor > 0) --cursor;
    } else if (s == XK_Right) {
      if (cursor < text.size()) ++cursor;
    } else if (s == XK_Delete) {
      if (cursor < text.size()) text.erase(cursor, 1);
    } else if (s == XK_BackSpace) {
      if (cursor > 0) text.erase(--cursor, 1);
    } else if (s == XK_Return) {
      text.insert(cursor++, 1, U'\n');
    } else if ((s >= 0x20 && s <= 0x7E) || (s >= 0xA0 && s <= 0xFF)) {
      text.insert(cursor++, 1, static_cast<char32_t>(s));
    } else if (s >= 0x1000000 && s <= 0x110FFFF) {
      text.insert(cursor++, 1, static_cast<char32_t>(s - 0x1000000));
    }
  }
  return text;
}

// The keysyms of every keycode of the server's map, as a fresh connection reads them.
inline std::vector<KeySym> keyboard_map() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return {};
  int min_code = 0, max_code = 0, per_code = 0;
  XDisplayKeycodes(d, &min_code, &max_code);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min_code), max_code - min_code + 1,
                                    &per_code);
  std::vector<KeySym> out(map, map + (max_code - min_code + 1) * per_code);
  XFree(map);
  XCloseDisplay(d);
  return out;
}

}  // namespace zrn::test
