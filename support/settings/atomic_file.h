// Whole-file reads and atomic replacement: the new content goes to a temporary file beside the
// target and is renamed over it, so a reader or a crash sees either the old or the new file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrn {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::string& path);
// Raises EFCreateError ("Unable to create file "<shown_name>"") when the file cannot be written;
// the old file is then left as it was. A link is followed and its target replaced.
void write_file_atomically(const std::string& path, std::string_view bytes, const std::string& shown_name);

}  // namespace zrn
