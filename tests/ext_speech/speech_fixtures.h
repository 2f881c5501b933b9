// Fixtures for tests and benchmarks with the real engine: a valid engine model file with tiny
// dimensions and a real byte-level vocabulary, and synthetic speech as 16 kHz float samples.
#pragma once

#include <string>
#include <vector>

namespace zrn::test {

// Writes the model to `path` from the vocabulary file (token -> id, GPT-2 byte-level form). Its
// made-up weights end every window after a token or two, so runs are short and steady.
// False with `error` set when the vocabulary cannot be read or the file cannot be written.
bool write_tiny_model(const std::string& vocab_json, const std::string& path, std::string& error);

// Speaks `text` with espeak-ng into `wav` and returns `seconds` of 16 kHz mono samples (the
// speech repeated to fill them). Empty when espeak-ng is missing or fails.
std::vector<float> synthetic_speech(const std::string& text, const std::string& wav,
                                    double seconds);

}  // namespace zrn::test
