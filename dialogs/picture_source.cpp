/*
 * Reads picture bytes from disk or a URL and drops those before the offset.
 */
#include "dialogs/picture_source.h"

#include <sys/stat.h>

#include "support/programs.h"
#include "support/safe_file.h"

namespace zrn {

std::optional<std::string> read_picture_file(const std::string& os_path, int64_t offset) {
  struct stat st {};
  if (::stat(os_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Checked before reading, so an oversized file never gets into memory.
  if (static_cast<uint64_t>(st.st_size) > kMaxPictureBytes) return std::nullopt;
  auto bytes = read_whole_file(os_path);
  if (!bytes) return std::nullopt;
  if (offset > 0) {
    // An offset at or past the end gives an empty string, not nullopt: of 10 bytes, offset 4
    // leaves 6 and offset 10 leaves none.
    if (static_cast<uint64_t>(offset) >= bytes->size()) return std::string();
    bytes->erase(0, static_cast<size_t>(offset));
  }
  return bytes;
}

std::string download_picture(const std::string& url, int64_t offset) {
  std::string body;
  LOADURLCROSSOS(url, body, kMaxPictureBytes);
  if (offset > 0) {
    if (static_cast<uint64_t>(offset) >= body.size()) return std::string();
    body.erase(0, static_cast<size_t>(offset));
  }
  return body;
}

}  // namespace zrn
