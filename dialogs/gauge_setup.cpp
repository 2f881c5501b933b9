/*
 * Creates the three gauges and reads their items: a position first, then the hint step, then
 * options through the shared gauge_options loop. Each set-up hands that loop one function for its
 * colours and one for its own words, so only these differ between the types. Clicks and
 * design-mode mouse presses are routed back to the dialog, which the handlers hold by reference.
 */
#include "dialogs/gauge_setup.h"

#include <functional>

#include "controls/level_indicator.h"
#include "controls/pie_chart.h"
#include "controls/scope.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/params/scanner.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

constexpr std::string_view kScopeWords = "CLICKFASTSLOWMEDIUM";
// Each value is the 1-based start of its word in kScopeWords: CLICK fills 1 to 5, so FAST starts
// at 6, SLOW at 10 and MEDIUM at 14. A change to the words must shift these numbers too.
enum ScopeWord : int { kClick = 1, kFast = 6, kSlow = 10, kMedium = 14 };

// The option loop of the three gauges: a named style gives both colours whenever its background
// is valid (a text colour of -1 is applied as it comes), then the cursor names, then the
// type's own words.
void gauge_options(TZRNDialog& d, TControl& g, ElementArgs& args,
                   const std::function<void(TColor background, TColor text)>& style_colours,
                   const std::function<bool(const std::string& word)>& own_word) {
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      // A style without a valid background still uses up the option: no colour changes and no
      // error is set.
      if (style->background != -1) style_colours(style->background, style->text_colour);
    } else if (cursor_option(g, word)) {
    } else if (!own_word(word)) {
      // The loop goes on after an unknown word, so the other options still take effect.
      ERRNO = 16;
    }
  });
}

TNotifyEvent click_of(TZRNDialog& d) {
  return [&d](TComponent* s) { d.ControlClickEvent(s); };
}

// LEVEL and PIECHART: a position kept within 0..100, then CLICK as their only word.
template <typename Gauge>
void setup_bar_gauge(TZRNDialog& d, Gauge& g, ElementArgs& args,
                     const std::function<void(TColor, TColor)>& style_colours) {
  g.SETPOSITION(args.next_number(0));
  hint_step(d, g, args);
  gauge_options(d, g, args, style_colours, [&](const std::string& word) {
    if (word != "CLICK") return false;
    g.OnClick = click_of(d);
    return true;
  });
  // In design mode the click is wired even when the script gave no CLICK.
  if (d.design_mode) g.OnClick = click_of(d);
}

}  // namespace

TControl* create_scope(TZRNDialog& dialog) { return new TZRNScope(&dialog); }

void setup_scope(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& s = static_cast<TZRNScope&>(element);
  s.Position = static_cast<int32_t>(VALSTR(args.next_trimmed("0")));
  hint_step(d, s, args);
  s.Basecolor = 0x008000;
  // Started before the options are read; design mode stops it again below, whatever speed was
  // chosen.
  s.SETACTIVE(true);
  gauge_options(
      d, s, args,
      [&](TColor background, TColor text) {
        s.ScopeColor = background;
        s.Linecolor = text;
      },
      [&](const std::string& word) {
        switch (keyword_pos(kScopeWords, word)) {
          // Kept for the script's sake: a scope hears no clicks.
          case kClick: s.OnClick = click_of(d); return true;
          // The interval is the speed turned round: 1 for FAST, 50 for MEDIUM, 100 for SLOW.
          case kFast: s.SETINTERVAL(1); return true;
          case kSlow: s.SETINTERVAL(100); return true;
          case kMedium: s.SETINTERVAL(50); return true;
          default: return false;
        }
      });
  if (d.design_mode) {
    s.SETACTIVE(false);
    s.OnMouseDown = [&d](TComponent* sender, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(sender, b, x, y); };
  }
}

TControl* create_level(TZRNDialog& dialog) { return new TZRNIndicator(&dialog); }

void setup_level(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& g = static_cast<TZRNIndicator&>(element);
  setup_bar_gauge(d, g, args, [&](TColor background, TColor text) {
    g.SETBACKGROUND(background);
    g.SETFOREGROUND(text);
  });
}

TControl* create_piechart(TZRNDialog& dialog) { return new TZRNPieChart(&dialog); }

void setup_piechart(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& g = static_cast<TZRNPieChart&>(element);
  // The style's background becomes the base colour and its text colour the used part.
  setup_bar_gauge(d, g, args, [&](TColor background, TColor text) {
    g.SETBASECOLOR(background);
    g.SETUSEDCOLOR(text);
  });
}

}  // namespace zrn
