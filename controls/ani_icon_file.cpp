#include "controls/ani_icon_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zrn {
namespace {

// Little-endian reads from the held bytes; every read is checked against what is left.
class ChunkReader {
 public:
  explicit ChunkReader(const std::string& data) : m_data(data) {}
  int64_t position() const { return m_pos; }
  bool read(void* into, int64_t count) {
    if (count < 0 || count > remaining()) return false;
    if (count > 0) std::memcpy(into, m_data.data() + m_pos, static_cast<size_t>(count));
    m_pos += count;
    return true;
  }
  bool skip(int64_t count) {
    if (count < 0 || count > remaining()) return false;
    m_pos += count;
    return true;
  }
  bool u32(uint32_t& v) {
    unsigned char b[4];
    if (!read(b, 4)) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  // A chunk tag: its identifier (the characters above the blank) and its size, kept 64-bit so
  // no arithmetic on it can wrap.
  bool tag(std::string& id, int64_t& size) {
    char c[4];
    uint32_t s;
    if (!read(c, 4) || !u32(s)) return false;
    id.clear();
    for (char ch : c)
      if (static_cast<unsigned char>(ch) > 32) id.push_back(ch);
    size = s;
    return true;
  }
  // A chunk body of `count` bytes for a buffer of `capacity`: what fits is copied, the rest
  // skipped; the whole body must be there.
  bool into(void* buffer, size_t capacity, int64_t count) {
    if (count < 0 || count > remaining()) return false;
    const int64_t kept = std::min<int64_t>(count, static_cast<int64_t>(capacity));
    return read(buffer, kept) && skip(count - kept);
  }
  // The pad byte after a body of odd size. Some writers leave it out; a tag never starts with
  // a NUL, so only a NUL is taken for one.
  void pad_after(int64_t size) {
    if ((size & 1) != 0 && remaining() > 0 && m_data[static_cast<size_t>(m_pos)] == '\0') ++m_pos;
  }

 private:
  int64_t remaining() const { return static_cast<int64_t>(m_data.size()) - m_pos; }
  const std::string& m_data;
  int64_t m_pos = 0;
};

bool has(const std::string& id, const char* word) { return id.find(word) != std::string::npos; }

struct FrameSpan {
  int64_t start = 0, size = 0;
};

}  // namespace

struct TAniIconFile::Decoded {
  TAniHeader header;
  std::array<int32_t, kTableEntries> rates{};
  std::array<int32_t, kTableEntries> sequence{};
  std::vector<FrameSpan> frames;
  bool has_frames = false;  // a LIST of frames was there: frame and clock start again
};

bool TAniIconFile::decode(const std::string& data, Decoded& out) {
  ChunkReader r(data);
  std::string id;
  int64_t size = 0;
  if (!r.skip(12) || !r.tag(id, size)) return false;  // RIFF, file size, form type: not tested
  if (!has(id, "anih")) {
    if (!r.skip(4) || !r.tag(id, size)) return false;  // the list type, not tested
    if (!has(id, "anih")) {
      // Two information texts, not used; the tag after the second is taken as the header's.
      for (int i = 0; i < 2; ++i)
        if (!r.skip(size + (size & 1)) || !r.tag(id, size)) return false;
    }
  }
  int32_t fields[9];
  for (int32_t& f : fields)
    if (!r.i32(f)) return false;
  std::memcpy(&out.header, fields, sizeof fields);
  for (int i = 0; i <= 80; ++i) out.rates[static_cast<size_t>(i)] = out.header.default_rate;
  if (!r.tag(id, size)) return false;
  if (has(id, "rate")) {
    if (!r.into(out.rates.data(), sizeof out.rates, size) || !r.tag(id, size)) return false;
  }
  if (has(id, "seq")) {
    if (!r.into(out.sequence.data(), sizeof out.sequence, size) || !r.tag(id, size)) return false;
  }
  if (!has(id, "LIST")) return true;
  if (!r.skip(4)) return false;
  out.has_frames = true;
  const int32_t count = std::min(out.header.frame_count, kFrames);
  for (int32_t i = 0; i < count; ++i) {
    int64_t s = 0;
    if (!r.tag(id, s)) return false;
    if (s < kSmallestFrameChunk) break;
    if (s > kMaxFrameChunk) return false;
    // The frame is an icon file: its directory, the first entry, then the images, which
    // must start inside the frame.
    const int64_t start = r.position();
    unsigned char dir[6], entry[16];
    if (!r.read(dir, 6) || !r.read(entry, 16)) return false;
    const int64_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16) |
                           (static_cast<int64_t>(entry[15]) << 24);
    if (offset > s || !r.skip(s - 22)) return false;
    r.pad_after(s);
    out.frames.push_back({start, s});
  }
  return true;
}

bool TAniIconFile::LOADFROMBYTES(const std::string& bytes) {
  if (bytes.empty()) return false;
  Decoded d;
  if (!decode(bytes, d)) return false;
  m_held = bytes;
  m_header = d.header;
  m_rates = d.rates;
  m_sequence = d.sequence;
  if (d.has_frames) {
    const std::string_view held(m_held);
    for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
      const std::string_view icon = i < d.frames.size()
                                        ? held.substr(static_cast<size_t>(d.frames[i].start),
                                                      static_cast<size_t>(d.frames[i].size))
                                        : std::string_view();
      m_frame_present[i] = MakeFrame && MakeFrame(static_cast<int>(i), icon) && !icon.empty();
    }
    m_frames_read = static_cast<int32_t>(d.frames.size());
    m_frame = 0;
    m_ticks = 0;
  }
  m_loaded = true;
  if (OnChange) OnChange();
  return true;
}

void TAniIconFile::SETFRAME(int32_t index) {
  if (index < 0 || index >= kFrames) index = 0;
  m_frame = frame_empty(index) ? 0 : index;
  m_ticks = 0;
}

void TAniIconFile::STEP() {
  m_ticks += 2;
  if (m_rates[static_cast<size_t>(m_frame)] >= m_ticks) return;
  m_ticks = 0;
  m_frame = m_frame >= kFrames - 1 ? 0 : m_frame + 1;
  if (frame_empty(m_frame)) m_frame = 0;
  if (OnChange) OnChange();
}

}  // namespace zrn
