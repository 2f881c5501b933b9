// Kept recordings: after each final recognition the captured samples and the text go to the
// next of ten numbered slots in the KEEP folder, as recN.wav and recN.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

// What one final recognition keeps, copied while STATELOCK is held.
struct KeptSlot {
  bool keep = false;
  std::string folder;
  int32_t index = 0;
  std::vector<int16_t> samples;
};

// With STATELOCK held: clears KEPTNAME, and when there is something to keep copies the samples
// and the folder, takes the slot (KEEPINDEX moves on) and names it in KEPTNAME.
KeptSlot RESERVEKEPTSLOT();

// Writes the slot's WAV and text files; needs no lock.
void KEEPRECORDING(const KeptSlot& slot, const std::string& text);

// The 44-byte header and the samples, little-endian.
std::string kept_wav_bytes(const std::vector<int16_t>& samples);

// Replaces the file through a temporary beside it (mode 0600, links never followed); a file
// that cannot be written is skipped.
void WRITEFILEBYTES(const std::string& path, const std::string& bytes);

}  // namespace zrn::voice
