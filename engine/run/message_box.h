// The engine's message boxes (INFO, WARN, ASK, QUERY, the run-time error): the support library's
// MSGBOX, which also writes the "title: text" line to standard error.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

int32_t engine_message_box(const std::string& title, const std::string& text, int32_t flags);

}  // namespace zrn
