/*
 * Applies the parts of an element's set-up that several types have in common: hint, option loop,
 * named style, cursor, save key and number ranges. The hint and the option loop consume items from
 * the caller's argument reader, so they must run in the order in which the script wrote them. The
 * style steps work on the element directly and build on each other: font first, then colours.
 */
#include "dialogs/element_options.h"

#include "dialogs/element_args.h"
#include "dialogs/zrn_dialog.h"
#include "engine/params/scanner.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {

void hint_step(TZRNDialog& dialog, TControl& element, ElementArgs& args) {
  // The item is read even when it turns out empty; otherwise the first option would be taken from
  // the wrong place.
  const std::string hint = args.next_item();
  if (!hint.empty()) dialog.SETTOOLTIP(&element, hint);
}

void for_each_option(ElementArgs& args,
                     const std::function<void(const std::string& opt, const std::string& word)>& apply) {
  while (!args.used_up()) {
    const std::string opt = args.next_item();
    if (!opt.empty()) apply(opt, upper_ascii(opt));
  }
}

void apply_style_font(TZRNDialog& dialog, TControl& element, const TStyle& style) {
  // Starting from the dialog's font discards what the element had, colour included. The flags are
  // only added, so a style cannot turn off a bold dialog font.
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
  // Empty text needs its own test, since find would report it at position 0.
  if (upper_word.empty() || kCursorTable.find(upper_word) == std::string_view::npos) return false;
  element.SetCursor(CURSORSTYLE(upper_word));
  return true;
}

bool text_to_int(std::string_view text, int32_t& value) {
  // INT32_MIN marks a failed conversion, but it is also a valid number. The second call tells them
  // apart: for "-2147483648" it still gives a non-zero result, for text that is no number it gives
  // 0.
  value = TEXTTOINTDEF(text, INT32_MIN);
  return value != INT32_MIN || TEXTTOINTDEF(text, 0) != 0;
}

RangeParts range_parts(const std::string& range) {
  RangeParts parts;
  std::string rest = range;
  // Each call takes its part off the front of rest: "0|100|5" gives 0, then 100, and leaves 5 as
  // the step.
  parts.min = RTUTILS::NEXTITEM(rest, '|');
  parts.max = RTUTILS::NEXTITEM(rest, '|');
  parts.step = rest;
  return parts;
}

std::string save_key_of(const TControl& element, const std::string& word) {
  const std::string key = trim_text(word.size() > 4 ? word.substr(4, 255) : std::string());
  return key.empty() ? element.Name() : key;
}

void apply_style_colours(TControl& element, const TStyle& style) {
  if (style.background != -1) element.SetColor(style.background);
  TFont f = element.Font();
  f.Color = style.text_colour;
  element.SetFont(f);
}

TAlignment style_alignment(const TStyle& style, TAlignment current) {
  static constexpr TAlignment kAlignments[] = {TAlignment::taLeftJustify, TAlignment::taRightJustify,
                                               TAlignment::taCenter};
  // The range test guards the array index as well as choosing the fallback.
  return style.alignment >= 0 && style.alignment < 3 ? kAlignments[style.alignment] : current;
}

void mouse_over_option(TZRNDialog& dialog, TControl& element) {
  TZRNDialog* d = &dialog;
  element.OnMouseEnter = [d](TComponent* s) { d->MouseEnterEvent(s); };
  element.OnMouseLeave = [d](TComponent* s) { d->MouseLeaveEvent(s); };
}

}  // namespace zrn
