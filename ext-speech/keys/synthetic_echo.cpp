/*
 * Keeps the notes of posted keys in one queue under a mutex: the poster appends, the watcher
 * removes matches, and a waiter sleeps until the queue is empty. Notes are appended in time order,
 * so expiry only has to look at the front.
 */
#include "ext-speech/keys/synthetic_echo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace zrn::voice {
namespace {

using Clock = std::chrono::steady_clock;

struct PostedKey {
  uint32_t keycode;
  bool down;
  uint64_t extra;
  Clock::time_point at;
};

struct EchoQueue {
  std::mutex lock;
  std::condition_variable taken;
  std::deque<PostedKey> keys;
  Clock::time_point last_taken{};
};

std::atomic<bool> g_watched{false};

EchoQueue& queue() {
  // Never deleted, so a thread still running at process exit does not find it destroyed.
  static EchoQueue* q = new EchoQueue;
  return *q;
}

constexpr auto kNoteLifetime = std::chrono::seconds(2);
constexpr size_t kMostNotes = 4096;

void drop_expired(EchoQueue& q) {
  const auto oldest = Clock::now() - kNoteLifetime;
  while (!q.keys.empty() && q.keys.front().at < oldest) q.keys.pop_front();
}

}  // namespace

void NOTEPOSTEDKEY(uint32_t keycode, bool down, uint64_t extra) {
  EchoQueue& q = queue();
  std::lock_guard<std::mutex> guard(q.lock);
  // When full, the oldest note gives way, and its key can no longer be matched to it.
  if (q.keys.size() >= kMostNotes) q.keys.pop_front();
  q.keys.push_back({keycode, down, extra, Clock::now()});
}

std::optional<uint64_t> TAKEPOSTEDKEY(uint32_t keycode, bool down) {
  EchoQueue& q = queue();
  std::lock_guard<std::mutex> guard(q.lock);
  drop_expired(q);
  for (auto it = q.keys.begin(); it != q.keys.end(); ++it) {
    if (it->keycode == keycode && it->down == down) {
      const uint64_t extra = it->extra;
      q.keys.erase(it);
      q.last_taken = Clock::now();
      if (q.keys.empty()) q.taken.notify_all();
      return extra;
    }
  }
  return std::nullopt;
}

void set_echo_watched(bool watched) { g_watched.store(watched); }

std::optional<Clock::time_point> wait_posted_keys_taken(std::chrono::milliseconds most) {
  if (!g_watched.load()) return std::nullopt;
  EchoQueue& q = queue();
  std::unique_lock<std::mutex> guard(q.lock);
  const auto until = Clock::now() + most;
  // Notes the server never delivered expire; the wait stops at their expiry too.
  while (true) {
    drop_expired(q);
    // Expired notes do not move last_taken, so this time may lie before the call.
    if (q.keys.empty()) return q.last_taken;
    const auto expiry = q.keys.front().at + kNoteLifetime;
    if (Clock::now() >= until) return Clock::now();
    // A note 1.8 s old under a 500 ms limit ends this sleep after about 200 ms; the loop then
    // checks again.
    q.taken.wait_until(guard, std::min(until, expiry));
  }
}

}  // namespace zrn::voice
