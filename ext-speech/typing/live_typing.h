// Live dictation typed as it grows, and the correction at its end that leaves the application
// with the final text: in place when only a few local edits differ, else by erasing from the
// first difference, and never erasing once the user typed or clicked meanwhile.
#pragma once

#include <string>

namespace zrn::voice {

// `text` is the whole live text so far; only what it adds to LIVETYPED is typed. A text whose
// start changed is not typed (kept for the end), nor is anything while a
// modifier is held.
void LIVETYPE(const std::string& text);

// The end of the dictation: corrects LIVETYPED into `final_text` (erasing only when
// `allow_correction`) and writes the live log entry.
void RETYPELIVE(const std::string& final_text, bool allow_correction, const std::string& note);

}  // namespace zrn::voice
