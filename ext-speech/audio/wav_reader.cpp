// The chunk walk works in 64 bits and stops at the first chunk that runs past the end, so a
// crafted size can neither wrap the position nor keep the walk going.
#include "ext-speech/audio/wav_reader.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "ext-speech/os/os_files.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr uint64_t kHeaderBytes = 44;
constexpr uint64_t kLargestFile = 0x80000000ull;  // 2 GiB: refused
constexpr int64_t kOutputRate = 16000;

// Little-endian, put together byte by byte, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 gives 44100. The caller must have checked that pos + 4 lies within b.
uint32_t u32_at(const std::string& b, uint64_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + pos);
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t u16_at(const std::string& b, uint64_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + pos);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Zeros mean that no usable format block has been read; DECODEWAV then refuses the data block, so
// the format has to come before the data.
struct Format {
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bits = 0;
};

// Channel mean of each whole frame, then the output rate.
std::vector<float> convert(const std::string& b, uint64_t body, uint64_t length, const Format& f) {
  // A partial frame at the end is dropped: 10 bytes of stereo make 2 frames. The division needs at
  // least one channel, which DECODEWAV checks first.
  const uint64_t frames = length / (2ull * f.channels);
  std::vector<float> x(frames);
  for (uint64_t i = 0; i < frames; ++i) {
    int64_t sum = 0;
    for (uint32_t c = 0; c < f.channels; ++c) {
      sum += static_cast<int16_t>(u16_at(b, body + (i * f.channels + c) * 2));
    }
    x[i] = static_cast<float>(static_cast<double>(sum) / f.channels * (1.0 / 32768.0));
  }
  if (f.rate == kOutputRate) return x;
  const uint64_t m = frames * kOutputRate / f.rate;
  // Input frames per output sample: at 8000 Hz it is 0.5, so output 1 lies halfway between x[0]
  // and x[1].
  const double step = static_cast<double>(f.rate) / kOutputRate;
  std::vector<float> out(m);
  for (uint64_t j = 0; j < m; ++j) {
    const double t = static_cast<double>(j) * step;
    const uint64_t u = static_cast<uint64_t>(t);
    if (u + 1 < frames) {
      out[j] = static_cast<float>(x[u] + (t - static_cast<double>(u)) * (x[u + 1] - x[u]));
    } else if (u + 1 == frames) {
      // No right-hand neighbour to blend with: 4 frames at 8000 Hz make 8 outputs, and the last,
      // at 3.5, repeats x[3].
      out[j] = x[u];
    } else {
      out[j] = 0.0f;
    }
  }
  return out;
}

}  // namespace

bool DECODEWAV(const std::string& b, const std::string& path, std::vector<float>& out,
               std::string& error) {
  const uint64_t size = b.size();
  if (size < kHeaderBytes || size >= kLargestFile || b[0] != 'R' || b[8] != 'W') {
    error = "Not a WAV file: " + path;
    return false;
  }
  Format f;
  for (uint64_t pos = 12; pos + 8 <= size;) {
    const uint64_t chunk = u32_at(b, pos + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      // A format block too short for its fields leaves the format unknown.
      if (chunk >= 16 && body + 16 <= size) {
        if (u16_at(b, body) != 1) {
          error = "WAV: only PCM is read";
          return false;
        }
        f.channels = u16_at(b, body + 2);
        f.rate = u32_at(b, body + 4);
        f.bits = u16_at(b, body + 14);
      } else {
        f = Format{};
      }
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // The lowest rate of 1000 Hz limits the growth in convert to 16 outputs per frame.
      if (f.channels < 1 || f.bits != 16 || f.rate < 1000) {
        error = "WAV: only 16-bit PCM is read";
        return false;
      }
      // A declared length beyond the end of the file is cut to the bytes present, so a recording
      // whose size field is too large still loads.
      const uint64_t length = chunk < size - body ? chunk : size - body;
      out = convert(b, body, length, f);
      return true;
    }
    // Chunks start at even offsets: a 5-byte body is followed by one pad byte that its size leaves
    // out.
    const uint64_t next = body + chunk + (chunk & 1);
    if (next > size) break;
    pos = next;
  }
  error = "WAV: no sound in " + path;
  return false;
}

bool LOADWAV(const std::string& path, std::vector<float>& out, std::string& error) {
  const int fd = OSFILEOPEN(path, kAccessRead, kOpenExisting);
  if (fd < 0) {
    error = "File not found: " + path;
    return false;
  }
  const uint64_t size = OSFILESIZE64(fd);
  std::string bytes;
  // A file at or over the limit is not read at all; below it the size fits the 32-bit count of the
  // read.
  if (size < kLargestFile) {
    bytes.resize(static_cast<size_t>(size));
    uint32_t got = 0;
    OSFILEREAD(fd, bytes.data(), static_cast<uint32_t>(size), got);
    bytes.resize(got);
  }
  OSFILECLOSE(fd);
  std::vector<float> samples;
  if (size >= kLargestFile) {
    error = "Not a WAV file: " + path;
    return false;
  }
  if (!DECODEWAV(bytes, path, samples, error)) return false;
  out = std::move(samples);
  return true;
}

bool READWAV(const std::string& path) {
  std::vector<float> samples;
  std::string error;
  if (!LOADWAV(path, samples, error)) {
    SETERROR(error);
    return false;
  }
  // Taken only for the move, after the slow reading and decoding are done.
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VS().FLOATBUF = std::move(samples);
  return true;
}

}  // namespace zrn::voice
