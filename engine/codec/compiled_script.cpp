/*
 * Turns script lines into a compiled block and back. Packing writes a header line and the script
 * lines through one bit writer, pads the stream with zero bytes and puts the size in front.
 * Unpacking checks the head before it decodes, then splits the text and drops the header once it
 * has passed. No state is kept between calls, and failures are reported by exception when packing
 * but by a ScriptCheck value when unpacking.
 */
#include "engine/codec/compiled_script.h"

#include <cstring>
#include <stdexcept>

#include "engine/codec/decode5.h"
#include "engine/codec/encode5.h"

namespace zrn::codec {
namespace {

// Writes the low byte first whatever the machine's byte order: 60 becomes 3C 00 00 00. The
// unsigned copy keeps the shifts well defined for negative values.
void put_i32(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The caller must ensure that four bytes exist from `at` on. The uint8_t cast stops bytes above
// 127 from being sign-extended into the higher ones.
int32_t get_i32(std::string_view s, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// The packing's header substitution and line restoring are identities: a line keeps its bytes.
char restore_header_byte(char c) { return c; }
void restore_line(std::string& /*line*/, size_t /*index*/) {}

}  // namespace

std::string pack_compiled_script(const std::vector<std::string>& lines, const PackOptions& options) {
  T4BitWriter writer;
  auto put = [&](const std::string& line, const std::string& where) {
    // The explicit length 3 is needed because the set begins with NUL, which would otherwise end
    // it at once. A CR or LF inside a line would split it on unpacking.
    if (line.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
      throw std::invalid_argument(where + " holds NUL, CR or LF");
    if (line.size() > kMaxLineLength)
      throw std::invalid_argument(where + " is longer than " + std::to_string(kMaxLineLength) + " bytes");
    writer.put_line(line);
  };
  put(options.header, "the header");
  for (size_t i = 0; i < lines.size(); ++i) put(lines[i], "line " + std::to_string(i + 1));
  size_t decoded = writer.decoded_size();
  std::string packed = writer.finish();

  int64_t size = static_cast<int64_t>(packed.size());
  if (options.exact_packed_size) {
    // Only the fit of the stream is checked here; an exact size of 40 can be packed, yet
    // unpack_compiled_script answers kSizeOutOfRange.
    if (*options.exact_packed_size < size) throw std::invalid_argument("script does not fit the requested packed size");
    size = *options.exact_packed_size;
  } else {
    // Two thirds of the text plus its NUL, rounded up: 100 decoded bytes need 68, and 68 * 3 / 2 =
    // 102 leaves room for 101.
    int64_t for_bound = (2 * (static_cast<int64_t>(decoded) + 1) + 2) / 3;
    if (size < kMinPackedSize) size = kMinPackedSize;
    if (size < for_bound) size = for_bound;
  }
  packed.resize(static_cast<size_t>(size), '\0');

  int32_t head_value = options.head_size.value_or(static_cast<int32_t>(size));
  std::string blob;
  if (options.extended_head) {
    put_i32(blob, kExtendedHeadMark);
    put_i32(blob, 0);
  }
  put_i32(blob, head_value);
  blob += packed;
  return blob;
}

bool header_is_valid(std::string_view header) {
  if (header.size() < 32 || header.substr(0, 4) != "0601") return false;
  for (size_t i = 0; i + 4 < header.size(); ++i)
    if (header[i] < '0' || header[i] > '9') return false;
  return true;
}

void split_lines(std::string_view text, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      ++i;
      // CR LF counts as one break, but LF CR as two, giving an empty line between.
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
}

ScriptCheck unpack_compiled_script(std::string_view blob, std::vector<std::string>& lines) {
  lines.clear();
  if (blob.size() < 4) return ScriptCheck::kShortHead;
  int64_t size = get_i32(blob, 0);
  size_t offset = 4;
  if (size == kExtendedHeadMark) {
    if (blob.size() < 12) return ScriptCheck::kShortHead;
    size = get_i32(blob, 8);
    offset = 12;
  }
  // The range test also rejects negative sizes, which makes the later cast to size_t sound.
  if (size < kMinPackedSize || size > kMaxPackedSize) return ScriptCheck::kSizeOutOfRange;
  if (static_cast<int64_t>(blob.size() - offset) < size) return ScriptCheck::kSizeBeyondScript;

  std::string text;
  size_t limit = static_cast<size_t>(size) * 3 / 2;
  Decode5Result r = DECODE_5(reinterpret_cast<const uint8_t*>(blob.data() + offset),
                             static_cast<size_t>(size), limit, text);
  // Other decoder endings are accepted with the text obtained so far; if that text is empty, the
  // header check below rejects it.
  if (r.status == Decode5Status::kBadCharacter || r.status == Decode5Status::kOutputFull)
    return ScriptCheck::kBadStream;

  std::vector<std::string> all;
  split_lines(text, all);
  if (all.empty()) return ScriptCheck::kBadHeader;
  for (char& c : all[0]) c = restore_header_byte(c);
  if (!header_is_valid(all[0])) return ScriptCheck::kBadHeader;
  all.erase(all.begin());
  for (size_t i = 0; i < all.size(); ++i) restore_line(all[i], i);
  // The caller's vector is filled only here, so each earlier return leaves it empty.
  lines = std::move(all);
  return ScriptCheck::kOk;
}

}  // namespace zrn::codec
