// The input box scripts ask the user for a text with (masked for passwords).
#pragma once

#include <string>

namespace zrn {

// Shows a modal input query with the title as caption, the prompt, value as the initial text
// and masked input when password is set. Confirming replaces value and gives true; cancelling
// gives false and leaves value alone. "title: prompt" is written to standard error first. With
// ZRNRUN_NONINTERACTIVE=1, or without an application object, nothing is shown and the answer is
// a confirmed empty input.
bool INPUTBOX(const std::string& title, const std::string& prompt, std::string& value,
              bool password);

}  // namespace zrn
