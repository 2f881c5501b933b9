/*
 * Unpacks the arguments of the typing sub-commands and hands them to the functions that do the
 * work. Arguments are read strictly in order, so the sequence of next calls is the parameter
 * order.
 */
#include "ext-speech/typing/typing_commands.h"

#include <mutex>

#include "ext-speech/typing/live_log.h"
#include "ext-speech/typing/live_typing.h"
#include "ext-speech/typing/repeat_keys.h"
#include "ext-speech/typing/type_text.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

void TYPESUBCOMMAND(CommandCall& c) {
  const std::string text = c.args.next();
  if (c.args.next_upper() == "LIVE") {
    LIVETYPE(text);
  } else {
    TYPETEXT(text, false);
  }
}

void RETYPESUBCOMMAND(CommandCall& c) {
  const std::string final_text = c.args.next();
  // Anything but "1", including a missing argument, forbids erasing.
  const bool allow_correction = c.args.next_trimmed() == "1";
  const std::string note = c.args.next();
  RETYPELIVE(final_text, allow_correction, note);
}

void KEYSUBCOMMAND(CommandCall& c) {
  const std::string spec = c.args.next_trimmed();
  // A missing or malformed count means one press; KEYCOMMAND clamps the others.
  const int32_t count = c.args.next_number(1);
  if (spec.empty()) {
    c.result = kStatusMissingParameter;
    return;
  }
  KEYCOMMAND(spec, count);
}

void LIVENOTESUBCOMMAND(CommandCall& c) {
  const std::string final_text = c.args.next();
  const std::string note = c.args.next();
  // Nothing is typed here: the entry records an empty live text and no backspaces.
  LIVELOGENTRY("", final_text, "rien n'avait ete tape au fil de la voix", note, 0);
}

}  // namespace zrn::voice
