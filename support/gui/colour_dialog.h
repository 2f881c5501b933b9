// The colour chooser @COLORDLG keeps with a dialog until a colour is confirmed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

class TZRNColorDialog {
 public:
  enum class ColorOptions { kNone, kFullOpen, kPreventFullOpen };  // no effect on this platform

  int32_t Color = 0;  // $00BBGGRR
  // Lines "Color" + letter A..P + "=" + hex digits of $BBGGRR; the chooser reads, never writes
  // them.
  std::vector<std::string> CustomColors;
  ColorOptions Options = ColorOptions::kNone;

  // Shows the chooser starting at Color with the custom colours; true when the user confirms,
  // Color then holding the chosen colour. With ZRNRUN_NONINTERACTIVE=1, or without an
  // application object, nothing is shown and the chooser counts as cancelled.
  bool Execute();
};

// Stands in for the user in tests (nullptr restores the window); may change Color.
using ColourChooserAnswer = bool (*)(TZRNColorDialog& chooser);
void set_colour_chooser_answer(ColourChooserAnswer answer);

}  // namespace zrn
