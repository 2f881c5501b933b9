// The font chooser of @FONTDLG; it lives for one call only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zrn {

struct ChooserFont {
  std::string face;
  int32_t size = 8;  // points
  bool bold = false, italic = false, underline = false, strikeout = false;
  int32_t colour = 0;  // $00BBGGRR
};

class TZRNFontDialog {
 public:
  // Flag numbers of Options, in the toolkit's order fdAnsiOnly .. fdApplyButton.
  static constexpr int kEffects = 2;     // colour and effect choices
  static constexpr int kLimitSize = 13;  // MinFontSize and MaxFontSize apply

  ChooserFont Font;
  std::array<bool, 16> Options{};
  int32_t MinFontSize = 0, MaxFontSize = 0;

  // Shows the chooser with Font; true when the user confirms, Font then holding the chosen font.
  // With ZRNRUN_NONINTERACTIVE=1, or without an application object, nothing is shown and the
  // chooser counts as cancelled.
  bool Execute();
};

// Stands in for the user in tests (nullptr restores the window); may change Font.
using FontChooserAnswer = bool (*)(TZRNFontDialog& chooser);
void set_font_chooser_answer(FontChooserAnswer answer);

}  // namespace zrn
