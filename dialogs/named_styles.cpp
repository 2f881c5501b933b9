// DIALOG ADD,STYLE: definitions of six items each (name, font name, size, flags, background,
// text colour) until an empty name. Names are kept whole, so a long name still matches itself.
#include "dialogs/element_args.h"
#include "dialogs/menu_bar.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// Flag letters; the last alignment letter wins.
void apply_flags(TStyle& s, const std::string& flags) {
  for (char c : upper_ascii(flags)) {
    switch (c) {
      case 'B': s.bold = true; break;
      case 'I': s.italic = true; break;
      case 'S': s.strikeout = true; break;
      case 'U': s.underline = true; break;
      case 'L': s.alignment = 0; break;
      case 'R': s.alignment = 1; break;
      case 'C': s.alignment = 2; break;
      default: break;
    }
  }
}

}  // namespace

void define_styles(TZRNDialog& d, ElementArgs& args) {
  for (;;) {
    const std::string name = upper_ascii(args.next_item());
    if (name.empty()) return;
    if (d.GETSTYLE(name)) {
      ERRNO = 3;
      for (int i = 0; i < 5; ++i) args.next_item();
      continue;
    }
    TStyle s;
    s.name = name;
    const std::string font_name = args.next_item();
    const int32_t size = args.next_number(0);
    const std::string flags = args.next_item();
    const std::string background = args.next_item();
    const std::string text_colour = args.next_item();
    s.background = STCOLOR(background);
    s.text_colour = STCOLOR(text_colour);
    if (d.dark && trim_text(text_colour).empty()) s.text_colour = 0xFFFFFF;
    s.font_name = font_name;
    s.font_size = size > 5 ? size : 0;
    apply_flags(s, flags);
    d.styles.push_back(std::move(s));
  }
}

}  // namespace zrn
