// Where picture bytes come from: files (at most kMaxPictureBytes, from a byte offset on), URLs
// (downloads capped at the same size) and container resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zrn {

// No picture a dialog shows is larger; a bigger file or download is refused, not read.
constexpr uint64_t kMaxPictureBytes = 64ull * 1024 * 1024;

// The bytes of a local file (an OS path) from `offset` on; nullopt when it cannot be read or
// is larger than kMaxPictureBytes.
std::optional<std::string> read_picture_file(const std::string& os_path, int64_t offset);
// The downloaded body from `offset` on; empty when the download failed or exceeded the cap.
std::string download_picture(const std::string& url, int64_t offset);

}  // namespace zrn
