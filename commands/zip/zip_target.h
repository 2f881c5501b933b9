// Where an extracted entry goes: the folders below the destination are made and opened one by
// one without following any link, so a link already in the destination can never carry a
// write outside it, and the file itself is written by the shared safe save (temporary file,
// renamed over an existing file only once the entry is complete and checked).
#pragma once

#include <string>
#include <string_view>

#include "support/safe_file.h"

namespace zrn {

class ZipTarget {
 public:
  ZipTarget() = default;
  ~ZipTarget();
  ZipTarget(const ZipTarget&) = delete;
  ZipTarget& operator=(const ZipTarget&) = delete;

  // Opens the folder of entry `name` below `folder` (script paths), making what is missing;
  // a name ending in "/" makes the folder itself. False with GZIPERROR set.
  bool open(const std::string& folder, const std::string& name);
  bool is_folder() const { return m_leaf.empty(); }
  int dir() const { return m_dir; }
  const std::string& leaf() const { return m_leaf; }

 private:
  int m_dir = -1;
  std::string m_leaf;
};

// Writes one entry's bytes to its place; false with GZIPERROR set, an existing file kept.
bool zip_write_target(const std::string& folder, const std::string& name, std::string_view bytes);

}  // namespace zrn
