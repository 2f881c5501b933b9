// TAniIconFile: the reader of animated icon files (RIFF form "ACON": an optional information
// list, the "anih" header, optional "rate" and "seq" tables and the "LIST" of icon frames) and
// the frame clock that steps through them. The reader itself makes no pictures: each frame's
// icon data goes to `MakeFrame`, which the owner sets to build its picture of that frame; a
// frame without a picture is empty, and the clock treats it as the end of the animation.
//
// Sizes come from the file and are trusted for nothing; every number is read unsigned into
// 64-bit arithmetic:
// - tables and texts longer than their buffers keep what fits and the rest is skipped (files
//   with more steps than the 128-entry tables exist and play their first frames);
// - a frame larger than kMaxFrameChunk, an image offset past its frame, or any chunk reaching
//   past the end of the data fails the load like a short read;
// - a failed load leaves the previous state untouched.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zrn {

struct TAniHeader {
  int32_t header_size = 0, frame_count = 0, step_count = 0, width = 0, height = 0, bit_count = 0,
          planes = 0, default_rate = 0, flags = 0;
};

class TAniIconFile {
 public:
  static constexpr int kFrames = 64;
  static constexpr int kTableEntries = 128;
  static constexpr int64_t kSmallestFrameChunk = 766;  // one 32 x 32 icon of 16 colours
  // Far above any icon (a 256 x 256 frame of 32-bit colour with all smaller sizes is under
  // 400 KB), so only damaged or hostile files reach it.
  static constexpr int64_t kMaxFrameChunk = 1 << 20;

  // Decodes the bytes; false (nothing changed) for data that end early or hold an oversized
  // frame. The bytes become the held copy only on success, and every load decodes from their
  // start.
  bool LOADFROMBYTES(const std::string& bytes);
  const std::string& held_copy() const { return m_held; }
  bool loaded() const { return m_loaded; }

  void SETFRAME(int32_t index);
  int32_t Frame() const { return m_frame; }
  // One clock tick (every 20 ms of the owning control's timer).
  void STEP();

  const TAniHeader& header() const { return m_header; }
  int32_t rate(int i) const { return m_rates[static_cast<size_t>(i)]; }
  int32_t frames_read() const { return m_frames_read; }
  bool frame_empty(int i) const { return !m_frame_present[static_cast<size_t>(i)]; }

  // Called for every frame slot after a load that read a frame list: the icon data of the
  // frame (an icon file's bytes), or an empty view for a slot the file does not fill, which
  // releases the owner's picture. True when a picture of the frame was made.
  std::function<bool(int index, std::string_view icon)> MakeFrame;
  std::function<void()> OnChange;

  int32_t Width() const { return 32; }
  int32_t Height() const { return 32; }

 private:
  struct Decoded;
  static bool decode(const std::string& data, Decoded& out);

  std::string m_held;
  bool m_loaded = false;
  TAniHeader m_header;
  std::array<int32_t, kTableEntries> m_rates{};
  std::array<int32_t, kTableEntries> m_sequence{};
  std::array<bool, kFrames> m_frame_present{};
  int32_t m_frames_read = 0;
  int32_t m_frame = 0;
  int32_t m_ticks = 0;
};

}  // namespace zrn
