// The tiny model follows the engine's file layout: magic, hyper-parameters, mel filters,
// vocabulary, then every tensor the model needs (32-bit floats, small deterministic values).
#include "tests/ext_speech/speech_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

constexpr uint32_t kMagic = 0x67676d6c;  // "ggml"
constexpr int32_t kVocab = 51864;        // the English-only token count
constexpr int32_t kAudioCtx = 1500;
constexpr int32_t kTextCtx = 448;
// Must divide evenly by kHeads: 64 values over 2 heads gives 32 per head.
constexpr int32_t kState = 64;
constexpr int32_t kHeads = 2;
constexpr int32_t kLayers = 1;
constexpr int32_t kMels = 80;
constexpr int32_t kFftBins = 201;
constexpr int32_t kEndOfText = 50256;

// The decoder's output, after a final norm with bias 1, leans on the end-of-text row, so every
// window ends after a token or two: recognitions stay short whatever the audio.
void favour_end_of_text(std::vector<float>& embedding) {
  // Row 50256 becomes all ones while every other row stays within ±0.02. The final norm gives 64
  // values of mean 0, and its bias lifts the mean to 1, so this row scores 64 where another can
  // reach only about 1.8.
  for (int32_t i = 0; i < kState; ++i) embedding[static_cast<size_t>(kEndOfText) * kState + i] = 1.0f;
}

// Writes values as raw bytes in the host's byte order. The random state runs on from one tensor to
// the next, so adding, resizing or reordering tensors changes the values of those after it, while
// the same sequence of calls gives the same file.
class Writer {
 public:
  explicit Writer(const std::string& path) : m_out(path, std::ios::binary) {}
  bool ok() const { return static_cast<bool>(m_out); }
  void i32(int32_t v) { m_out.write(reinterpret_cast<const char*>(&v), 4); }
  void u32(uint32_t v) { m_out.write(reinterpret_cast<const char*>(&v), 4); }
  void f32(float v) { m_out.write(reinterpret_cast<const char*>(&v), 4); }
  void bytes(const std::string& s) { m_out.write(s.data(), static_cast<std::streamsize>(s.size())); }

  // One tensor: dimension count, name length, type (0 f32, 1 f16), sizes, name, values.
  // Weight matrices and convolution kernels are half floats, as the engine computes them.
  void tensor(const std::string& name, std::vector<int32_t> ne, float scale, float offset,
              void (*adjust)(std::vector<float>&) = nullptr) {
    // The rank alone does not decide: the convolution biases are {1, 64}, so they have two
    // dimensions, and the name test is what keeps them 32-bit.
    const bool half = ne.size() >= 2 && name.find("positional_embedding") == std::string::npos &&
                      name.find(".bias") == std::string::npos;
    i32(static_cast<int32_t>(ne.size()));
    i32(static_cast<int32_t>(name.size()));
    i32(half ? 1 : 0);
    int64_t n = 1;
    for (int32_t d : ne) {
      i32(d);
      n *= d;
    }
    bytes(name);
    std::vector<float> values(static_cast<size_t>(n));
    // A linear congruential step whose top 24 bits become a fraction from -0.5 up to, but not
    // including, 0.5. Scale 0.04 with offset 0 thus gives values within ±0.02, and scale 0 gives
    // exactly the offset, which is how the norm weights and biases are set.
    for (float& v : values) {
      m_seed = m_seed * 6364136223846793005ull + 1442695040888963407ull;
      const float unit = static_cast<float>((m_seed >> 40) & 0xFFFFFF) / 16777216.0f - 0.5f;
      v = offset + scale * unit;
    }
    // Runs before the conversion below, so an adjustment works on plain floats whichever type is
    // stored.
    if (adjust != nullptr) adjust(values);
    if (!half) {
      m_out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * 4));
      return;
    }
    std::vector<uint16_t> halves(values.size());
    for (size_t i = 0; i < values.size(); ++i) halves[i] = to_half(values[i]);
    m_out.write(reinterpret_cast<const char*>(halves.data()),
                static_cast<std::streamsize>(halves.size() * 2));
  }

  // Normal numbers only (the values stay well inside the half range); others become zero.
  static uint16_t to_half(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    // Moves the exponent from the float's bias of 127 to the half's 15. For 1.0f the field is 127,
    // so this gives 15 with a zero mantissa, and the result is 0x3C00.
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127 + 15;
    if (exponent <= 0 || exponent >= 31) return sign;
    // Keeps the top 10 of the 23 mantissa bits; the rest are cut off, not rounded.
    const uint32_t mantissa = (bits >> 13) & 0x3FF;
    return static_cast<uint16_t>(sign | (exponent << 10) | mantissa);
  }

 private:
  std::ofstream m_out;
  uint64_t m_seed = 12345;
};

// The byte-level vocabulary writes every byte as a printable character; this undoes it.
std::map<uint32_t, unsigned char> byte_decoder() {
  std::map<uint32_t, unsigned char> decoder;
  int extra = 0;
  for (int b = 0; b < 256; ++b) {
    const bool printable = (b >= 33 && b <= 126) || (b >= 161 && b <= 172) || (b >= 174);
    // Bytes without a printable form take code points from 256 up, in byte order, so the loop must
    // run upwards. The space, byte 32, is the 33rd of them and gets 288 (U+0120).
    decoder[printable ? static_cast<uint32_t>(b) : static_cast<uint32_t>(256 + extra++)] =
        static_cast<unsigned char>(b);
  }
  return decoder;
}

// Turns one vocabulary entry back into its raw bytes, code point by code point. U+0120 arrives as
// C4 A0, which gives (4 << 6) | 0x20 = 288 and so a space. A code point outside the table becomes
// '?'.
std::string decode_token(const std::string& utf8, const std::map<uint32_t, unsigned char>& dec) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xE0) {
      cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      len = 3;
    } else if (c >= 0xC0) {
      cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      len = 2;
    }
    const auto it = dec.find(cp);
    out += it != dec.end() ? static_cast<char>(it->second) : '?';
    i += len;
  }
  return out;
}

// Writes the tensors of one transformer layer; decoder layers also get the cross-attention set.
// The sizes put the input width first, so mlp.0 widens 64 to 256 and mlp.2 narrows it back.
void block(Writer& w, const std::string& prefix, bool cross) {
  const float s = 0.04f;
  auto attention = [&](const std::string& p) {
    w.tensor(p + "_ln.weight", {kState}, 0.0f, 1.0f);
    w.tensor(p + "_ln.bias", {kState}, 0.0f, 0.0f);
    w.tensor(p + ".query.weight", {kState, kState}, s, 0.0f);
    w.tensor(p + ".query.bias", {kState}, s, 0.0f);
    // The key projection has no bias tensor, unlike query, value and out.
    w.tensor(p + ".key.weight", {kState, kState}, s, 0.0f);
    w.tensor(p + ".value.weight", {kState, kState}, s, 0.0f);
    w.tensor(p + ".value.bias", {kState}, s, 0.0f);
    w.tensor(p + ".out.weight", {kState, kState}, s, 0.0f);
    w.tensor(p + ".out.bias", {kState}, s, 0.0f);
  };
  w.tensor(prefix + "mlp_ln.weight", {kState}, 0.0f, 1.0f);
  w.tensor(prefix + "mlp_ln.bias", {kState}, 0.0f, 0.0f);
  w.tensor(prefix + "mlp.0.weight", {kState, 4 * kState}, s, 0.0f);
  w.tensor(prefix + "mlp.0.bias", {4 * kState}, s, 0.0f);
  w.tensor(prefix + "mlp.2.weight", {4 * kState, kState}, s, 0.0f);
  w.tensor(prefix + "mlp.2.bias", {kState}, s, 0.0f);
  attention(prefix + "attn");
  if (cross) attention(prefix + "cross_attn");
}

}  // namespace

bool write_tiny_model(const std::string& vocab_json, const std::string& path, std::string& error) {
  std::ifstream in(vocab_json);
  if (!in) {
    error = "cannot read " + vocab_json;
    return false;
  }
  // With exceptions off, bad JSON yields a discarded value, which the object test below turns into
  // an error message.
  const nlohmann::json encoder = nlohmann::json::parse(in, nullptr, false);
  if (!encoder.is_object() || encoder.empty()) {
    error = "not a vocabulary: " + vocab_json;
    return false;
  }
  // Ids index this list, sized by the number of entries. An id beyond it is dropped, and an id
  // that no entry uses leaves an empty token.
  std::vector<std::string> tokens(encoder.size());
  const auto dec = byte_decoder();
  for (const auto& [text, id] : encoder.items()) {
    const int64_t i = id.get<int64_t>();
    if (i >= 0 && static_cast<size_t>(i) < tokens.size()) tokens[i] = decode_token(text, dec);
  }
  Writer w(path);
  w.u32(kMagic);
  // The reader knows these fields only by position: vocabulary, audio context, state, heads and
  // layers, then the text side's four, the mel count, and 1 for half-float weights, in line with
  // tensor().
  for (int32_t v : {kVocab, kAudioCtx, kState, kHeads, kLayers, kTextCtx, kState, kHeads, kLayers,
                    kMels, 1}) {
    w.i32(v);
  }
  // Triangular mel filters over the spectrum bins.
  w.i32(kMels);
  w.i32(kFftBins);
  for (int m = 0; m < kMels; ++m) {
    // Centres lie 199 / 80 = 2.4875 bins apart, and a filter reaches less than 2 bins either side.
    // Filter 0 is centred on bin 1 and gives bins 0, 1 and 2 the weights 0.025, 0.05 and 0.025.
    const double centre = 1.0 + m * (kFftBins - 2.0) / kMels;
    for (int b = 0; b < kFftBins; ++b) {
      const double d = 1.0 - std::abs(b - centre) / 2.0;
      w.f32(d > 0 ? static_cast<float>(d * 0.05) : 0.0f);
    }
  }
  w.i32(static_cast<int32_t>(tokens.size()));
  for (const std::string& t : tokens) {
    w.u32(static_cast<uint32_t>(t.size()));
    w.bytes(t);
  }
  w.tensor("encoder.positional_embedding", {kState, kAudioCtx}, 0.04f, 0.0f);
  w.tensor("encoder.conv1.weight", {3, kMels, kState}, 0.04f, 0.0f);
  w.tensor("encoder.conv1.bias", {1, kState}, 0.04f, 0.0f);
  w.tensor("encoder.conv2.weight", {3, kState, kState}, 0.04f, 0.0f);
  w.tensor("encoder.conv2.bias", {1, kState}, 0.04f, 0.0f);
  w.tensor("encoder.ln_post.weight", {kState}, 0.0f, 1.0f);
  w.tensor("encoder.ln_post.bias", {kState}, 0.0f, 0.0f);
  for (int i = 0; i < kLayers; ++i) block(w, "encoder.blocks." + std::to_string(i) + ".", false);
  w.tensor("decoder.positional_embedding", {kState, kTextCtx}, 0.04f, 0.0f);
  w.tensor("decoder.token_embedding.weight", {kState, kVocab}, 0.04f, 0.0f, favour_end_of_text);
  w.tensor("decoder.ln.weight", {kState}, 0.0f, 1.0f);
  // The bias of 1 is what favour_end_of_text relies on: with 0 the normalised values would sum to
  // zero, and the row of ones would score nothing.
  w.tensor("decoder.ln.bias", {kState}, 0.0f, 1.0f);
  for (int i = 0; i < kLayers; ++i) block(w, "decoder.blocks." + std::to_string(i) + ".", true);
  if (!w.ok()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Has espeak-ng speak the text into the file wav, then resamples it to 16 kHz floats of exactly
// the wanted length. The result is empty if the program is missing or fails, or if the file holds
// no rate or samples.
std::vector<float> synthetic_speech(const std::string& text, const std::string& wav,
                                    double seconds) {
  const char* candidates[] = {"/usr/bin/espeak-ng", "/usr/local/bin/espeak-ng"};
  std::string program;
  for (const char* c : candidates) {
    if (std::ifstream(c)) program = c;
  }
  if (program.empty()) return {};
  const ProcessResult r = run_process({program, "-w", wav, text}, {{"PATH", "/usr/bin:/bin"}}, "/", "",
                                      std::chrono::milliseconds(30000));
  if (r.exit_code != 0) return {};
  std::ifstream in(wav, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string data = s.str();
  // RIFF chunks: the format's rate, then the 16-bit mono samples.
  uint32_t rate = 0;
  std::vector<float> source;
  // Chunks start after the 12-byte RIFF header. The walk ends at the data chunk, so the format
  // chunk has to come before it.
  for (size_t pos = 12; pos + 8 <= data.size();) {
    const std::string id = data.substr(pos, 4);
    uint32_t size = 0;
    std::memcpy(&size, data.data() + pos + 4, 4);
    const size_t body = pos + 8;
    if (id == "fmt " && body + 8 <= data.size()) std::memcpy(&rate, data.data() + body + 4, 4);
    if (id == "data") {
      // The declared size may exceed what the file holds, so the end is clamped to the real data.
      const size_t end = std::min(data.size(), body + size);
      for (size_t i = body; i + 1 < end; i += 2) {
        int16_t v = 0;
        std::memcpy(&v, data.data() + i, 2);
        source.push_back(v / 32768.0f);
      }
      break;
    }
    // Chunks are padded to an even length, and the pad byte is not counted in size.
    pos = body + size + (size & 1);
  }
  if (rate == 0 || source.empty()) return {};
  const size_t n = static_cast<size_t>(seconds * 16000);
  std::vector<float> out(n);
  const double step = static_cast<double>(rate) / 16000.0;
  for (size_t i = 0; i < n; ++i) {
    // Wrapping at size - 1 keeps k + 1 inside the source and repeats speech that is shorter than
    // the wanted length. At a rate of 22050 the step is 1.378125, so output 2 reads position
    // 2.75625, a blend of samples 2 and 3 with weight 0.75625 on the latter.
    const double at = std::fmod(i * step, static_cast<double>(source.size() - 1));
    const size_t k = static_cast<size_t>(at);
    const double f = at - k;
    out[i] = static_cast<float>(source[k] * (1 - f) + source[k + 1] * f);
  }
  return out;
}

}  // namespace zrn::test
