// Named resources of the container: raw bytes that scripts and dialogs load by type and name.
// The section sits in front of the script: entries back to back, then their length R (signed
// 64-bit) and "ZRNR0001". Entry: type length (1 byte), type, name length (1 byte), name, data
// size (unsigned 32-bit little-endian), data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrn {

struct TOvlEntry {
  std::string type;
  std::string name;
  int64_t offset = 0;  // file position of the first data byte
  uint32_t size = 0;
};

// The index of the container at `path`: empty when the section is missing or fails a check; an
// entry that does not fit the entry region ends the scan, keeping the entries before it.
std::vector<TOvlEntry> scan_resource_section(const std::string& path);
// The data of `entry`, read afresh from `path`; nullopt when it cannot be read.
std::optional<std::string> read_resource_entry(const std::string& path, const TOvlEntry& entry);
// First entry whose type and name equal the given ones ignoring ASCII letter case.
const TOvlEntry* find_resource_entry(const std::vector<TOvlEntry>& index, const std::string& type,
                                     const std::string& name);

// The resource of this process's container (OVLRESPATH). The section is scanned once per process
// at the first call; each call reads just the entry's bytes. nullopt: no match or unreadable.
std::optional<std::string> OVLRESOPEN(const std::string& type, const std::string& name);

}  // namespace zrn
