#include "ext-speech/keys/synthetic_echo.h"

#include <chrono>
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
  std::deque<PostedKey> keys;
};

EchoQueue& queue() {
  static EchoQueue* q = new EchoQueue;
  return *q;
}

constexpr auto kNoteLifetime = std::chrono::seconds(2);
constexpr size_t kMostNotes = 4096;

}  // namespace

void NOTEPOSTEDKEY(uint32_t keycode, bool down, uint64_t extra) {
  EchoQueue& q = queue();
  std::lock_guard<std::mutex> guard(q.lock);
  if (q.keys.size() >= kMostNotes) q.keys.pop_front();
  q.keys.push_back({keycode, down, extra, Clock::now()});
}

std::optional<uint64_t> TAKEPOSTEDKEY(uint32_t keycode, bool down) {
  EchoQueue& q = queue();
  std::lock_guard<std::mutex> guard(q.lock);
  const auto oldest = Clock::now() - kNoteLifetime;
  while (!q.keys.empty() && q.keys.front().at < oldest) q.keys.pop_front();
  for (auto it = q.keys.begin(); it != q.keys.end(); ++it) {
    if (it->keycode == keycode && it->down == down) {
      const uint64_t extra = it->extra;
      q.keys.erase(it);
      return extra;
    }
  }
  return std::nullopt;
}

}  // namespace zrn::voice
