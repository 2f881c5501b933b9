// Font chooser: the test hook and the answer rules; the chooser itself is the toolkit's.
#include "support/gui/font_dialog.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {
namespace {

FontChooserAnswer g_answer = nullptr;

}  // namespace

void set_font_chooser_answer(FontChooserAnswer answer) { g_answer = answer; }

bool TZRNFontDialog::Execute() {
  if (g_answer) return g_answer(*this);
  if (no_one_to_answer()) return false;
  return loaded_ui_module()->choose_font(*this);
}

}  // namespace zrn
