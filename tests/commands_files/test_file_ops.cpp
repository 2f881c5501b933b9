// The pieces of FILE and DIRECTORY that scripts cannot reach exactly: date texts under other
// format settings, and copies that must fail instead of hanging.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "commands/files/file_dates.h"
#include "commands/files/file_ops.h"
#include "platform/os/syscalls.h"
#include "support/format_settings.h"

namespace zrn {
namespace {

class FormatGuard {
 public:
  FormatGuard() : m_saved(FORMATSETTINGS()) {}
  ~FormatGuard() { FORMATSETTINGS() = m_saved; }

 private:
  TFormatSettings m_saved;
};

// Dates follow the order of d, m and y in the short date format and its separator; missing
// fields come from today; two-digit years land in the century window; impossible dates and
// stray text give nothing, so the file keeps its date.
TEST(FileDates, ShortDates) {
  FormatGuard guard;
  const CivilDate today{2026, 12, 21};
  struct Row {
    const char* label;
    const char* format;
    char sep;
    const char* text;
    int year, month, day;  // year 0: no date
  };
  const Row rows[] = {
      {"dmy.full", "d/m/y", '-', "25-12-2020", 2020, 12, 25},
      {"dmy.two_fields", "d/m/y", '-', "3-4", 2026, 4, 3},
      {"dmy.one_field", "d/m/y", '-', "9", 2026, 12, 9},
      {"dmy.window_edge", "d/m/y", '-', "1-1-46", 1946, 1, 1},
      {"dmy.window_wrap", "d/m/y", '-', "1-1-45", 2045, 1, 1},
      {"dmy.window_old", "d/m/y", '-', "1-1-99", 1999, 1, 1},
      {"ymd.full", "yyyy/mm/dd", '.', "2021.02.28", 2021, 2, 28},
      {"mdy.two_fields", "m/d/y", '/', "2/29", 0, 0, 0},  // 2026 has no 29 February
      {"mdy.leap", "m/d/y", '/', "2/29/2024", 2024, 2, 29},
      {"bad.month", "d/m/y", '-', "1-13-2020", 0, 0, 0},
      {"bad.text", "d/m/y", '-', "1-x-2020", 0, 0, 0},
      {"bad.wrong_separator", "d/m/y", '-', "1/2/2020", 0, 0, 0},
      {"bad.empty", "d/m/y", '-', "", 0, 0, 0},
      {"bad.four_fields", "d/m/y", '-', "1-2-3-4", 0, 0, 0},
  };
  for (const Row& r : rows) {
    FORMATSETTINGS().short_date_format = r.format;
    FORMATSETTINGS().date_separator = r.sep;
    FORMATSETTINGS().two_digit_year_century_window = 80;
    const std::optional<CivilDate> d = parse_short_date(r.text, today);
    if (r.year == 0) {
      EXPECT_FALSE(d) << r.label;
      continue;
    }
    ASSERT_TRUE(d) << r.label;
    EXPECT_EQ(d->year, r.year) << r.label;
    EXPECT_EQ(d->month, r.month) << r.label;
    EXPECT_EQ(d->day, r.day) << r.label;
  }
}

// Times: hours, minutes and seconds with the time separator, AM/PM folded into 24 hours.
TEST(FileDates, TimesOfDay) {
  FormatGuard guard;
  struct Row {
    const char* label;
    const char* text;
    int h, m, s;  // h -1: no time
  };
  const Row rows[] = {
      {"hm", "10:30", 10, 30, 0},        {"hms", "23:59:59", 23, 59, 59},
      {"pm", "1:05 PM", 13, 5, 0},       {"am.midnight", "12:00 am", 0, 0, 0},
      {"bad.hour", "24:00", -1, 0, 0},   {"bad.pm_hour", "13:00 PM", -1, 0, 0},
      {"bad.text", "noon", -1, 0, 0},    {"bad.empty", "", -1, 0, 0},
  };
  for (const Row& r : rows) {
    const std::optional<TimeOfDay> t = parse_time_of_day(r.text);
    if (r.h < 0) {
      EXPECT_FALSE(t) << r.label;
      continue;
    }
    ASSERT_TRUE(t) << r.label;
    EXPECT_EQ(t->hour, r.h) << r.label;
    EXPECT_EQ(t->minute, r.m) << r.label;
    EXPECT_EQ(t->second, r.s) << r.label;
  }
}

// A FIFO on either side of a copy fails at once instead of blocking the script forever.
TEST(FileCopy, FifoFailsWithoutHanging) {
  char tmpl[] = "/tmp/zrn-fileops-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string fifo = dir + "/pipe";
  const std::string file = dir + "/file.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(file) << "data";
  EXPECT_FALSE(copy_file_keep_time(fifo, dir + "/copy.txt"));
  EXPECT_FALSE(copy_file_keep_time(file, fifo));
  std::filesystem::remove_all(dir);
}

// A copy that fails over an existing file (here its data never reaches the disk) leaves that
// file as it was, with no temporary beside it; a good copy replaces it with the source's time.
TEST(FileCopy, FailedCopyKeepsTheDestination) {
  char tmpl[] = "/tmp/zrn-fileops-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::ofstream(dir + "/src.txt") << "new data";
  std::ofstream(dir + "/dst.txt") << "precious";
  {
    os::SyscallOverride restore;
    os::sys().fsync = [](int) {
      errno = ENOSPC;
      return -1;
    };
    EXPECT_FALSE(copy_file_keep_time(dir + "/src.txt", dir + "/dst.txt"));
  }
  std::ifstream kept(dir + "/dst.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
  ASSERT_TRUE(copy_file_keep_time(dir + "/src.txt", dir + "/dst.txt"));
  std::ifstream copied(dir + "/dst.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "new data");
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/dst.txt"), std::filesystem::last_write_time(dir + "/src.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zrn
