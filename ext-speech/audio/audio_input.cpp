// ALSA capture. alsa-lib's own diagnostics are silenced: failures reach the user as the
// no-microphone text with their error number.
#include "ext-speech/audio/audio_input.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "ext-speech/os/os_threads.h"

namespace zrn::voice {
namespace {

constexpr size_t kRingSize = 16;
constexpr int32_t kBlocksPerSecond = 20;  // 50 ms per block

void silent_alsa(const char*, int, const char*, int, const char*, ...) {}

// The handler is set for the whole process, so one call is enough however many functions ask for
// it.
void quiet_alsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(silent_alsa); });
}

// One open capture at a time (the whole process has one microphone).
struct Capture {
  snd_pcm_t* pcm = nullptr;
  uint32_t rate = 16000;
  uint32_t block_frames = 800;
  std::thread thread;
  std::atomic<bool> running{false};
};

// AUDIOLOCK and the header ring. Never destroyed: the capture thread may outlive static
// destructors at exit.
struct Ring {
  std::mutex lock;
  TAudioHeader* headers[kRingSize] = {};
  // The oldest header sits at head and count headers wait behind it, so the next free slot is
  // (head + count) % kRingSize.
  size_t head = 0;
  size_t count = 0;
};

Ring& ring() {
  static Ring* r = new Ring;
  return *r;
}

// The callback's work: the oldest waiting header takes the block, then the poll thread wakes.
// With no header waiting, the block is lost.
void deliver(const int16_t* samples, uint32_t frames) {
  Ring& r = ring();
  {
    std::lock_guard<std::mutex> lock(r.lock);
    if (r.count > 0) {
      TAudioHeader* h = r.headers[r.head];
      r.head = (r.head + 1) % kRingSize;
      --r.count;
      // A mono 16-bit frame has two bytes, so 800 frames fill 1600; a block larger than the header
      // is cut to its length.
      const uint32_t bytes = std::min(frames * 2, h->buffer_length);
      std::memcpy(h->data, samples, bytes);
      h->bytes_recorded = bytes;
      // The release pairs with the acquire load in DRAINMIC: a reader that sees the done bit also
      // sees the samples and bytes_recorded, without taking this lock.
      h->flags.fetch_or(kHeaderDone, std::memory_order_release);
    }
  }
  EVENTSIGNAL();
}

void capture_loop(Capture* c) {
  MASKFPEXCEPTIONS();
  std::vector<int16_t> block(c->block_frames);
  const auto start = std::chrono::steady_clock::now();
  uint64_t delivered = 0;
  while (c->running.load()) {
    const snd_pcm_sframes_t got = snd_pcm_readi(c->pcm, block.data(), c->block_frames);
    // An overrun, a suspended device or an interrupted call can be recovered from: the stream is
    // made ready again and reading goes on. Only a failed recovery ends the loop.
    if (got == -EPIPE || got == -ESTRPIPE || got == -EINTR) {
      if (snd_pcm_recover(c->pcm, static_cast<int>(got), 1) < 0) break;
      continue;
    }
    if (got == -EAGAIN) continue;
    if (got < 0) break;  // the device went away: no more audio, the poll thread reopens it
    if (got == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    // Blocks leave no sooner than real time would bring them.
    delivered += static_cast<uint64_t>(got);
    // The due time is counted from the start, not from the previous block, so small delays do not
    // add up: at 16000 Hz the first 800 frames are due after 50 ms, 1600 after 100 ms. A block
    // that is already late goes out at once.
    std::this_thread::sleep_until(start + std::chrono::microseconds(delivered * 1000000 / c->rate));
    // A stop may have come during the wait; the block is then dropped.
    if (!c->running.load()) break;
    deliver(block.data(), static_cast<uint32_t>(got));
  }
}

}  // namespace

std::string mic_display_name(const std::string& name) {
  std::string out = name;
  for (char& ch : out) {
    if (ch == ',' || ch == ';' || ch == '|') ch = ' ';
  }
  return out;
}

std::vector<TMicInfo> AUDIOINDEVICES() {
  MASKFPEXCEPTIONS();
  quiet_alsa();
  std::vector<TMicInfo> out;
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0 || hints == nullptr) return out;
  for (void** h = hints; *h != nullptr; ++h) {
    char* name = snd_device_name_get_hint(*h, "NAME");
    char* io = snd_device_name_get_hint(*h, "IOID");
    // No direction means both.
    if (name != nullptr && (io == nullptr || std::strcmp(io, "Input") == 0)) {
      // The raw name is kept as uid, because the cleaned one may no longer be a name ALSA can
      // open.
      out.push_back({mic_display_name(name), name});
    }
    // These strings are allocated for the caller, who must free them; freeing null is harmless.
    std::free(name);
    std::free(io);
  }
  snd_device_name_free_hint(hints);
  return out;
}

int32_t AUDIOINCOUNT() { return static_cast<int32_t>(AUDIOINDEVICES().size()); }

std::string AUDIOINNAME(int32_t index) {
  // The devices are listed anew on each call, so an index only fits the list as it is at that
  // moment.
  const std::vector<TMicInfo> devices = AUDIOINDEVICES();
  if (index < 0 || static_cast<size_t>(index) >= devices.size()) return {};
  return devices[static_cast<size_t>(index)].name;
}

int32_t MICAUTHSTATUS() { return 3; }

int32_t AUDIOINOPEN(AudioInHandle& handle, int32_t device, const TAudioFormat& format) {
  MASKFPEXCEPTIONS();
  quiet_alsa();
  handle = nullptr;
  std::string name = "default";
  // -1 asks for the default device, and an index outside the current list falls back to it as
  // well.
  if (device != -1) {
    const std::vector<TMicInfo> devices = AUDIOINDEVICES();
    if (device >= 0 && static_cast<size_t>(device) < devices.size()) {
      name = devices[static_cast<size_t>(device)].uid;
    }
  }
  auto* c = new Capture;
  c->rate = format.samples_per_second;
  // 16000 samples per second make blocks of 800 frames.
  c->block_frames = format.samples_per_second / kBlocksPerSecond;
  int err = snd_pcm_open(&c->pcm, name.c_str(), SND_PCM_STREAM_CAPTURE, 0);
  if (err >= 0) {
    // The 1 lets ALSA resample when the device lacks the rate; 500000 is the latency in
    // microseconds, half a second.
    err = snd_pcm_set_params(c->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                             format.channels, format.samples_per_second, 1, 500000);
  }
  if (err < 0) {
    if (c->pcm != nullptr) snd_pcm_close(c->pcm);
    delete c;
    // ALSA's errors are negative; callers get them positive, so -ENOENT comes out as 2.
    return -err;
  }
  {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.lock);
    // Opening empties the ring, so headers must be queued after this call, not before.
    r.head = 0;
    r.count = 0;
  }
  handle = c;
  return 0;
}

int32_t AUDIOINPREPARE(AudioInHandle, TAudioHeader*) { return 0; }
int32_t AUDIOINUNPREPARE(AudioInHandle, TAudioHeader*) { return 0; }

int32_t AUDIOINADDBUFFER(AudioInHandle, TAudioHeader* header) {
  Ring& r = ring();
  std::lock_guard<std::mutex> lock(r.lock);
  if (r.count < kRingSize) {
    // With head at 14 and three headers waiting, the new one goes to slot 17 % 16 = 1.
    r.headers[(r.head + r.count) % kRingSize] = header;
    ++r.count;
  }
  return 0;
}

int32_t AUDIOINSTART(AudioInHandle handle) {
  MASKFPEXCEPTIONS();
  auto* c = static_cast<Capture*>(handle);
  if (c == nullptr) return 1;
  if (c->running.load()) return 0;
  const int err = snd_pcm_start(c->pcm);
  // -EBADFD says the stream is not in its prepared state, as when it already runs; that does not
  // prevent the capture.
  if (err < 0 && err != -EBADFD) return -err;
  // Set before the thread exists, or the loop could find it false and end at once.
  c->running.store(true);
  try {
    c->thread = std::thread(capture_loop, c);
  } catch (...) {
    c->running.store(false);
    return 1;
  }
  return 0;
}

int32_t AUDIOINSTOP(AudioInHandle handle) {
  auto* c = static_cast<Capture*>(handle);
  if (c == nullptr) return 0;
  c->running.store(false);
  // The thread must be finished before the stream is dropped, since it may still be reading.
  // Testing joinable also covers a loop that already ended by itself after a device error.
  if (c->thread.joinable()) c->thread.join();
  snd_pcm_drop(c->pcm);
  return 0;
}

int32_t AUDIOINCLOSE(AudioInHandle handle) {
  auto* c = static_cast<Capture*>(handle);
  if (c == nullptr) return 0;
  // Stopping joins the capture thread, which uses both the stream and c, before either is
  // released.
  AUDIOINSTOP(handle);
  snd_pcm_close(c->pcm);
  delete c;
  {
    Ring& r = ring();
    std::lock_guard<std::mutex> lock(r.lock);
    r.head = 0;
    r.count = 0;
  }
  return 0;
}

}  // namespace zrn::voice
