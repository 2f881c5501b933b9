#include "engine/run/message_box.h"

#if __has_include("support/gui/msgbox.h")
#include "support/gui/msgbox.h"
#define ZRN_HAVE_MSGBOX 1
#else
#include <cstdio>
#endif

namespace zrn {

int32_t engine_message_box(const std::string& title, const std::string& text, int32_t flags) {
#ifdef ZRN_HAVE_MSGBOX
  return MSGBOX(title, text, flags);
#else
  // Until the message box lands: its standard-error line and the default button's answer.
  std::string line = title.empty() ? text : title + ": " + text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  switch (flags & 15) {
    case 1: return 1;   // OK/Cancel -> OK
    case 4: return 6;   // Yes/No -> Yes
    default: return 1;
  }
#endif
}

}  // namespace zrn
