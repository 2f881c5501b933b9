// Reading RIFF WAV files with 16-bit integer PCM into the extension's working form: float
// samples in -1..1, 16 kHz, one channel (channels averaged, other rates resampled linearly).
#pragma once

#include <string>
#include <vector>

namespace zrn::voice {

// The whole file's bytes in, the samples out; false with `error` set to the user's text.
// `path` only goes into the texts.
bool DECODEWAV(const std::string& bytes, const std::string& path, std::vector<float>& out,
               std::string& error);

// Loads the file into `out`; false with `error` set (and `out` unchanged) when it cannot.
bool LOADWAV(const std::string& path, std::vector<float>& out, std::string& error);

// READWAV: loads the file into FLOATBUF, or sets the error text and leaves FLOATBUF alone.
bool READWAV(const std::string& path);

}  // namespace zrn::voice
