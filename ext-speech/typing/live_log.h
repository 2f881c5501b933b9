// The live log: one French entry per end of dictation explaining what was typed live, what the
// final text was and what the correction did. The file keeps the newest 200 entries.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// Every CR LF, LF or CR becomes the two characters backslash and n.
std::string LOGESCAPE(const std::string& text);

// Writes an entry while LIVELOGPATH is set (texts in UTF-8).
void LIVELOGENTRY(const std::string& typed, const std::string& final_text,
                  const std::string& label, const std::string& note, int32_t backspaces);

// Appends "=== " + entry + CR LF, dropping all but the newest 199 earlier entries. The file is
// replaced through a temporary file; a path that names a link or no regular file is left alone.
void LIVELOGAPPEND(const std::string& path, const std::string& entry);

// The text of the focused field, which other applications do not hand out here: always empty.
std::string READBACK(int32_t most_units);

}  // namespace zrn::voice
