// WAV files for the speech tests, byte by byte, so that each test can break exactly one field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::test {

inline void put_u16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
inline void put_u32(std::string& b, uint32_t v) {
  put_u16(b, v & 0xFFFF);
  put_u16(b, v >> 16);
}
inline std::string chunk(const std::string& id, const std::string& body, uint32_t size) {
  std::string c = id;
  put_u32(c, size);
  c += body;
  return c;
}
inline std::string chunk(const std::string& id, const std::string& body) {
  return chunk(id, body, static_cast<uint32_t>(body.size()));
}
inline std::string fmt_body(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  std::string f;
  put_u16(f, tag);
  put_u16(f, channels);
  put_u32(f, rate);
  put_u32(f, rate * channels * bits / 8);
  put_u16(f, channels * bits / 8);
  put_u16(f, bits);
  return f;
}
inline std::string pcm16(const std::vector<int16_t>& samples) {
  std::string d;
  for (int16_t s : samples) put_u16(d, static_cast<uint16_t>(s));
  return d;
}
inline std::string riff(const std::string& chunks) {
  std::string b = "RIFF";
  put_u32(b, static_cast<uint32_t>(4 + chunks.size()));
  return b + "WAVE" + chunks;
}
// A plain file: "fmt " then "data" with interleaved samples.
inline std::string wav16(uint32_t rate, uint32_t channels, const std::vector<int16_t>& samples) {
  return riff(chunk("fmt ", fmt_body(1, channels, rate, 16)) + chunk("data", pcm16(samples)));
}

}  // namespace zrn::test
