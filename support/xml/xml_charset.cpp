// Text forms of XML files. Characters that cannot be paired or decoded become U+FFFD instead of
// ending the text, so a damaged byte never loses the rest of a document.
#include "support/xml/xml_charset.h"

#include <cstdint>

#include "support/utf8.h"

namespace zrn {

namespace {

// Low byte first. The unit must fit 16 bits, as higher bits are dropped; larger code points have
// to be split by the caller.
void put_unit(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>((unit >> 8) & 0xFF);
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
  std::string out;
  std::size_t units = bytes.size() / 2;
  out.reserve(units);
  auto unit_at = [&](std::size_t i) -> std::uint32_t {
    auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t u = unit_at(i);
    // A high surrogate needs a following unit to pair with. D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. If the next unit is no low surrogate, it is not consumed and gets its own
    // turn in the loop.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      std::uint32_t lo = unit_at(i + 1);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        u8_append(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    // u8_append makes no checks, so an unpaired half has to be replaced before the call.
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    u8_append(out, u);
  }
  return out;
}

}  // namespace

std::string xml_decode_file_bytes(std::string_view bytes, bool& ansi) {
  ansi = false;
  // The casts are needed because char may be signed, and a negative value would never equal 0xFF.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    return utf16_to_utf8(bytes.substr(2), false);
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    return utf16_to_utf8(bytes.substr(2), true);
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  ansi = true;
  return std::string(bytes);
}

std::string xml_encode_utf16le(std::string_view s) {
  std::string out("\xFF\xFE", 2);
  // An upper bound: one to three input bytes give one unit and four give two, so output never
  // exceeds two bytes per input byte.
  out.reserve(2 + 2 * s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The result unless a whole sequence proves valid. With length 1 only the lead byte is given
    // up, so E2 82 41 yields two U+FFFD and then "A".
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else {
      std::size_t need = 0;
      if (b >= 0xC2 && b <= 0xDF) need = 1;
      else if (b >= 0xE0 && b <= 0xEF) need = 2;
      else if (b >= 0xF0 && b <= 0xF4) need = 3;
      if (need && i + need < s.size()) {
        // Keeps the payload bits of the lead byte: mask 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        std::uint32_t v = b & (0x7Fu >> (need + 1));
        bool ok = true;
        for (std::size_t k = 1; ok && k <= need; ++k) {
          auto c = static_cast<unsigned char>(s[i + k]);
          if ((c & 0xC0) != 0x80) ok = false;
          else v = (v << 6) | (c & 0x3F);
        }
        // Smallest code point each length may carry, indexed by need. E0 80 80 decodes to 0, below
        // 0x800, and is refused as overlong.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
          cp = v;
          len = need + 1;
        }
      }
    }
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      put_unit(out, 0xD800 + (cp >> 10));
      put_unit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      put_unit(out, cp);
    }
  }
  return out;
}

std::string xml_crlf_lines(std::string text) {
  bool clean = true;
  // A first pass looks for a lone CR or LF, so text already in the right form is handed back
  // without building a second string.
  for (std::size_t i = 0; i < text.size() && clean; ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      else clean = false;
    } else if (text[i] == '\n') {
      clean = false;
    }
  }
  if (clean && (text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0))) {
    return text;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // Skipping the LF makes a pair count as one break, while LF followed by CR counts as two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  // Text here is not empty, since empty text returned above. A single "a" becomes "a" plus CR LF.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

}  // namespace zrn
