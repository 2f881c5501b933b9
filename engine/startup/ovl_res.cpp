/*
 * Builds an index of the named resources by stepping back over the script to the section's own
 * trailer, then walking the entries forward. The index holds positions and sizes, not data. A
 * lookup searches it in memory and then opens the container again for the bytes of the one entry
 * found, so the scan and the reads must use the same path.
 */
#include "engine/startup/ovl_res.h"

#include "engine/startup/container.h"
#include "engine/startup/container_file.h"
#include "support/ascii.h"

namespace zrn {
namespace {

struct ResourceState {
  bool loaded = false;  // OVLRESLOADED: set before scanning, so a failed scan is never repeated
  std::vector<TOvlEntry> index;  // OVLRESINDEX
};

ResourceState& state() {
  static ResourceState s;
  return s;
}

}  // namespace

std::vector<TOvlEntry> scan_resource_section(const std::string& path) {
  std::vector<TOvlEntry> index;
  ContainerFile file(path);
  if (!file.is_open()) return index;
  int64_t size = file.size();
  if (size < 32) return index;
  std::string magic;
  if (!file.read(size - 8, 8, magic) || magic != kScriptMagic) return index;
  int64_t length = 0;
  // Two 16-byte trailers must fit besides the script. The limit of size - 32 keeps script_start at
  // 16 or more, so the reads in front of it never get a negative offset.
  if (!file.read_i64(size - 16, length) || length <= 0 || length > size - 32) return index;
  int64_t script_start = size - 16 - length;
  if (!file.read(script_start - 8, 8, magic) || magic != kResourceMagic) return index;
  int64_t entries_length = 0;
  if (!file.read_i64(script_start - 16, entries_length) || entries_length <= 0 ||
      entries_length > script_start - 16)
    return index;

  // With size 200, length 100 and entries_length 40, script_start is 84, end is 68 and the first
  // entry begins at 28.
  const int64_t end = script_start - 16;
  int64_t pos = end - entries_length;
  // Each field is read only when it lies wholly before the end of the entry region.
  auto read_field = [&](int64_t count, std::string& out) {
    if (count > end - pos || !file.read(pos, count, out)) return false;
    pos += count;
    return true;
  };
  // Six bytes are the smallest entry: two length bytes, both names empty, and the 4-byte size.
  while (pos + 6 <= end) {
    TOvlEntry entry;
    std::string len, size_bytes;
    if (!read_field(1, len) || !read_field(static_cast<uint8_t>(len[0]), entry.type)) break;
    if (!read_field(1, len) || !read_field(static_cast<uint8_t>(len[0]), entry.name)) break;
    if (!read_field(4, size_bytes)) break;
    for (int i = 0; i < 4; ++i)
      entry.size |= static_cast<uint32_t>(static_cast<uint8_t>(size_bytes[i])) << (8 * i);
    entry.offset = pos;
    // The sum is made in 64 bits, so even the largest 32-bit size cannot wrap round and pass as
    // fitting.
    if (entry.offset + static_cast<int64_t>(entry.size) > end) break;
    pos = entry.offset + entry.size;
    index.push_back(std::move(entry));
  }
  return index;
}

std::optional<std::string> read_resource_entry(const std::string& path, const TOvlEntry& entry) {
  ContainerFile file(path);
  if (!file.is_open()) return std::nullopt;
  std::string data;
  // An entry without data yields an empty string, which callers can tell from nullopt.
  if (entry.size != 0 && !file.read(entry.offset, entry.size, data)) return std::nullopt;
  return data;
}

const TOvlEntry* find_resource_entry(const std::vector<TOvlEntry>& index, const std::string& type,
                                     const std::string& name) {
  for (const TOvlEntry& e : index)
    if (ascii_iequal(e.type, type) && ascii_iequal(e.name, name)) return &e;
  return nullptr;
}

std::optional<std::string> OVLRESOPEN(const std::string& type, const std::string& name) {
  ResourceState& s = state();
  if (!s.loaded) {
    s.loaded = true;
    s.index = scan_resource_section(OVLRESPATH());
  }
  // The pointer refers into the static index, which is not changed after the first call.
  const TOvlEntry* entry = find_resource_entry(s.index, type, name);
  if (entry == nullptr) return std::nullopt;
  return read_resource_entry(OVLRESPATH(), *entry);
}

}  // namespace zrn
