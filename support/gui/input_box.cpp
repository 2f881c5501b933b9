/*
 * Asks for a text through the loaded toolkit module, after echoing the prompt.
 */
#include "support/gui/input_box.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {

bool INPUTBOX(const std::string& title, const std::string& prompt, std::string& value,
              bool password) {
  echo_prompt_line(title, prompt);
  if (no_one_to_answer()) {
    // Since the result is true, initial text left here would pass for a confirmed answer.
    value.clear();
    return true;
  }
  return loaded_ui_module()->input_box(title, prompt, value, password);
}

}  // namespace zrn
