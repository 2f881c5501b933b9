// The month calendar: where the 1st falls for each start of the week, the header names, leap
// years, the selection rules for clicks on days, empty cells and the header, read-only
// calendars, change events, the date range and the cell sizes that a tiny client keeps.
#include "commands/dates/civil_date.h"
#include "controls/month_calendar.h"
#include "support/numbers.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

class MonthCalendar : public SurfaceFixture {
 protected:
  TZRNCalendar* calendar(int y, int m, int d) {
    auto* c = add<TZRNCalendar>(10, 10, 185, 108);
    c->SETCALENDARDATE(static_cast<double>(days_from_civil(y, m, d)));
    c->OnChange = [this](TComponent*) { ++changes; };
    c->OnClick = [this](TComponent*) { ++clicks; };
    return c;
  }
  void click_cell(TZRNCalendar* c, int column, int row) {
    const TRect r = c->cell_rect(column, row);
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(c, r.Left + r.width() / 2, r.Top + r.height() / 2));
  }
  int changes = 0, clicks = 0;
};

// Month offset 1 for a month that starts on the first column's day, -5 when the 1st would fall
// just before row 1; the day's cell is the selected one.
TEST_F(MonthCalendar, WhereTheFirstFalls) {
  const struct {
    const char* label;
    int y, m, d, start_of_week;
    int offset, column, row;
  } rows[] = {
      {"sunday_first.sow0", 2023, 1, 1, 0, 1, 0, 1},      // 1 Jan 2023 is a Sunday
      {"saturday_first.sow0", 2022, 1, 1, 0, -5, 6, 1},   // 1 Jan 2022 is a Saturday
      {"sunday_first.sow1", 2023, 1, 1, 1, -5, 6, 1},
      {"monday_first.sow1", 2024, 1, 15, 1, 1, 0, 3},     // 1 Jan 2024 is a Monday
      {"late_day", 2023, 1, 31, 0, 1, 2, 5},
  };
  for (const auto& r : rows) {
    TZRNCalendar* c = calendar(r.y, r.m, r.d);
    c->SETSTARTOFWEEK(r.start_of_week);
    EXPECT_EQ(c->month_offset(), r.offset) << r.label;
    EXPECT_EQ(c->selected_column(), r.column) << r.label;
    EXPECT_EQ(c->selected_row(), r.row) << r.label;
    EXPECT_EQ(c->GETCELLTEXT(r.column, r.row), std::to_string(r.d)) << r.label;
    delete c;
  }
}

TEST_F(MonthCalendar, HeaderAndMonthLengths) {
  TZRNCalendar* c = calendar(2024, 2, 10);
  EXPECT_EQ(c->GETCELLTEXT(0, 0), "Sun");
  c->SETSTARTOFWEEK(1);
  EXPECT_EQ(c->GETCELLTEXT(0, 0), "Mon") << "sow1.monday_first";
  EXPECT_EQ(c->GETCELLTEXT(6, 0), "Sun");
  EXPECT_EQ(c->DAYSTHISMONTH(), 29);
  EXPECT_EQ(TZRNCalendar::DAYSPERMONTH(2000, 2), 29);
  EXPECT_EQ(TZRNCalendar::DAYSPERMONTH(1900, 2), 28);
  EXPECT_EQ(TZRNCalendar::DAYSPERMONTH(2023, 2), 28);
  EXPECT_EQ(c->GETDATEELEMENT(1), 2024);
  EXPECT_EQ(c->GETDATEELEMENT(2), 2);
  EXPECT_EQ(c->GETDATEELEMENT(3), 10);
  EXPECT_EQ(c->GETDATEELEMENT(4), -1);
}

// A click on a day makes it the date and fires OnClick before the change; clicks on the header
// or an empty cell select nothing and change nothing; the selected day again fires no change;
// a read-only calendar takes no clicks, while a date set by the program still moves it.
TEST_F(MonthCalendar, Clicks) {
  TZRNCalendar* c = calendar(2023, 1, 10);  // January 2023: offset 1, days in rows 1..5
  changes = 0;
  show();
  click_cell(c, 3, 3);  // day 18
  EXPECT_EQ(c->GETDATEELEMENT(3), 18) << "day.click";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);
  click_cell(c, 3, 0);  // header
  EXPECT_EQ(c->selected_row(), 3) << "header.not_selected";
  EXPECT_EQ(c->GETDATEELEMENT(3), 18);
  click_cell(c, 6, 6);  // after the 31st: empty
  EXPECT_EQ(c->selected_column(), 3) << "empty.not_selected";
  EXPECT_EQ(c->GETDATEELEMENT(3), 18);
  EXPECT_EQ(changes, 1) << "no change from header or empty cells";
  click_cell(c, 3, 3);
  EXPECT_EQ(changes, 1) << "same day.no_change";
  c->ReadOnly = true;
  click_cell(c, 0, 1);
  EXPECT_EQ(c->GETDATEELEMENT(3), 18) << "read_only.click_ignored";
  c->SETCALENDARDATE(static_cast<double>(days_from_civil(2023, 1, 1)));
  EXPECT_EQ(c->selected_column(), 0) << "read_only.program_moves";
  EXPECT_EQ(c->selected_row(), 1);
}

// The date is tested before it is stored: outside the years 1 to 9999 (or not a number at all)
// it is refused with "Invalid date" and neither the date nor the grid changes.
TEST_F(MonthCalendar, DateRange) {
  TZRNCalendar* c = calendar(2023, 1, 10);
  const double before = c->date();
  changes = 0;
  for (double bad : {2958466.0, -693594.0, 1e308, -1e18, std::nan("")}) {
    EXPECT_THROW(c->SETCALENDARDATE(bad), EConvertError) << bad;
    EXPECT_EQ(c->date(), before) << bad;
  }
  EXPECT_EQ(changes, 0);
  c->SETCALENDARDATE(2958465.0);
  EXPECT_EQ(c->GETDATEELEMENT(1), 9999);
  EXPECT_EQ(c->GETDATEELEMENT(3), 31);
  c->SETCALENDARDATE(-693593.0);
  EXPECT_EQ(c->GETDATEELEMENT(1), 1);
  // A day the new month lacks is refused and nothing changes.
  c->SETCALENDARDATE(static_cast<double>(days_from_civil(2023, 1, 31)));
  EXPECT_THROW(c->SETDATEELEMENT(2, 4), EConvertError);
  EXPECT_EQ(c->GETDATEELEMENT(2), 1);
  c->SETDATEELEMENT(2, 13);
  EXPECT_EQ(c->GETDATEELEMENT(2), 1) << "month.13_ignored";
  c->SETDATEELEMENT(3, 0);
  EXPECT_EQ(c->GETDATEELEMENT(3), 31) << "day.0_ignored";
}

TEST_F(MonthCalendar, TinyClientKeepsCellSizes) {
  TZRNCalendar* c = calendar(2023, 1, 10);
  const int32_t w = c->column_width(), h = c->row_height();
  EXPECT_EQ(w, (185 - 2 - 6 - 4) / 7);
  c->SetBounds(10, 10, 12, 100);
  EXPECT_EQ(c->column_width(), w);
  EXPECT_EQ(c->row_height(), h);
  c->SETGRIDLINEWIDTH(0);
  c->SetBounds(10, 10, 185, 108);
  EXPECT_EQ(c->column_width(), (185 - 2 - 4) / 7) << "nogrid";
}

}  // namespace
}  // namespace zrn::test
