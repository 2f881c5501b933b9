// @DATETIME as scripts use it, run in-process with a fixed "now": serial numbers, the pattern
// language with the format settings, the era letters, and reading date and time texts.
#include "commands/dates/civil_date.h"
#include "support/format_settings.h"
#include "support/timers.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

double g_now = 0;
double fixed_now() { return g_now; }

// 10 March 2026, 14:30.
double march_2026() { return static_cast<double>(days_from_civil(2026, 3, 10)) + 14.5 / 24; }

class DateTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    g_now = march_2026();
    set_timer_now(fixed_now);
  }
  void TearDown() override {
    set_timer_now(nullptr);
    FORMATSETTINGS() = TFormatSettings();
  }
};

using Row = ExprRow;

void check(const Row& row) { check_expr(row); }

// Day numbers count from 30 December 1899 across the whole range of years 1 to 9999.
TEST(CivilDate, DayNumbers) {
  EXPECT_EQ(days_from_civil(1899, 12, 30), 0);
  EXPECT_EQ(days_from_civil(2000, 1, 1), 36526);
  EXPECT_EQ(days_from_civil(1, 1, 1), kFirstDateDay);
  EXPECT_EQ(days_from_civil(10000, 1, 1), 2958466);
  for (int64_t d = kFirstDateDay; d < 2958466; d += 997) {
    int64_t y = 0;
    int32_t m = 0, day = 0;
    civil_from_days(d, y, m, day);
    ASSERT_EQ(days_from_civil(y, m, day), d) << d;
    ASSERT_LE(day, days_in_month(y, m)) << d;
  }
}

// Every pattern letter, and the rule that m after an hour token (or in a time format) is minutes.
TEST_F(DateTimeTest, PatternLetters) {
  const Row rows[] = {
      {"year.serial_zero", "@DATETIME(yyyy,0)", "1899", 0},
      {"date.default_separator", "@DATETIME(dd/mm/yyyy,36526)", "01-01-2000", 0},
      {"day.forms", "@DATETIME(d dd ddd dddd,36526)", "1 01 Sat Saturday", 0},
      {"month.forms", "@DATETIME(m mm mmm mmmm mmmmm,36892)", "1 01 Jan January January", 0},
      {"year.forms", "@DATETIME(y yy yyy yyyy,36526)", "00 00 2000 2000", 0},
      {"year.four_digits", "@DATETIME(yyyy,-693593)", "0001", 0},
      {"date.short_format", "@DATETIME(ddddd,36526)", "1-1-00", 0},
      {"date.long_format", "@DATETIME(dddddd,36526)", "01 January 2000", 0},
      {"time.parts", "@DATETIME(h hh n nn s ss,0.0423726851851852)", "1 01 1 01 1 01", 0},
      {"time.milliseconds", "@DATETIME(z zzz,0.500000011574074)", "1 001", 0},
      {"time.short_and_long", "@DATETIME(t|tt,0.75)", "18:00|18:00:00", 0},
      {"both.c_without_time", "@DATETIME(c,36526)", "1-1-00", 0},
      {"both.c_with_time", "@DATETIME(c,36526.75)", "1-1-00 18:00:00", 0},
      {"both.f_always_time", "@DATETIME(f,36526)", "1-1-00 00:00:00", 0},
      {"minutes.after_hour", "@DATETIME(hh:mm,0.75)", "18:00", 0},
      {"minutes.blank_is_a_token", "@DATETIME(hh mm,0.75)", "18 12", 0},
      {"minutes.quotes_are_no_token", "@DATETIME(h'h'mm,0.76)", "18h14", 0},
      {"minutes.long_run_after_hour", "@DATETIME(hmmmm,0.76)", "1814", 0},
      {"quoted.copied", "@DATETIME('dd' yyyy,36526)", "dd 2000", 0},
      {"quoted.unterminated", "@DATETIME(yyyy 'mm,36526)", "2000 mm", 0},
      {"other.copied", "@DATETIME([hh]x.#,0.25)", "[06]x.#", 0},
      {"rounding.third_of_a_day", "@DATETIME(hh:nn:ss,@FDIV(1,3))", "08:00:00", 0},
      {"rounding.into_next_day", "@DATETIME(dd hh:nn:ss.zzz,1.9999999999)", "01 00:00:00.000", 0},
      {"negative.time_of_day", "@DATETIME(dd/mm/yyyy hh:nn,-1.25)", "29-12-1899 06:00", 0},
      {"range.last_day", "@DATETIME(dd/mm/yyyy,2958465)", "31-12-9999", 0},
      {"range.year_10000", "@DATETIME(yyyy,2958466)", "", 13},
      {"range.rounds_to_year_10000", "@DATETIME(yyyy,2958465.999999999)", "", 13},
      {"range.before_year_1", "@DATETIME(yyyy,-693594)", "", 13},
      {"range.number_unformatted", "@DATETIME(,2958466)", "2958466", 0},
      {"serial.empty_format", "@DATETIME(,36526.5)", "36526.5", 0},
  };
  for (const Row& row : rows) check(row);
}

// Am/pm forms: am/pm and a/p as written in the format, ampm from the settings; any of them makes
// the hours 1 to 12. Another unquoted "a" is refused.
TEST_F(DateTimeTest, AmPm) {
  const Row rows[] = {
      {"ampm.lower", "@DATETIME(h am/pm,0.75)", "6 pm", 0},
      {"ampm.upper_morning", "@DATETIME(h AM/PM,0.25)", "6 AM", 0},
      {"ampm.mixed_case_as_written", "@DATETIME(h Am/pM,0.75)", "6 pM", 0},
      {"ampm.letter", "@DATETIME(h a/p,0.75)", "6 p", 0},
      {"ampm.settings", "@DATETIME(hh ampm,0.5)", "12 PM", 0},
      {"ampm.midnight", "@DATETIME(h ampm,0)", "12 AM", 0},
      {"ampm.quoted_does_not_count", "@DATETIME(h 'am/pm',0.75)", "18 am/pm", 0},
      {"ampm.invalid", "@DATETIME(hh ax,0)", "", 13},
      {"ampm.lone_a", "@DATETIME(a,0)", "", 13},
  };
  for (const Row& row : rows) check(row);
}

// Era letters: e is the year in one, two or all digits, g (the era name) is dropped.
TEST_F(DateTimeTest, EraLetters) {
  const Row rows[] = {
      {"era.two_digits", "@DATETIME(ee,36526)", "00", 0},
      {"era.one_digit", "@DATETIME(e,36526)", "0", 0},
      {"era.full", "@DATETIME(eee,36526)", "2000", 0},
      {"era.name_dropped", "@DATETIME(gg yyyy,36526)", " 2000", 0},
      {"era.quoted_kept", "@DATETIME('e' E,40000)", "e 9", 0},
      {"era.digits_not_read_as_pattern", "@DATETIME(eeee-mm,36526)", "2000-01", 0},
  };
  for (const Row& row : rows) check(row);
}

// The settings are read afresh: separators, names, and formats named by tokens, which are read
// one level deep (with their own 12-hour rule) and expand nothing further.
TEST_F(DateTimeTest, FormatSettings) {
  TFormatSettings& fs = FORMATSETTINGS();
  fs.date_separator = '.';
  fs.time_separator = 'h';
  fs.long_time_format = "h:nn ampm";
  fs.short_time_format = "h m";
  fs.time_pm_string = "pm";
  fs.short_month_names[0] = "jan.";
  fs.short_date_format = "yyyy/mm/dd ddddd t";
  const Row rows[] = {
      {"separators", "@DATETIME(dd/mm hh:nn,36526.75)", "01.01 18h00", 0},
      {"month_name", "@DATETIME(mmm,36526)", "jan.", 0},
      {"expanded_twelve_hour_by_itself", "@DATETIME(hh tt,0.75)", "18 6h00 pm", 0},
      {"time_format_m_is_minutes", "@DATETIME(t,0.76)", "18 14", 0},
      {"no_second_level", "@DATETIME(ddddd,36526)", "2000.01.01  ", 0},
  };
  for (const Row& row : rows) check(row);
}

// Reading dates by the short date format's order, the two-digit-year window around the current
// year, times with seconds, milliseconds and a marker, and the text that is neither.
TEST_F(DateTimeTest, ReadingTexts) {
  const Row rows[] = {
      {"date.full", "@DATETIME(dd/mm/yyyy,15-3-2024)", "15-03-2024", 0},
      {"date.two_digit_year", "@DATETIME(dd/mm/yyyy,15-3-24)", "15-03-2024", 0},
      {"date.window_earlier_century", "@DATETIME(yyyy,1-1-99)", "1999", 0},
      {"date.window_edge", "@DATETIME(yyyy,1-1-46)", "1946", 0},
      {"date.window_wraps", "@DATETIME(yyyy,1-1-45)", "2045", 0},
      {"date.four_digits_not_windowed", "@DATETIME(dd/mm/yyyy,1-1-0024)", "01-01-0024", 0},
      {"date.day_and_month", "@DATETIME(dd/mm/yyyy,15-4)", "15-04-2026", 0},
      {"date.day_only", "@DATETIME(dd/mm/yyyy,5 -)", "05-03-2026", 0},
      {"date.and_time", "@DATETIME(dd/mm/yyyy hh:nn,15-3-24 10:30)", "15-03-2024 10:30", 0},
      {"date.before_1899", "@DATETIME(,29-12-1899 06:00)", "-1.25", 0},
      {"time.seconds_and_ms", "@DATETIME(hh:nn:ss.zzz,10:30:15.5)", "10:30:15.500", 0},
      {"time.pm_marker", "@DATETIME(hh:nn,10:30 pm)", "22:30", 0},
      {"time.twelve_am", "@DATETIME(hh:nn,12:05AM)", "00:05", 0},
      {"time.serial", "@DATETIME(,18:00)", "0.75", 0},
      {"neither.is_zero", "@DATETIME(,abc)", "0", 0},
      {"number.taken_directly", "@DATETIME(,1e1)", "10", 0},
      {"bad.four_fields", "@DATETIME(dd,1-2-3-4)", "", 13},
      {"bad.no_such_day", "@DATETIME(dd,29-2-2023)", "", 13},
      {"bad.leap_day_ok", "@DATETIME(dd,29-2-2024)", "29", 0},
      {"bad.month", "@DATETIME(dd,1-13-2024)", "", 13},
      {"bad.year_zero", "@DATETIME(dd,1-1-0000)", "", 13},
      {"bad.letters_in_date", "@DATETIME(dd,1-x-2024)", "", 13},
      {"bad.hour", "@DATETIME(hh,25:00)", "", 13},
      {"bad.minutes", "@DATETIME(hh,10:60)", "", 13},
      {"bad.time_field", "@DATETIME(hh,10:)", "", 13},
      {"bad.marker_hour", "@DATETIME(hh,13:00 PM)", "", 13},
  };
  for (const Row& row : rows) check(row);
}

// Which field is the day follows the short date format; the window follows the current year.
TEST_F(DateTimeTest, OrderAndWindowFollowSettingsAndNow) {
  FORMATSETTINGS().short_date_format = "m/d/y";
  check({"order.month_first", "@DATETIME(dd/mm/yyyy,3-15-24)", "15-03-2024", 0});
  FORMATSETTINGS() = TFormatSettings();
  g_now = static_cast<double>(days_from_civil(2104, 6, 1));
  check({"window.2104", "@DATETIME(yyyy,1-1-24)", "2024", 0});
  g_now = static_cast<double>(days_from_civil(2105, 6, 1));
  check({"window.2105", "@DATETIME(yyyy,1-1-24)", "2124", 0});
  g_now = march_2026();
  FORMATSETTINGS().two_digit_year_century_window = 0;  // would give 2099
  const RunResult r = run("WRITELINE CONSOLE,[@DATETIME(yyyy,1-1-99)]");
  EXPECT_EQ(r.out, "[1999]\r\n") << "the run start sets the window to 80";
}

// The empty date-time is now: as a serial number, or formatted.
TEST_F(DateTimeTest, Now) {
  check({"now.serial", "@DATETIME()", "46091.6041666667", 0});
  check({"now.formatted", "@DATETIME(yyyy-mm-dd hh:nn)", "2026-03-10 14:30", 0});
}

}  // namespace
}  // namespace zrn::test
