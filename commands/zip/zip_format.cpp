// Record parsing of ZIP archives in memory. Archives behind a stub keep their own offsets: the
// base offset (end record position minus directory size minus directory offset) shifts them.
#include "commands/zip/zip_format.h"

#include "commands/zip/zip_state.h"

namespace zrn {

namespace {

constexpr uint32_t kCentralSig = 0x02014B50;
constexpr uint32_t kLocalSig = 0x04034B50;
constexpr uint64_t kEocdSize = 22;
constexpr uint64_t kCentralSize = 46;
constexpr uint64_t kLocalSize = 30;
constexpr uint32_t kZip64Marker32 = 0xFFFFFFFFu;

// Compares by subtraction because pos + len could wrap. The first test keeps size - pos from going
// below zero: with 100 bytes, pos 90 and len 20 fail, since 20 exceeds 10.
bool has(std::string_view bytes, uint64_t pos, uint64_t len) {
  return pos <= bytes.size() && len <= bytes.size() - pos;
}

}  // namespace

uint16_t ZIPWORDAT(std::string_view b, uint64_t pos) {
  // The casts stop a byte of 0x80 or more from being sign-extended where char is signed. Bytes 34
  // 12 give 0x1234.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[pos]) |
                               (static_cast<unsigned char>(b[pos + 1]) << 8));
}

uint32_t ZIPDWORDAT(std::string_view b, uint64_t pos) {
  return static_cast<uint32_t>(ZIPWORDAT(b, pos)) |
         (static_cast<uint32_t>(ZIPWORDAT(b, pos + 2)) << 16);
}

std::string ZIPWORDBYTES(uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Low half first: 0x06054B50 becomes the bytes 50 4B 05 06.
std::string ZIPDWORDBYTES(uint32_t v) { return ZIPWORDBYTES(v & 0xFFFF) + ZIPWORDBYTES(v >> 16); }

bool ZIPUNSAFEPATH(const std::string& name) {
  if (name.empty()) return false;
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  // Backslashes are slashes by now, so a leading one also counts as absolute. A colon is refused
  // at any position, not just after a drive letter.
  if (n[0] == '/' || n.find(':') != std::string::npos) return true;
  size_t start = 0;
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    size_t a = start, z = end;
    while (a < z && n[a] == ' ') ++a;
    while (z > a && n[z - 1] == ' ') --z;
    // Parts are compared after trimming spaces, so "a/ .. /b" is refused, while "a..b" and "..."
    // pass.
    if (z - a == 2 && n[a] == '.' && n[a + 1] == '.') return true;
    start = end + 1;
  }
  return false;
}

uint64_t ZIPSCANLIMIT(std::string_view b) {
  const uint64_t len = b.size();
  // The minimum length also guarantees that the four bytes read at 60 exist.
  if (len < 1024 || b[0] != 'M' || b[1] != 'Z') return len;
  const uint64_t pe = ZIPDWORDAT(b, 60);
  if (pe == 0 || !has(b, pe, 400) || ZIPDWORDAT(b, pe) != 0x00004550) return len;
  uint64_t entry;
  switch (ZIPWORDAT(b, pe + 24)) {
    // The certificate table is the fifth data directory, at 24 + 96 + 32 = 152 from the PE
    // signature for PE32 and 24 + 112 + 32 = 168 for PE32+. The 400 bytes checked above cover
    // both.
    case 0x10B: entry = pe + 152; break;
    case 0x20B: entry = pe + 168; break;
    default: return len;
  }
  const uint64_t offset = ZIPDWORDAT(b, entry);
  const uint64_t size = ZIPDWORDAT(b, entry + 4);
  // For this directory the first field is a file offset, not a memory address. Both values are
  // 32-bit, so the 64-bit sum cannot wrap; a table that does not fit leaves the limit at the full
  // length.
  if (offset != 0 && size != 0 && offset + size <= len) return offset;
  return len;
}

ZipEocd ZIPFINDEOCD(std::string_view b) {
  ZipEocd r;
  const uint64_t limit = ZIPSCANLIMIT(b);
  if (limit < kEocdSize) {
    GZIPERROR = "EOCD introuvable (pas un zip)";
    return r;
  }
  // Starts one too high because the loop decrements before its body runs: a limit of 22 tests
  // position 0 only. Going backwards makes the last signature win, and each position tested has a
  // full 22-byte record within the limit.
  uint64_t pos = limit - kEocdSize + 1;
  bool hit = false;
  while (pos-- > 0) {
    if (b[pos] == 'P' && b[pos + 1] == 'K' && b[pos + 2] == 5 && b[pos + 3] == 6) {
      hit = true;
      break;
    }
  }
  if (!hit) {
    GZIPERROR = "EOCD introuvable (pas un zip)";
    return r;
  }
  r.found = true;
  r.count = ZIPWORDAT(b, pos + 10);
  const uint64_t dir_size = ZIPDWORDAT(b, pos + 12);
  const uint64_t dir_offset = ZIPDWORDAT(b, pos + 16);
  // A ZIP64 locator sits right in front of the end record; 32-bit fields then hold markers.
  if ((pos >= 20 && ZIPDWORDAT(b, pos - 20) == 0x07064B50) || dir_size == kZip64Marker32 ||
      dir_offset == kZip64Marker32)
    r.zip64 = true;
  // With the end record at 1500, a directory size of 100 and a stated offset of 400, the base is
  // 1000 and the directory starts at 1400. Sizes that do not fit in front of the record give base
  // 0 instead of wrapping.
  r.base = pos >= dir_size + dir_offset ? pos - dir_size - dir_offset : 0;
  r.directory_pos = dir_offset + r.base;
  return r;
}

ZipDirectory zip_read_directory(std::string_view b) {
  ZipDirectory d;
  ZipEocd e = ZIPFINDEOCD(b);
  if (!e.found) return d;
  if (e.zip64) {
    GZIPERROR = "Archive ZIP64 non supportee";
    return d;
  }
  d.base = e.base;
  uint64_t pos = e.directory_pos;
  for (uint32_t i = 0; i < e.count; ++i) {
    // A wrong signature or a cut record ends the walk but not the read: ok is still set below,
    // with the entries collected so far.
    if (!has(b, pos, kCentralSize) || ZIPDWORDAT(b, pos) != kCentralSig) break;
    const uint64_t nlen = ZIPWORDAT(b, pos + 28);
    const uint64_t xlen = ZIPWORDAT(b, pos + 30);
    const uint64_t clen = ZIPWORDAT(b, pos + 32);
    if (!has(b, pos + kCentralSize, nlen + xlen + clen)) break;
    ZipCentralEntry en;
    en.version_made = static_cast<uint8_t>(b[pos + 4]);
    en.host = static_cast<uint8_t>(b[pos + 5]);
    en.flags = ZIPWORDAT(b, pos + 8);
    en.method = ZIPWORDAT(b, pos + 10);
    en.crc = ZIPDWORDAT(b, pos + 16);
    en.compressed_size = ZIPDWORDAT(b, pos + 20);
    en.uncompressed_size = ZIPDWORDAT(b, pos + 24);
    en.external_attributes = ZIPDWORDAT(b, pos + 38);
    const uint64_t offset = ZIPDWORDAT(b, pos + 42);
    en.name.assign(b.substr(pos + kCentralSize, nlen));
    en.extra.assign(b.substr(pos + kCentralSize + nlen, xlen));
    if (en.compressed_size == kZip64Marker32 || en.uncompressed_size == kZip64Marker32 ||
        offset == kZip64Marker32) {
      GZIPERROR = "Archive ZIP64 non supportee : " + en.name;
      return d;
    }
    // Not checked against the data here; zip_local_data does that before it reads the header.
    en.local_pos = offset + e.base;
    d.entries.push_back(std::move(en));
    // Name, extra field and comment vary in length: 5, 11 and 0 bytes put the next record 62 bytes
    // on.
    pos += kCentralSize + nlen + xlen + clen;
  }
  d.ok = true;
  return d;
}

ZipAesInfo ZIPAESEXTRA(std::string_view x) {
  ZipAesInfo r;
  uint64_t pos = 0;
  while (has(x, pos, 4)) {
    const uint16_t id = ZIPWORDAT(x, pos);
    const uint64_t size = ZIPWORDAT(x, pos + 2);
    if (id != 0x9901) {
      // Moves at least 4 bytes even for an empty block, so the loop ends; a size running past the
      // field fails the next has().
      pos += 4 + size;
      continue;
    }
    r.aes = true;
    // A block that claims 7 bytes but runs past the field yields no strength and no method,
    // which makes the entry unreadable rather than read from the bytes after it.
    if (size >= 7 && has(x, pos + 4, 7)) {
      r.vendor_version = ZIPWORDAT(x, pos + 4);
      // Bytes 6 and 7 of the block hold the vendor ID, which is not read.
      r.strength = static_cast<uint8_t>(x[pos + 8]);
      r.method = ZIPWORDAT(x, pos + 9);
    }
    return r;
  }
  return r;
}

bool zip_entry_is_link(const ZipCentralEntry& e) {
  // A link with mode 0xA1FF has attributes 0xA1FF0000, and the shift leaves 0xA.
  return (e.host == 3 || e.host == 19) && (e.external_attributes >> 28) == 0xA;
}

bool zip_local_data(std::string_view b, const ZipCentralEntry& e, uint64_t& data_pos) {
  if (!has(b, e.local_pos, kLocalSize) || ZIPDWORDAT(b, e.local_pos) != kLocalSig) {
    GZIPERROR = "En-tete local invalide";
    return false;
  }
  const uint64_t nlen = ZIPWORDAT(b, e.local_pos + 26);
  const uint64_t xlen = ZIPWORDAT(b, e.local_pos + 28);
  // The name rules are applied to the central name, so a local header that disagrees with it byte
  // for byte is refused.
  if (nlen != e.name.size() || !has(b, e.local_pos + kLocalSize, nlen) ||
      b.substr(e.local_pos + kLocalSize, nlen) != e.name) {
    GZIPERROR = "Entree refusee (nom different dans l'en-tete local) : " + e.name;
    return false;
  }
  // The extra length comes from the local header, as it may differ from the central one. A 5-byte
  // name and no extra put the data 35 bytes after the header's start.
  data_pos = e.local_pos + kLocalSize + nlen + xlen;
  if (!has(b, data_pos, e.compressed_size)) {
    GZIPERROR = "En-tete local invalide";
    return false;
  }
  return true;
}

}  // namespace zrn
