/*
 * Shows the month of m_date and lets the user pick a day in it. UPDATECALENDAR derives the month
 * offset and the selected cell from m_date, and GETCELLTEXT computes the day numbers from that
 * offset, so code that stores a date must call UPDATECALENDAR before CHANGE tells the handler. A
 * left press moves only the selected cell; the release runs Click, which reads the number in that
 * cell and stores it through SETDATEELEMENT. Resize derives the cell sizes that both drawing and
 * hit testing use.
 */
#include "controls/month_calendar.h"

#include <cmath>

#include "commands/dates/civil_date.h"
#include "support/format_settings.h"
#include "support/numbers.h"
#include "support/timers.h"

namespace zrn {
namespace {

constexpr int32_t kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr TColor kGridLineColour = 0xC0C0C0;

// Every date from 1 January of the year 1 up to the end of 9999; anything else (NaN too) breaks
// the decoding the grid is drawn from.
bool in_date_range(double date) { return date >= static_cast<double>(kFirstDateDay) && date < kEndOfDates; }

CivilDateTime decoded(double date) {
  CivilDateTime t;
  decode_date_time(date, t);
  return t;
}

// Expects digits only, as GETCELLTEXT gives for a day cell; an empty text yields 0.
int32_t parse_day_number(const std::string& text) {
  int32_t v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

TZRNCalendar::TZRNCalendar(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  m_date = std::floor(TIMERNOW());
  SetBounds(0, 0, 320, 120);
  UPDATECALENDAR();
}

bool TZRNCalendar::ISLEAPYEAR(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int32_t TZRNCalendar::DAYSPERMONTH(int64_t year, int32_t month) {
  // A month outside 1 to 12 has no days, which also keeps the table index in range.
  if (month < 1 || month > 12) return 0;
  return kDaysPerMonth[month - 1] + (month == 2 && ISLEAPYEAR(year) ? 1 : 0);
}

int32_t TZRNCalendar::DAYSTHISMONTH() const {
  const CivilDateTime t = decoded(m_date);
  return DAYSPERMONTH(t.year, t.month);
}

int32_t TZRNCalendar::GETDATEELEMENT(int index) const {
  const CivilDateTime t = decoded(m_date);
  switch (index) {
    case 1: return static_cast<int32_t>(t.year);
    case 2: return t.month;
    case 3: return t.day;
    default: return -1;
  }
}

void TZRNCalendar::SETDATEELEMENT(int index, int32_t value) {
  if (value < 1) return;
  const CivilDateTime t = decoded(m_date);
  int64_t y = t.year;
  int32_t m = t.month, d = t.day;
  switch (index) {
    case 1:
      if (value == y) return;
      y = value;
      break;
    case 2:
      if (value > 12 || value == m) return;
      m = value;
      break;
    case 3:
      if (value > DAYSTHISMONTH() || value == d) return;
      d = value;
      break;
    default: return;
  }
  // A day the new month lacks (31 into a 30-day month, 29 February of a common year) or a year
  // beyond 9999 is refused, and nothing changes.
  if (y > 9999 || d > DAYSPERMONTH(y, m)) throw EConvertError("Invalid date");
  // The new value is a whole day, so a time of day held in m_date is lost here, whereas
  // SETCALENDARDATE keeps it. Choosing a date also ends the use of the current date.
  m_date = static_cast<double>(days_from_civil(y, m, d));
  m_use_current_date = false;
  UPDATECALENDAR();
  CHANGE();
}

void TZRNCalendar::SETCALENDARDATE(double date) {
  // Tested before it is stored: a date the grid cannot show never replaces the one it has.
  if (!in_date_range(date)) throw EConvertError("Invalid date");
  m_date = date;
  UPDATECALENDAR();
  CHANGE();
}

void TZRNCalendar::SETUSECURRENTDATE(bool on) {
  if (on == m_use_current_date) return;
  m_use_current_date = on;
  if (on) {
    // Today replaces the date without firing OnChange; switching the flag off leaves the date as
    // it is.
    m_date = std::floor(TIMERNOW());
    UPDATECALENDAR();
  }
}

void TZRNCalendar::SETSTARTOFWEEK(int32_t day) {
  if (day == m_start_of_week || day < 0 || day > 6) return;
  m_start_of_week = day;
  UPDATECALENDAR();
}

void TZRNCalendar::SETGRIDLINEWIDTH(int32_t w) {
  m_grid_line_width = std::max(w, 0);
  // The line width and the border take room from the cells, so their sizes are computed again
  // before the repaint.
  Resize();
  Invalidate();
}

void TZRNCalendar::SETBORDERSTYLE(TGridBorderStyle s) {
  m_border_style = s;
  Resize();
  Invalidate();
}

void TZRNCalendar::UPDATECALENDAR() {
  m_updating = true;
  const CivilDateTime t = decoded(m_date);
  const int64_t first = days_from_civil(t.year, t.month, 1);
  // Day 0 is a Saturday and gives 7. The inner remainder is made non-negative first because days
  // before 30 December 1899 are negative.
  const int32_t w = static_cast<int32_t>(((first % 7 + 7) % 7 + 6) % 7) + 1;  // 1 = Sunday
  // The offset is the day number that falls in the first cell below the header, 1 or less. 1
  // January 1900 is a Monday, w = 2: with weeks from Sunday the offset is 0, so day 1 lands in
  // column 1. A result of 2 would hide day 1, so it becomes -5, which puts day 1 in the last
  // column.
  m_month_offset = 2 - ((w - m_start_of_week + 7) % 7);
  if (m_month_offset == 2) m_month_offset = -5;
  // Cells count from 0 below the header, hence the added row. With offset 0, day 15 is cell 15:
  // column 1, row 3. Day 31 with offset -5 is cell 36, still in row 6.
  const int32_t cell = t.day - m_month_offset;
  m_col = cell % 7;
  m_row = cell / 7 + 1;
  m_updating = false;
  Invalidate();
}

std::string TZRNCalendar::GETCELLTEXT(int column, int row) const {
  if (row == 0) return FORMATSETTINGS().short_day_names[(m_start_of_week + column) % 7];
  const int32_t day = m_month_offset + column + (row - 1) * 7;
  if (day >= 1 && day <= DAYSTHISMONTH()) return std::to_string(day);
  return {};
}

bool TZRNCalendar::SELECTCELL(int column, int row) const {
  if (!m_updating && ReadOnly) return false;
  return !GETCELLTEXT(column, row).empty() && row >= 1;
}

void TZRNCalendar::CHANGE() {
  if (OnChange) OnChange(this);
}

void TZRNCalendar::Click() {
  // The inherited call may destroy the widget, so no member is touched afterwards unless it still
  // exists.
  QPointer<QWidget> alive(widget());
  TCustomControl::Click();
  if (!alive) return;
  const std::string text = GETCELLTEXT(m_col, m_row);
  // Clicking the day already set changes nothing, since SETDATEELEMENT returns early for an equal
  // value and OnChange stays silent.
  if (!text.empty()) SETDATEELEMENT(3, parse_day_number(text));
}

void TZRNCalendar::Resize() {
  TCustomControl::Resize();
  const int32_t cw = Width() - 2 * border(), ch = Height() - 2 * border();
  // Too small an area keeps the previous cell sizes. Otherwise seven cells share what six lines
  // and 4 spare pixels leave: 320 wide with border and lines of 1 gives (318 - 6 - 4) / 7 = 44.
  if (cw < 14 || ch < 14) return;
  m_col_width = std::max((cw - 6 * m_grid_line_width - 4) / 7, 0);
  m_row_height = std::max((ch - 6 * m_grid_line_width - 4) / 7, 0);
}

TRect TZRNCalendar::cell_rect(int column, int row) const {
  const int32_t l = border() + column * (m_col_width + m_grid_line_width);
  const int32_t t = border() + row * (m_row_height + m_grid_line_width);
  return Rect(l, t, l + m_col_width, t + m_row_height);
}

bool TZRNCalendar::cell_at(int x, int y, int& column, int& row) const {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (cell_rect(c, r).contains(x, y)) {
        column = c;
        row = r;
        return true;
      }
  return false;
}

void TZRNCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  QPointer<QWidget> alive(widget());
  TCustomControl::MouseDown(button, shift, x, y);
  if (!alive) return;
  if (CanFocus()) SetFocus();
  int c = 0, r = 0;
  // The flag is set even where SELECTCELL refuses, on a blank cell or when read-only, so the
  // release still runs Click; the selection has not moved then.
  m_pressed_on_cell = button == TMouseButton::mbLeft && cell_at(x, y, c, r) && r >= 1;
  if (m_pressed_on_cell && SELECTCELL(c, r)) {
    m_col = c;
    m_row = r;
    Invalidate();
  }
}

void TZRNCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  QPointer<QWidget> alive(widget());
  TCustomControl::MouseUp(button, shift, x, y);
  if (!alive) return;
  const bool click = m_pressed_on_cell && button == TMouseButton::mbLeft;
  m_pressed_on_cell = false;
  if (click) Click();
}

void TZRNCalendar::Paint(TCanvas& canvas) {
  const TRect all = ClientRect();
  // The grid lines are not drawn as lines: this background shows through the gaps between the
  // cells filled later.
  canvas.Brush = TBrush{m_grid_line_width > 0 ? kGridLineColour : effective_colour(), TBrushStyle::bsSolid};
  canvas.FillRect(all);
  if (border() > 0) {
    canvas.Pen = TPen{clBtnShadow, 1, TPenStyle::psSolid};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(all);
    canvas.Brush.Style = TBrushStyle::bsSolid;
  }
  canvas.Font = Font();
  // The canvas font colour changes from cell to cell, so the element's own colour is read from
  // this copy.
  const TFont text_font = Font();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const TRect cell = cell_rect(c, r);
      const bool selected = r > 0 && c == m_col && r == m_row;
      canvas.Brush = TBrush{r == 0 ? clBtnFace : selected ? clHighlight : effective_colour(), TBrushStyle::bsSolid};
      canvas.FillRect(cell);
      canvas.Font.Color = selected ? clHighlightText : r == 0 ? clBtnText : text_font.Color;
      const std::string text = GETCELLTEXT(c, r);
      if (text.empty()) continue;
      const int32_t x = cell.Left + (cell.width() - canvas.TextWidth(text)) / 2;
      const int32_t y = cell.Top + (cell.height() - canvas.TextHeight(text)) / 2;
      canvas.Brush.Style = TBrushStyle::bsClear;
      canvas.TextRect(cell, x, y, text);
    }
  }
}

}  // namespace zrn
