#include "dialogs/aniicon_setup.h"

#include "controls/ani_icon.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/load_picture.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"

namespace zrn {
namespace {

// The picture is the animation; it starts as soon as it is loaded. False when it failed.
bool load_animation(TZRNAniIcon& a, const std::string& spec) {
  bool loaded = false;
  try {
    loaded = LOADPICTURE(&a, spec);
  } catch (...) {
  }
  if (loaded) a.SETANIMATED(true);
  return loaded;
}

void on_click(TZRNDialog& d, TZRNAniIcon& a) {
  a.OnClick = [&d](TComponent* c) { d.ControlClickEvent(c); };
}

}  // namespace

TControl* create_aniicon(TZRNDialog& dialog) { return new TZRNAniIcon(&dialog); }

void setup_aniicon(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& a = static_cast<TZRNAniIcon&>(element);
  const std::string picture = args.next_item();
  if (!picture.empty() && !load_animation(a, picture)) {
    ERRNO = 21;
    return;
  }
  hint_step(d, a, args);
  // A word is placed by where it occurs in this text: CLICK at its start, TRANSPARENT after it.
  static constexpr std::string_view kWords = "CLICKTRANSPARENT";
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      if (style->background != -1) a.SetColor(style->background);
    } else if (cursor_option(a, word)) {
    } else if (const size_t at = kWords.find(word); at == 0) {
      on_click(d, a);
    } else if (at == 5) {
      a.Transparent = true;
      a.Invalidate();
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) {
    on_click(d, a);
    a.design_outline = true;
  }
}

void set_aniicon(TZRNDialog&, TControl* element, const std::string& value) {
  OK = load_animation(*static_cast<TZRNAniIcon*>(element), value);
}

}  // namespace zrn
