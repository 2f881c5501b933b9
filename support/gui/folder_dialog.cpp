/*
 * Asks for a folder through the loaded toolkit module, echoing the prompt first even when nobody
 * can answer.
 */
#include "support/gui/folder_dialog.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {

bool SELECTFOLDERDLG(const std::string& caption, std::string& folder) {
  echo_prompt_line(caption, folder);
  if (no_one_to_answer()) return false;
  return loaded_ui_module()->choose_folder(caption, folder);
}

}  // namespace zrn
