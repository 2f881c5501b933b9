// The compiled-script form around the code stream: a head with the packed size, then the packed
// bytes; the first decoded line is a header that identifies the script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrn::codec {

constexpr int32_t kExtendedHeadMark = -501;
constexpr int64_t kMinPackedSize = 60;
constexpr int64_t kMaxPackedSize = 999000;
// "0601", 24 digits, 4 free characters.
constexpr std::string_view kDefaultHeader = "0601000000000000000000000000ZRN7";

struct PackOptions {
  std::string header{kDefaultHeader};
  bool extended_head = false;   // the 12-byte head: -501, a free field, then the size
  std::optional<int64_t> exact_packed_size;  // exactly this many packed bytes, no minimum applied
  std::optional<int32_t> head_size;          // written as the size instead of the true one
};

// Packs the header and the lines. The packed size is padded to at least 60 and so that the
// decoded text and its NUL fit the decoder's bound of size * 3 / 2. Throws std::invalid_argument
// for a line that cannot be packed (too long, or holding NUL, CR or LF) or an exact size that is
// too small.
std::string pack_compiled_script(const std::vector<std::string>& lines, const PackOptions& options = {});

enum class ScriptCheck {
  kOk,
  kShortHead,         // fewer bytes than the head needs
  kSizeOutOfRange,    // packed size outside 60-999000
  kSizeBeyondScript,  // head plus packed size longer than the compiled script
  kBadStream,         // a character above 255, or text beyond the output bound
  kBadHeader,         // header line missing, short, not "0601", or non-digits before its tail
};

// Head check, decode, split into lines, header check and removal, line restoring. `lines` holds
// the script lines only when the result is kOk.
ScriptCheck unpack_compiled_script(std::string_view blob, std::vector<std::string>& lines);

// A restored header passes when it has at least 32 characters, begins with "0601" and every
// character but the last four is a digit.
bool header_is_valid(std::string_view header);

// Splits decoded text at CR, LF or CR LF; a break at the very end adds no empty line.
void split_lines(std::string_view text, std::vector<std::string>& lines);

}  // namespace zrn::codec
