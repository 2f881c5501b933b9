// Colour chooser: the test hook and the answer rules; the chooser itself is the toolkit's.
#include "support/gui/colour_dialog.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {
namespace {

ColourChooserAnswer g_answer = nullptr;

}  // namespace

void set_colour_chooser_answer(ColourChooserAnswer answer) { g_answer = answer; }

bool TZRNColorDialog::Execute() {
  if (g_answer) return g_answer(*this);
  if (no_one_to_answer()) return false;
  return loaded_ui_module()->choose_colour(*this);
}

}  // namespace zrn
