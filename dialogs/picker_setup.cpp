#include "dialogs/picker_setup.h"

#include "controls/colour_grid.h"
#include "controls/month_calendar.h"
#include "controls/time_box.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/gauge_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/dialog_services.h"
#include "engine/params/scanner.h"

namespace zrn {
namespace {

constexpr std::string_view kCalendarWords = "CLICKNOGRIDNOBORDER";
enum CalendarWord : int { kCalClick = 1, kNoGrid = 6, kCalNoBorder = 12 };
// Whole words are searched: LOWERED is not in the text, LOW and LOWER are.
constexpr std::string_view kTimeWords = "CLICKNOBORDERLOWERNOSECS";
enum TimeWord : int { kTimeClick = 1, kTimeNoBorder = 6, kLower = 14, kNoSecs = 19 };

TNotifyEvent click_of(TZRNDialog& d) {
  return [&d](TComponent* s) { d.ControlClickEvent(s); };
}

// The grid tells which button made its click; the click event would empty that again, so the
// grid's word is put back once the event is queued.
TNotifyEvent grid_click_of(TZRNDialog& d) {
  return [&d](TComponent* s) {
    const std::string button = MOUSEBUTTON;
    d.ControlClickEvent(s);
    MOUSEBUTTON = button;
  };
}

// The option loop of CALENDAR and TIME: a named style gives the font part, Color when its
// background is valid and Font.Color always; then cursor names; then the packed words.
template <typename Apply>
void picker_options(TZRNDialog& d, TControl& e, ElementArgs& args, std::string_view words, Apply apply) {
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, e, *style);
      apply_style_colours(e, *style);
    } else if (cursor_option(e, word)) {
    } else if (!apply(keyword_pos(words, word))) {
      ERRNO = 16;
    }
  });
}

}  // namespace

TControl* create_calendar(TZRNDialog& dialog) { return new TZRNCalendar(&dialog); }

void setup_calendar(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& cal = static_cast<TZRNCalendar&>(element);
  const std::string date = args.next_item();
  if (!date.empty()) set_calendar(d, &cal, date);
  hint_step(d, cal, args);
  picker_options(d, cal, args, kCalendarWords, [&](int pos) {
    switch (pos) {
      case kCalClick: cal.OnClick = click_of(d); return true;
      case kNoGrid: cal.SETGRIDLINEWIDTH(0); return true;
      case kCalNoBorder: cal.SETBORDERSTYLE(TGridBorderStyle::bsNone); return true;
      default: return false;
    }
  });
  if (d.design_mode) cal.OnClick = click_of(d);
}

TControl* create_time(TZRNDialog& dialog) { return new TZRNTimeBox(&dialog); }

void setup_time(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNTimeBox&>(element);
  hint_step(d, t, args);
  picker_options(d, t, args, kTimeWords, [&](int pos) {
    switch (pos) {
      case kTimeClick: t.OnClick = click_of(d); return true;
      case kTimeNoBorder: t.SETBEVELOUTER(TPanelBevel::bvNone); return true;
      case kLower: t.SETBEVELOUTER(TPanelBevel::bvLowered); return true;
      case kNoSecs: t.Seconds = false; return true;
      default: return false;
    }
  });
  if (d.design_mode) t.OnClick = click_of(d);
}

TControl* create_colorgrid(TZRNDialog& dialog) { return new TZRNColorGrid(&dialog); }

void setup_colorgrid(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& g = static_cast<TZRNColorGrid&>(element);
  g.SETCOLOR(args.next_item());
  hint_step(d, g, args);
  for_each_option(args, [&](const std::string&, const std::string& word) {
    if (cursor_option(g, word)) {
    } else if (word == "CLICK") {
      g.OnClick = grid_click_of(d);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) g.OnClick = grid_click_of(d);
}

}  // namespace zrn
