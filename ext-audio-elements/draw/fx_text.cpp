// Fonts and single-line text. Families map onto a fixed set of installed fontconfig families so
// every machine draws the same faces; faces are cached by family, size and style (renderers
// select fonts on every paint), and the cache is flushed whole when it is full.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ext-audio-elements/draw/fx_context.h"

namespace zrn::fx {

namespace {

// Turns the font state kept in a TFxContext into a cairo face, then measures or draws one line of
// text with it. Choosing a family, style or size just stores values; the face is found or made at
// the next measurement or drawing, each of which selects it on the target first. Measuring and
// drawing convert text through the same function, so both see the same string. One shared cache
// owns the faces, and its callers borrow them.
constexpr size_t kFontCacheSize = 48;

struct FontFamilyRow {
  const char* requested;  // lower case
  const char* drawn_with;
};

// Sans-serif requests and Arial take the metric-compatible sans face, Times New Roman the
// serif one; no handwriting face is installed, so cursive takes the serif face too.
constexpr FontFamilyRow kFamilies[] = {
    {"", "Liberation Sans"},
    {"sans", "Liberation Sans"},
    {"sans-serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"cursive", "Liberation Serif"},
};

struct CachedFace {
  std::string key;
  // Owned by the cache: this is the reference returned by cairo_toy_font_face_create, and flush()
  // drops it.
  cairo_font_face_t* face;
};

class FontCache {
 public:
  ~FontCache() { flush(); }

  // Linear scan over at most kFontCacheSize entries. The returned pointer is borrowed and may die
  // at the next add() that flushes.
  cairo_font_face_t* find(const std::string& key) const {
    for (const CachedFace& f : m_faces) {
      if (f.key == key) return f.face;
    }
    return nullptr;
  }
  void add(std::string key, cairo_font_face_t* face) {
    // Flushing before the push keeps the new face alive: the 49th face empties the cache and
    // becomes its sole entry, so font_for can still return it.
    if (m_faces.size() >= kFontCacheSize) flush();
    m_faces.push_back({std::move(key), face});
  }

 private:
  void flush() {
    for (CachedFace& f : m_faces) cairo_font_face_destroy(f.face);
    m_faces.clear();
  }
  std::vector<CachedFace> m_faces;
};

FontCache& font_cache() {
  static FontCache cache;
  return cache;
}

// NaN, infinities and sizes below 1 become 1, so 0.5 and -3 both give 1. The cache key and the
// size set on cairo both pass through here and agree.
double usable_size(double size) { return std::isfinite(size) && size >= 1 ? size : 1; }

// FxFontFor: the face of the context's font state; none when no face can be made.
cairo_font_face_t* font_for(const FxFontState& font) {
  const double size = usable_size(font.size);
  // Size is keyed in hundredths, followed by the bold and italic flags: Arial at 12.5 in bold
  // gives "Arial|1250|10". The family is the requested spelling, not the mapped one.
  std::string key = font.family + "|" + std::to_string(std::llround(size * 100)) + "|" +
                    (font.bold ? "1" : "0") + (font.italic ? "1" : "0");
  if (cairo_font_face_t* face = font_cache().find(key)) return face;
  const std::string family = FxMapFontName(font.family);
  cairo_font_face_t* face = cairo_toy_font_face_create(
      family.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // cairo reports failure through the status of the returned face, not through a null pointer. A
  // failed face is not cached, so the next request tries again.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  font_cache().add(std::move(key), face);
  return face;
}

// Selects the context's font on cairo; false when there is none.
bool use_font(TFxContext* c) {
  cairo_font_face_t* face = font_for(c->font);
  if (face == nullptr) return false;
  // cairo takes its own reference here, so a later cache flush cannot free the face while it is
  // selected.
  cairo_set_font_face(c->target, face);
  cairo_set_font_size(c->target, usable_size(c->font.size));
  return true;
}

// Strict decoder: the lead byte gives the sequence length, each continuation byte adds six bits,
// and the finished code point is range checked. Empty text is valid.
bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else {
      return false;
    }
    // Rejects a sequence cut off by the end of the text, which also keeps the reads below in
    // bounds.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Indexed by sequence length, this is the smallest code point that needs that many bytes. C0
    // AF decodes to 0x2F, below 0x80, and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Mac Roman 0x80..0xFF.
constexpr uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4,
    0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF,
    0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020,
    0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4,
    0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202,
    0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1,
    0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3,
    0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A,
    0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC,
    0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Three bytes are enough because the table holds 16-bit values: 0x00E9 becomes C3 A9 and 0x20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Matching ignores ASCII case but needs the whole name. A family not in the table comes back as
// given, in its original case.
std::string FxMapFontName(std::string_view family) {
  std::string lower(family);
  for (char& ch : lower) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
  for (const FontFamilyRow& row : kFamilies) {
    if (lower == row.requested) return row.drawn_with;
  }
  return std::string(family);
}

std::string FxDisplayText(std::string_view text) {
  // cairo takes NUL-terminated text: a NUL ends the line as it would for any C caller.
  text = text.substr(0, text.find('\0'));
  // The choice covers the whole line: one malformed sequence makes each high byte count as Mac
  // Roman. A lone 0x8E becomes 0x00E9.
  if (valid_utf8(text)) return std::string(text);
  std::string out;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    append_utf8(out, b < 0x80 ? b : kMacRoman[b - 0x80]);
  }
  return out;
}

void FxSelectFont(TFxContext* c, std::string_view family, bool italic, bool bold) {
  if (c == nullptr) return;
  c->font.family = std::string(family.substr(0, kFxFamilyLength));
  c->font.italic = italic;
  c->font.bold = bold;
}

void FxSetFontSize(TFxContext* c, double size) {
  if (c != nullptr) c->font.size = size;
}

FxFontExtentsResult FxFontExtents(TFxContext* c) {
  FxFontExtentsResult r;
  if (c == nullptr || c->target == nullptr || !use_font(c)) return r;
  cairo_font_extents_t e;
  cairo_font_extents(c->target, &e);
  r.ascent = e.ascent;
  r.descent = e.descent;
  // Ascent plus descent, not cairo's own height field, which is a line spacing and may include
  // extra leading.
  r.height = e.ascent + e.descent;
  return r;
}

FxTextExtentsResult FxTextExtents(TFxContext* c, std::string_view text) {
  FxTextExtentsResult r;
  if (text.empty() || c == nullptr || c->target == nullptr || !use_font(c)) return r;
  const std::string line = FxDisplayText(text);
  cairo_text_extents_t t;
  cairo_text_extents(c->target, line.c_str(), &t);
  cairo_font_extents_t f;
  cairo_font_extents(c->target, &f);
  // The advance, unlike the ink width, counts trailing spaces. Height and bearing come from the
  // font, so they do not vary with the letters.
  r.width = t.x_advance;
  r.x_advance = t.x_advance;
  r.y_bearing = -f.ascent;
  r.height = f.ascent + f.descent;
  return r;
}

void FxShowText(TFxContext* c, std::string_view text) {
  if (c == nullptr || c->target == nullptr || text.empty() || !use_font(c)) return;
  const std::string line = FxDisplayText(text);
  cairo_t* cr = c->target;
  // The save follows use_font, so the restore puts back the source colour but leaves the font
  // selected.
  cairo_save(cr);
  if (c->paint.kind == kPaintSolid) {
    const double* k = c->paint.rgba;
    cairo_set_source_rgba(cr, k[0], k[1], k[2], k[3]);
  } else {
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  // The path is not part of what cairo_save keeps, so any path in progress is discarded here, and
  // sub_path is cleared below to match.
  cairo_new_path(cr);
  cairo_move_to(cr, c->x, c->y);
  cairo_show_text(cr, line.c_str());
  double x = c->x, y = c->y;
  // Must be read before the path is cleared, since that removes the current point. The pen moves
  // on in x while c->y stays put.
  cairo_get_current_point(cr, &x, &y);
  cairo_new_path(cr);
  cairo_restore(cr);
  c->x = x;
  c->sub_path = false;
}

}  // namespace zrn::fx
