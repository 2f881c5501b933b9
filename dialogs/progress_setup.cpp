#include "dialogs/progress_setup.h"

#include "controls/progress_bar.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/params/scanner.h"

namespace zrn {
namespace {

// Options matched by their first three characters, at the first place they occur.
constexpr std::string_view kProgressWords = "CLICKSMOOTHVERHOR";
enum ProgressWord : int { kClick = 1, kSmooth = 6, kVertical = 12, kHorizontal = 15 };

}  // namespace

TControl* create_progress(TZRNDialog& dialog) {
  auto* p = new TZRNProgress(&dialog);
  if (dialog.dark) {
    p->SETBARCOLOR(0x2B2B2B);
    p->SETSELECTIONCOLOR(0xD77800);
  }
  return p;
}

void setup_progress(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& p = static_cast<TZRNProgress&>(element);
  p.SETPOSITION(args.next_number(0));
  hint_step(d, p, args);
  auto click = [&d](TComponent* s) { d.ControlClickEvent(s); };
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      // Both colours follow a style that gives a background; a text colour of -1 leaves the
      // filled part automatic.
      if (style->background != -1) {
        p.SETBARCOLOR(style->background);
        p.SETSELECTIONCOLOR(style->text_colour);
      }
    } else if (cursor_option(p, word)) {
    } else {
      switch (keyword_pos(kProgressWords, word.substr(0, 3))) {
        case kClick: p.OnClick = click; break;
        case kSmooth: p.Smooth = true; break;
        case kVertical: p.SETORIENTATION(TProgressBarOrientation::pbVertical); break;
        case kHorizontal: p.SETORIENTATION(TProgressBarOrientation::pbHorizontal); break;
        default: ERRNO = 16; break;
      }
    }
  });
  if (d.design_mode) p.OnClick = click;
}

}  // namespace zrn
