// What a dialog keeps of @FILEDLG and @COLORDLG between calls (ScriptDialog::kept_choosers).
#pragma once

#include <memory>

#include "support/gui/colour_dialog.h"
#include "support/gui/file_dialog.h"

namespace zrn {

struct KeptChoosers {
  std::unique_ptr<TZRNFileDialog> file;
  std::unique_ptr<TZRNColorDialog> colour;
};

}  // namespace zrn
