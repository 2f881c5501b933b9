// Letters are matched without regard to case and a run of one letter is one token. The formats
// that a token names (the short and long date and time formats) are read by the same rules one
// level deep; a format named inside them gives nothing, so settings cannot recurse.
#include "commands/dates/datetime_format.h"

#include <charconv>

#include "support/ascii.h"

namespace zrn {

namespace {

// Only s is folded, so word must be given in upper case. at must not exceed s.size(), or the
// subtraction wraps.
bool starts_with_nocase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (ascii_upper(s[at + k]) != word[k]) return false;
  return true;
}

// Skips a quoted run starting at s[i] (a ' or "), to the same quote or the end.
size_t quoted_end(std::string_view s, size_t i) {
  const size_t q = s.find(s[i], i + 1);
  return q == std::string_view::npos ? s.size() : q + 1;
}

// Needs i inside s; the result is then at least 1, and "Mm" counts as one run of 2.
size_t run_length(std::string_view s, size_t i) {
  const char u = ascii_upper(s[i]);
  size_t n = i + 1;
  while (n < s.size() && ascii_upper(s[n]) == u) ++n;
  return n - i;
}

void append_number(std::string& out, int64_t v, int min_digits) {
  // 24 characters hold any 64-bit integer with its sign, so the conversion result needs no error
  // check.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  for (int k = static_cast<int>(r.ptr - buf); k < min_digits; ++k) out.push_back('0');
  out.append(buf, r.ptr);
}

// Whether a format writes its hours on the 12-hour clock: it holds an unquoted am/pm form.
bool has_am_pm(std::string_view f) {
  // The hour usually stands before its marker, so the whole format is searched before anything is
  // written.
  for (size_t i = 0; i < f.size();) {
    if (f[i] == '\'' || f[i] == '"') {
      i = quoted_end(f, i);
      continue;
    }
    if (ascii_upper(f[i]) == 'A' && (starts_with_nocase(f, i, "AM/PM") ||
                               starts_with_nocase(f, i, "A/P") || starts_with_nocase(f, i, "AMPM")))
      return true;
    ++i;
  }
  return false;
}

// Makes one pass over a format and appends to the caller's string. It keeps references only, so
// the date, the settings and the output must outlive it.
class Formatter {
 public:
  Formatter(const CivilDateTime& t, const TFormatSettings& fs, std::string& out)
      : m_t(t), m_fs(fs), m_out(out) {}

  // depth 0: the caller's format; depth 1: a format named by a token. In a time format "m"
  // always means minutes.
  bool run(std::string_view f, int depth, bool time_format) {
    // Decided for each format by itself: a marker in the caller's format does not change the hours
    // of a long time format it names.
    const bool twelve = has_am_pm(f);
    char previous = 0;  // the last token's letter; ' ' after a blank run
    size_t i = 0;
    while (i < f.size()) {
      const char c = f[i];
      const char u = ascii_upper(c);
      if (c == '\'' || c == '"') {
        const size_t q = f.find(c, i + 1);
        // An unclosed quote runs to the end of the format; i then passes the end and the loop
        // stops.
        const size_t stop = q == std::string_view::npos ? f.size() : q;
        m_out.append(f.substr(i + 1, stop - i - 1));
        i = stop + 1;
        continue;
      }
      if (c == ' ') {
        while (i < f.size() && f[i] == ' ') m_out.push_back(f[i++]);
        // A blank cuts the link to a preceding hour: "h:mm" writes minutes but "h mm" writes the
        // month. Separators, quoted text and other literals leave previous alone.
        previous = ' ';
        continue;
      }
      if (c == '/') {
        m_out.push_back(m_fs.date_separator);
        ++i;
        continue;
      }
      if (c == ':') {
        m_out.push_back(m_fs.time_separator);
        ++i;
        continue;
      }
      if (u == 'A') {
        const bool pm = m_t.hour >= 12;
        if (starts_with_nocase(f, i, "AM/PM")) {
          // The marker is copied from the format, so its case is kept: at 15:00 "am/pm" gives "pm"
          // and "AM/PM" gives "PM".
          m_out.append(f.substr(pm ? i + 3 : i, 2));
          i += 5;
        } else if (starts_with_nocase(f, i, "A/P")) {
          m_out.push_back(f[pm ? i + 2 : i]);
          i += 3;
        } else if (starts_with_nocase(f, i, "AMPM")) {
          m_out += pm ? m_fs.time_pm_string : m_fs.time_am_string;
          i += 4;
        } else {
          return false;
        }
        previous = 'A';
        continue;
      }
      if (!is_token_letter(u)) {
        m_out.push_back(c);
        ++i;
        continue;
      }
      const size_t count = run_length(f, i);
      i += count;
      if (!token(u, count, depth, time_format || previous == 'H', twelve)) return false;
      previous = u;
    }
    return true;
  }

 private:
  // Must agree with the cases in token: a letter missing here is copied as text, and one missing
  // there is silently dropped.
  static bool is_token_letter(char u) {
    switch (u) {
      case 'C': case 'D': case 'F': case 'H': case 'M': case 'N': case 'S': case 'T': case 'Y':
      case 'Z':
        return true;
      default:
        return false;
    }
  }

  bool expand(std::string_view f, int depth, bool time_format) {
    // At depth 1 this succeeds without writing, which is what stops a format that names itself
    // from recursing.
    return depth > 0 || run(f, depth + 1, time_format);
  }

  bool token(char u, size_t count, int depth, bool minutes, bool twelve) {
    const bool padded = count >= 2;
    switch (u) {
      case 'D':
        // One or two letters give the number, longer runs a name or a whole format. The day name
        // arrays are indexed with 0 for Sunday.
        if (count <= 2) append_number(m_out, m_t.day, padded ? 2 : 1);
        else if (count == 3) m_out += m_fs.short_day_names[m_t.day_of_week];
        else if (count == 4) m_out += m_fs.long_day_names[m_t.day_of_week];
        else if (count == 5) return expand(m_fs.short_date_format, depth, false);
        else return expand(m_fs.long_date_format, depth, false);
        return true;
      case 'M':
        // Tested before the count, so after an hour even "mmm" gives two-digit minutes and not a
        // month name.
        if (minutes) append_number(m_out, m_t.minute, padded ? 2 : 1);
        else if (count <= 2) append_number(m_out, m_t.month, padded ? 2 : 1);
        else if (count == 3) m_out += m_fs.short_month_names[m_t.month - 1];
        else m_out += m_fs.long_month_names[m_t.month - 1];
        return true;
      case 'Y':
        // One and two letters both give two digits, 2005 as "05"; three or more give at least
        // four, year 33 as "0033".
        if (count <= 2) append_number(m_out, m_t.year % 100, 2);
        else append_number(m_out, m_t.year, 4);
        return true;
      case 'H': {
        int32_t h = m_t.hour;
        if (twelve) {
          // Hours 0 and 12 both become 12, and 15 becomes 3.
          h %= 12;
          if (h == 0) h = 12;
        }
        append_number(m_out, h, padded ? 2 : 1);
        return true;
      }
      case 'N': append_number(m_out, m_t.minute, padded ? 2 : 1); return true;
      case 'S': append_number(m_out, m_t.second, padded ? 2 : 1); return true;
      // Two letters already pad to three digits: 7 ms is "7" for "z" and "007" for "zz".
      case 'Z': append_number(m_out, m_t.millisecond, padded ? 3 : 1); return true;
      case 'T':
        return expand(count == 1 ? m_fs.short_time_format : m_fs.long_time_format, depth, true);
      case 'C':
      case 'F':
        if (depth > 0) return true;
        if (!run(m_fs.short_date_format, 1, false)) return false;
        // "c" leaves out the time at midnight while "f" always writes it. Milliseconds are not
        // looked at, so half a second past midnight still gives the date alone.
        if (u == 'C' && m_t.hour == 0 && m_t.minute == 0 && m_t.second == 0) return true;
        m_out.push_back(' ');
        return run(m_fs.long_time_format, 1, true);
      default:
        return true;
    }
  }

  const CivilDateTime& m_t;
  const TFormatSettings& m_fs;
  std::string& m_out;
};

}  // namespace

std::string ERAFORMAT(std::string_view format, int64_t year) {
  // Quoted letters count here too; that costs only the copying pass below, which gives back the
  // same text.
  bool has_era = false;
  for (char c : format) {
    const char u = ascii_upper(c);
    if (u == 'E' || u == 'G') {
      has_era = true;
      break;
    }
  }
  if (!has_era) return std::string(format);
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    const char u = ascii_upper(c);
    if (c == '\'' || c == '"') {
      const size_t e = quoted_end(format, i);
      // The quotes are copied along, so the formatter later still takes the text as literal.
      out.append(format.substr(i, e - i));
      i = e;
    } else if (u == 'E') {
      const size_t count = run_length(format, i);
      i += count;
      out.push_back('"');
      // For 2005, "e" gives 5, "ee" gives 05 and longer runs give 2005.
      if (count == 1) append_number(out, year % 100, 1);
      else if (count == 2) append_number(out, year % 100, 2);
      else append_number(out, year, 1);
      out.push_back('"');
    } else if (u == 'G') {
      i += run_length(format, i);
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

bool FORMATDATETIME(std::string_view format, const CivilDateTime& t, const TFormatSettings& fs,
                    std::string& out) {
  Formatter f(t, fs, out);
  // Starts outside a time format, so "m" is the month until an hour token comes before it.
  // Existing text in out is kept.
  return f.run(format, 0, false);
}

}  // namespace zrn
