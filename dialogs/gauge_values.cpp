#include "dialogs/gauge_values.h"

#include "controls/colour_grid.h"
#include "controls/level_indicator.h"
#include "controls/month_calendar.h"
#include "controls/pie_chart.h"
#include "controls/scope.h"
#include "engine/api.h"
#include "support/numbers.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// Numbers from the script: the low 32 bits of the whole number, 0 for text that is none.
int32_t number_of(const std::string& v) { return static_cast<int32_t>(static_cast<uint32_t>(VALSTR(v))); }

}  // namespace

void set_scope(TZRNDialog&, TControl* c, const std::string& v) { static_cast<TScope*>(c)->Position = number_of(v); }
void set_level(TZRNDialog&, TControl* c, const std::string& v) { static_cast<TIndicator*>(c)->SETPOSITION(number_of(v)); }
void set_piechart(TZRNDialog&, TControl* c, const std::string& v) { static_cast<TSimplePie*>(c)->SETPOSITION(number_of(v)); }

std::string calendar_text(TControl* c) { return ZRNFLOATG(static_cast<TZRNCalendar*>(c)->date()); }

void set_calendar(TZRNDialog&, TControl* c, const std::string& v) {
  try {
    static_cast<TZRNCalendar*>(c)->SETCALENDARDATE(ZRNSTRTOFLOAT(v));
  } catch (const EConvertError&) {
    ERRNO = 25;
  }
}

// Back to today even after a SET, which leaves the follow-today flag as it was.
void clear_calendar(TZRNDialog&, TControl* c, bool) {
  auto* cal = static_cast<TZRNCalendar*>(c);
  cal->SETUSECURRENTDATE(false);
  cal->SETUSECURRENTDATE(true);
}

std::string colorgrid_text(TControl* c) { return static_cast<TZRNColorGrid*>(c)->GETCOLOR(); }
void set_colorgrid(TZRNDialog&, TControl* c, const std::string& v) { static_cast<TZRNColorGrid*>(c)->SETCOLOR(v); }

}  // namespace zrn
