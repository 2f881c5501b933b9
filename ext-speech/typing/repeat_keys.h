// Repeated presses (erasing, moving the cursor), releasing held modifiers, and the KEY command.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// n presses of Backspace, after waiting for held modifiers; true when every key was taken.
bool BACKSPACES(int32_t n);
// n presses of an extended key (arrows, Delete); true when every key was taken.
bool REPEATKEY(int32_t vk, int32_t n);
// Key-ups for the modifiers held now, their bits added to MODSRELEASED.
bool RELEASEHELDMODIFIERS();

// KEY spec,count: the "+"-joined keys pressed together, count times (1 to 5,000). An unknown
// key name sets "Unknown key: " + name and sends nothing.
void KEYCOMMAND(const std::string& spec, int32_t count);

}  // namespace zrn::voice
