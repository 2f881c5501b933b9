// The run's event queue and the cross-thread path into it. The pending list, its flag and the
// wake-up live for the whole process and are never destroyed, so a worker thread that posts
// while the process exits never touches a destroyed lock. Posting holds the lock for one append
// only; parsing happens on the main thread after the lock is left.
#include "engine/events/event_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/dialog_services.h"
#include "engine/params/scanner.h"

namespace zrn {

std::deque<TEventInfo> EVENTBUF;
int32_t EVENT_WP = 0, EVENT_LP = 0;
int32_t EVENTSTAKEN = 0;
int32_t EVENTSSEEN = -1;

namespace {

constexpr size_t kReservedTexts = 21;

struct CrossThreadQueue {
  std::mutex lock;  // EXTEVENTLOCK: guards texts and signalled
  std::condition_variable wake;
  std::vector<std::string> texts;  // EXTEVENTQUEUE, oldest first
  bool signalled = false;          // the auto-reset wake-up (consumed by one wait)
  std::atomic<bool> pending{false};  // EXTEVENTPENDING; written under the lock only
};

CrossThreadQueue& cross_thread() {
  static CrossThreadQueue* q = new CrossThreadQueue;  // never freed: threads may post at exit
  return *q;
}

// Taken at static initialisation (the main thread) and again at every run start.
std::atomic<std::thread::id> g_main_thread{std::this_thread::get_id()};
bool g_queue_open = false;

bool on_main_thread() { return std::this_thread::get_id() == g_main_thread.load(); }

int64_t handle_of(std::string_view item) {
  try {
    return TEXTTOINT64(item);
  } catch (const ConversionError&) {
    return 0;
  }
}

// Next "|"-separated item from `rest` (nothing trimmed); `rest` keeps what follows the "|".
std::string_view next_item(std::string_view& rest) {
  const size_t bar = rest.find('|');
  const std::string_view item = rest.substr(0, bar);
  rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  return item;
}

}  // namespace

void ADDEVENT(const std::string& name, int32_t dialog, int32_t wparam, int32_t lparam) {
  if (!g_queue_open) return;
  EVENTBUF.push_back({name, dialog, wparam, lparam});
}

bool TAKEEVENT(std::string& name, int32_t& dialog) {
  if (EVENTBUF.empty()) return false;
  TEventInfo& e = EVENTBUF.front();
  EVENT_WP = e.wparam;
  EVENT_LP = e.lparam;
  name = std::move(e.name);
  dialog = e.dialog;
  EVENTBUF.pop_front();
  // Counts on for the life of the process: wrap instead of overflowing.
  EVENTSTAKEN = static_cast<int32_t>(static_cast<uint32_t>(EVENTSTAKEN) + 1u);
  return true;
}

void CLEAREVENTS() { EVENTBUF.clear(); }

void OPENEVENTQUEUE() {
  g_main_thread.store(std::this_thread::get_id());
  EVENTBUF.clear();
  CrossThreadQueue& q = cross_thread();
  {
    std::lock_guard<std::mutex> guard(q.lock);
    q.texts.clear();
    q.texts.reserve(kReservedTexts);
    q.pending.store(false);
    q.signalled = false;  // a wake-up left by an earlier run's post would cut a sleep short
  }
  g_queue_open = true;
}

void CLOSEEVENTQUEUE() {
  g_queue_open = false;
  std::deque<TEventInfo>().swap(EVENTBUF);
}

bool event_queue_open() { return g_queue_open; }

void queue_posted_text(std::string_view text) {
  std::string_view rest = text;
  const std::string name(next_item(rest));
  int64_t handle = 0;
  if (text.find('|') != std::string_view::npos) {
    handle = handle_of(next_item(rest));
    if (!rest.empty()) {
      MOUSEBUTTON.assign(next_item(rest));
      MOUSEX = TEXTTOINTDEF(next_item(rest), 0);
      MOUSEY = TEXTTOINTDEF(next_item(rest), 0);
    }
  }
  int32_t dialog = 0;
  if (handle != 0) {
    for (size_t i = 0; i < DIALOG.size(); ++i) {
      if (DIALOG[i] && DIALOG[i]->window_handle() == static_cast<uint64_t>(handle)) {
        dialog = static_cast<int32_t>(i);
        break;
      }
    }
  }
  ADDEVENT(name, dialog, 0, 0);
}

extern "C" void POSTEXTEVENT(const char* text) {
  const char* t = text ? text : "";
  if (!on_main_thread()) {
    CrossThreadQueue& q = cross_thread();
    std::string copy(t);
    {
      std::lock_guard<std::mutex> guard(q.lock);
      q.texts.push_back(std::move(copy));
      q.pending.store(true);
      q.signalled = true;
    }
    q.wake.notify_one();
    return;
  }
  queue_posted_text(t);
}

void DRAINEXTEVENTS() {
  CrossThreadQueue& q = cross_thread();
  if (!q.pending.load(std::memory_order_relaxed)) return;  // a missed post is found next time
  static std::vector<std::string> taken;  // main thread only; keeps its capacity
  {
    std::lock_guard<std::mutex> guard(q.lock);
    taken.swap(q.texts);
    q.pending.store(false);
  }
  for (const std::string& t : taken) queue_posted_text(t);
  taken.clear();
}

void WAITSIGNAL(int32_t ms) {
  if (ms <= 0) {
    std::this_thread::yield();
    return;
  }
  CrossThreadQueue& q = cross_thread();
  std::unique_lock<std::mutex> guard(q.lock);
  q.wake.wait_for(guard, std::chrono::milliseconds(ms), [&q] { return q.signalled; });
  q.signalled = false;
}

}  // namespace zrn
