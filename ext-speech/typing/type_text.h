// Typing a text into the application in front, as key events: characters through the poster's
// character keys, line feeds as Shift+Return, in batches with pauses so the application keeps up.
#pragma once

#include <string>

namespace zrn::voice {

// Clears TYPEINCOMPLETE, then types; true when every key was taken (else TYPEINCOMPLETE is set
// and the log tells how many). Live typing tags its keys as the extension's own and does not
// wait for held modifiers.
bool TYPETEXT(const std::u16string& text, bool live);
bool TYPETEXT(const std::string& utf8, bool live);

}  // namespace zrn::voice
