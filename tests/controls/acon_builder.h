// Animated icon files made in memory: RIFF "ACON" with optional information texts, the header,
// an optional rate table and a frame list: 766-byte icon chunks of filler, or real icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::test {

inline void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
inline std::string chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  put32(s, static_cast<uint32_t>(body.size()));
  return s + body;
}

struct AconSpec {
  int32_t frame_count = 2;   // what the header claims
  int32_t frames_written = 2;
  int32_t default_rate = 10;
  bool info = true;
  std::vector<int32_t> rates;  // none: no "rate" chunk
  uint32_t image_offset = 22;
  std::vector<std::string> icons;  // when given, the frames (frames_written is not used)
};

// An icon file of one 32 x 32 entry in 32-bit colour, every pixel opaque `rgb` ($RRGGBB): 4,286
// bytes, the size of an ordinary animated cursor's frame.
inline std::string icon_32bit(uint32_t rgb) {
  std::string s;
  for (uint16_t v : {0, 1, 1}) put16(s, v);
  s += std::string("\x20\x20\0\0", 4);
  put16(s, 1);
  put16(s, 32);
  put32(s, 40 + 32 * 32 * 4 + 32 * 4);
  put32(s, 22);
  for (uint32_t v : {40u, 32u, 64u}) put32(s, v);
  put16(s, 1);
  put16(s, 32);
  for (int i = 0; i < 6; ++i) put32(s, 0);
  for (int i = 0; i < 32 * 32; ++i) put32(s, 0xFF000000u | rgb);
  s.append(32 * 4, '\0');  // the mask: every pixel shown
  return s;
}

inline std::string icon_chunk(uint32_t offset) {
  std::string ico = std::string("\0\0\1\0\1\0", 6);
  std::string entry(16, '\0');
  entry[0] = 32;
  entry[1] = 32;
  for (int i = 0; i < 4; ++i) entry[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  ico += entry;
  ico.resize(766, '\x11');
  return chunk("icon", ico);
}

inline std::string make_acon(const AconSpec& a) {
  std::string body = "ACON";
  if (a.info) body += chunk("LIST", "INFO" + chunk("INAM", "Spin") + chunk("IART", "Me!") + std::string(1, '\0'));
  std::string header;
  for (int32_t v : {36, a.frame_count, a.frame_count, 32, 32, 4, 1, a.default_rate, 1})
    put32(header, static_cast<uint32_t>(v));
  body += chunk("anih", header);
  if (!a.rates.empty()) {
    std::string r;
    for (int32_t v : a.rates) put32(r, static_cast<uint32_t>(v));
    body += chunk("rate", r);
  }
  std::string frames = "fram";
  for (int i = 0; i < a.frames_written && a.icons.empty(); ++i) frames += icon_chunk(a.image_offset);
  for (const std::string& icon : a.icons) frames += chunk("icon", icon);
  body += chunk("LIST", frames);
  return chunk("RIFF", body);
}

}  // namespace zrn::test
