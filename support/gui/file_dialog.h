// The file chooser a dialog keeps for @FILEDLG: filter, start folder, file name and options
// survive between calls, as the user expects of a chooser that remembers where it was.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

class TZRNFileDialog {
 public:
  // Pairs "description|pattern|description|pattern..."; a pattern may list several masks with ";".
  std::string Filter;
  std::string InitialDir;  // a script path; empty: the chooser's own choice (see SETINITIALDIR)
  std::string FileName;    // proposed name in, chosen name out (the first of a multiple choice)
  int32_t FilterIndex = 1; // 1-based pair for the default extension; the chooser shows pair 1
                           // first and executing does not change it
  bool multi_select = false;

  // Stores a start folder without a trailing backslash, except where it ends a drive root ("C:\")
  // or is the whole path.
  void SETINITIALDIR(const std::string& path);

  // Shows the save chooser (save) or the open chooser; true when the user confirms. With
  // ZRNRUN_NONINTERACTIVE=1, or without an application object, nothing is shown and the
  // chooser counts as cancelled.
  bool Execute(bool save);
};

// Stands in for the user in tests: called instead of showing a window (nullptr restores the
// window). The answerer may change FileName and returns whether it confirms.
using FileChooserAnswer = bool (*)(TZRNFileDialog& chooser, bool save);
void set_file_chooser_answer(FileChooserAnswer answer);

// Qt's name-filter form of Filter: one "description (masks)" entry per pair.
std::string qt_name_filters_of(const std::string& filter);

}  // namespace zrn
