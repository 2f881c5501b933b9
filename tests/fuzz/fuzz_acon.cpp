// libFuzzer target: the animated icon reader. Any input either loads or leaves the reader as it
// was; every frame handed to the picture maker lies inside the held copy and within the frame
// bounds; a load that succeeded succeeds again the same way from the held copy, and the clock
// steps stay inside the frame range. Build and run: see tests/fuzz/README.md.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/ani_icon_file.h"

namespace {
void fail(const char* why) {
  std::fprintf(stderr, "fuzz_acon: %s\n", why);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zrn::TAniIconFile f;
  f.MakeFrame = [&f](int index, std::string_view icon) {
    if (index < 0 || index >= zrn::TAniIconFile::kFrames) fail("frame slot out of range");
    if (icon.empty()) return false;
    const std::string& held = f.held_copy();
    if (icon.data() < held.data() || icon.data() + icon.size() > held.data() + held.size())
      fail("frame outside the held copy");
    if (static_cast<int64_t>(icon.size()) < zrn::TAniIconFile::kSmallestFrameChunk ||
        static_cast<int64_t>(icon.size()) > zrn::TAniIconFile::kMaxFrameChunk)
      fail("frame size out of bounds");
    return (index & 1) == 0;  // gaps in the frames, so the clock meets an empty one
  };
  if (!f.LOADFROMBYTES(bytes)) {
    if (f.loaded() || !f.held_copy().empty()) fail("a failed load changed the reader");
    return 0;
  }
  const int32_t frames = f.frames_read();
  if (frames < 0 || frames > zrn::TAniIconFile::kFrames) fail("frame count out of range");
  if (!f.LOADFROMBYTES(f.held_copy()) || f.frames_read() != frames) fail("second load differs");
  for (int i = 0; i < 300; ++i) {
    f.STEP();
    if (f.Frame() < 0 || f.Frame() >= zrn::TAniIconFile::kFrames) fail("frame out of range");
  }
  return 0;
}
