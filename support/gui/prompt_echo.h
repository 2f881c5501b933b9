// What the message box, the input box and the folder chooser share: the line each writes to
// standard error before it shows anything, and the test for a session nobody can answer.
#pragma once

#include <string>

namespace zrn {

// Writes "title: text" (the text alone for an empty title) and a line break to standard error
// and flushes it, so the prompt is visible in a terminal whether or not a window opens.
void echo_prompt_line(const std::string& title, const std::string& text);

// True with ZRNRUN_NONINTERACTIVE=1 or when there is no widget application to show a window in.
bool no_one_to_answer();

}  // namespace zrn
