// TZRNCalendar, the CALENDAR element: a 7 x 7 grid drawn here, the week-day names in the fixed
// top row and one month's day numbers below; the cell of the current day is the selected cell.
// Dates are date-time values (days since 30 December 1899) of the years 1 to 9999 only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control.h"

namespace zrn {

enum class TGridBorderStyle : uint8_t { bsNone, bsSingle };

class TZRNCalendar : public TCustomControl {
 public:
  static constexpr int kColumns = 7, kRows = 7;

  explicit TZRNCalendar(TComponent* owner);

  double date() const { return m_date; }
  // Raises EConvertError "Invalid date" for a value outside 1 January 1 .. 31 December 9999, and
  // then keeps the date it had. Fires OnChange.
  void SETCALENDARDATE(double date);
  bool UseCurrentDate() const { return m_use_current_date; }
  void SETUSECURRENTDATE(bool on);
  int32_t StartOfWeek() const { return m_start_of_week; }  // 0 = Sunday
  void SETSTARTOFWEEK(int32_t day);
  bool ReadOnly = false;
  int32_t GridLineWidth() const { return m_grid_line_width; }
  void SETGRIDLINEWIDTH(int32_t w);
  TGridBorderStyle BorderStyle() const { return m_border_style; }
  void SETBORDERSTYLE(TGridBorderStyle s);

  int32_t GETDATEELEMENT(int index) const;  // 1 year, 2 month, 3 day; -1 otherwise
  void SETDATEELEMENT(int index, int32_t value);
  static bool ISLEAPYEAR(int64_t year);
  static int32_t DAYSPERMONTH(int64_t year, int32_t month);
  int32_t DAYSTHISMONTH() const;
  std::string GETCELLTEXT(int column, int row) const;
  bool SELECTCELL(int column, int row) const;
  int32_t month_offset() const { return m_month_offset; }
  int selected_column() const { return m_col; }
  int selected_row() const { return m_row; }
  int32_t column_width() const { return m_col_width; }
  int32_t row_height() const { return m_row_height; }
  // The cell under a client point, false outside every cell.
  bool cell_at(int x, int y, int& column, int& row) const;
  TRect cell_rect(int column, int row) const;

  void CHANGE();
  void Click() override;
  void Paint(TCanvas& canvas) override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void UPDATECALENDAR();
  int32_t border() const { return m_border_style == TGridBorderStyle::bsSingle ? 1 : 0; }

  double m_date = 0;
  int32_t m_month_offset = 1;
  int32_t m_start_of_week = 0;
  bool m_updating = false;
  bool m_use_current_date = true;
  int32_t m_grid_line_width = 1;
  TGridBorderStyle m_border_style = TGridBorderStyle::bsSingle;
  int32_t m_col_width = 64, m_row_height = 24;
  int m_col = 0, m_row = 1;
  bool m_pressed_on_cell = false;
};

}  // namespace zrn
