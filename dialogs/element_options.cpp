#include "dialogs/element_options.h"

#include "dialogs/element_args.h"
#include "dialogs/zrn_dialog.h"
#include "engine/params/scanner.h"
#include "support/names.h"

namespace zrn {

void hint_step(TZRNDialog& dialog, TControl& element, ElementArgs& args) {
  const std::string hint = args.next_item();
  if (!hint.empty()) dialog.SETTOOLTIP(&element, hint);
}

void apply_style_font(TZRNDialog& dialog, TControl& element, const TStyle& style) {
  TFont f = dialog.Font();
  if (!style.font_name.empty()) f.Name = style.font_name;
  if (style.font_size > 0) f.Size = style.font_size;
  if (style.bold) f.Style |= fsBold;
  if (style.italic) f.Style |= fsItalic;
  if (style.underline) f.Style |= fsUnderline;
  if (style.strikeout) f.Style |= fsStrikeOut;
  element.SetFont(f);
}

bool cursor_option(TControl& element, const std::string& upper_word) {
  constexpr std::string_view kCursorTable =
      "_____NONE__ARROW_CROSS_IBEAM_SIZE__NESW__NS____NWSE__WE____UP____WAIT__DRAG__NODROPHSPLITVSPLITMULTIDSQLW__NO____APPST_HELP__HAND__CUSTOM";
  if (upper_word.empty() || kCursorTable.find(upper_word) == std::string_view::npos) return false;
  element.SetCursor(CURSORSTYLE(upper_word));
  return true;
}

}  // namespace zrn
