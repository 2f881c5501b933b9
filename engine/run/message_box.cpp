/*
 * Passes the engine's message boxes to MSGBOX, keeping the flags' low 16 bits.
 */
#include "engine/run/message_box.h"

#include "support/gui/msgbox.h"

namespace zrn {

int32_t engine_message_box(const std::string& title, const std::string& text, int32_t flags) {
  return MSGBOX(title, text, static_cast<uint16_t>(flags));
}

}  // namespace zrn
