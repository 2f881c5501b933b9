// FILE (copy, rename, delete, dates, read-only state, downloads) and DIRECTORY (create, change,
// delete, rename). Names arrive as scripts write them and pass OSPATH before any file call.
#include <ctime>
#include <string>

#include "commands/files/file_dates.h"
#include "commands/files/file_ops.h"
#include "engine/api.h"
#include "platform/os/syscalls.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/platform_info.h"
#include "support/programs.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// The verbs stand back to back and cmd_file finds one by its 1-based start: COPY at 1, RENAME at
// 5, DELETE at 11. Adding a verb or changing its length moves every later start, so the numbers in
// the keyword_index call must change with this text.
constexpr std::string_view kFileVerbs = "COPYRENAMEDELETESETDATESETATTRSETICON";
constexpr std::string_view kDirectoryVerbs = "CREATECHANGEDELETERENAME";

// A list text with CR LF (or CR) line breaks becomes a NUL-separated name list; a lone LF
// stays part of a name.
std::string to_name_list(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\0';
      // A CR LF pair counts as one break, so "a\r\nb" gives a, NUL, b. Without this step the LF
      // would be kept as the first character of the second name.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Further parameters are evaluated (their @functions run) and otherwise ignored.
void skip_rest(Level& lv) {
  while (!lv.at_end() && ERRNO == 0) GETPARAMUC(lv);
}

std::string backslashes_to_slashes(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return s;
}

// A download replaces its target only once the whole body is safely on disk.
bool save_body(const std::string& path, const std::string& body) {
  try {
    write_file_atomically(path, body, path);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Takes over from file_copy when the source is a URL. If the target is an existing directory, the
// file goes into it under the name and extension taken from the URL; otherwise the target is the
// file to write.
void file_download(const std::string& url, std::string target) {
  if (ZRNFS::DIRECTORYEXISTS(target)) target += "\\" + EXTRACTNAME(url) + EXTRACTEXT(url);
  try {
    std::string body;
    // An empty body counts as a failed download. save_body is then not reached, so a file already
    // at the target keeps its content.
    OK = LOADURLCROSSOS(url, body) && !body.empty();
    if (OK) OK = save_body(OSPATH(target), body);
  } catch (const std::exception&) {
    OK = false;
  }
}

void file_copy(Level& lv, const std::string& source) {
  const std::string target = OSPATH(GETREQPARAM(lv));
  if (ERRNO != 0) return;
  if (ISURL(source)) {
    file_download(source, target);
  } else {
    OK = SHFILEOPERATION(FileOp::kCopy, source, target, 0);
  }
  skip_rest(lv);
}

void file_rename(Level& lv, const std::string& source) {
  std::string target = OSPATH(GETREQPARAM(lv));
  if (ERRNO != 0) return;
  // A bare new name renames the file where it lies.
  if (target.find('/') == std::string::npos) {
    // The search below knows only '/', so backslashes are turned in a copy first; the source
    // itself goes on as it came. With source docs\a.txt and target b.txt the new name is
    // docs/b.txt. A source without a folder leaves the target bare.
    const std::string from = backslashes_to_slashes(source);
    const size_t slash = from.rfind('/');
    if (slash != std::string::npos) target = from.substr(0, slash + 1) + target;
  }
  OK = SHFILEOPERATION(FileOp::kMove, source, target, 0);
  skip_rest(lv);
}

void file_delete(Level& lv, const std::string& source) {
  OK = SHFILEOPERATION(FileOp::kDelete, source, std::string(), 0);
  skip_rest(lv);
}

void file_setdate(Level& lv, const std::string& source) {
  const std::string file = OSPATH(source);
  // A missing file gives the same -1 as an age that cannot be had, and either one ends the command
  // before the time and date are read.
  const int64_t age = ZRNFS::FILEEXISTS(file) ? ZRNFS::FILEAGE(file) : -1;
  if (age == -1) {
    OK = false;
    return;
  }
  const std::string time_text = GETPARAM(lv);
  const std::string date_text = GETPARAM(lv);
  // The file's present timestamp is the starting point. A time or date text that is blank or does
  // not parse leaves its half untouched, so a valid time alone changes the hour and keeps the day.
  time_t now = static_cast<time_t>(age);
  struct tm local {};
  localtime_r(&now, &local);
  time_t today_t = ::time(nullptr);
  struct tm today_tm {};
  localtime_r(&today_t, &today_tm);
  // struct tm counts years from 1900 and months from 0, while CivilDate holds calendar numbers;
  // the assignments further down convert back. Fields missing from the date text are filled from
  // today, not from the file's old date.
  const CivilDate today{today_tm.tm_year + 1900, today_tm.tm_mon + 1, today_tm.tm_mday};
  if (auto t = parse_time_of_day(time_text)) {
    local.tm_hour = t->hour;
    local.tm_min = t->minute;
    local.tm_sec = t->second;
  }
  if (auto d = parse_short_date(date_text, today)) {
    local.tm_year = d->year - 1900;
    local.tm_mon = d->month - 1;
    local.tm_mday = d->day;
  }
  // The daylight saving flag still belongs to the old timestamp. With -1 mktime works it out for
  // the new date; a stale flag could move the result by an hour.
  local.tm_isdst = -1;
  const time_t when = ::mktime(&local);
  OK = when != static_cast<time_t>(-1) && ZRNFS::FILESETDATE(file, when) == 0;
}

// Letters and the attribute bit each one sets or clears; only read-only reaches the disk.
struct AttrLetter {
  char letter;
  int32_t bit;
};
constexpr AttrLetter kAttrLetters[] = {{'A', ZRNFS::faArchive},
                                       {'H', ZRNFS::faHidden},
                                       {'R', ZRNFS::faReadOnly},
                                       {'S', ZRNFS::faSysFile}};

void file_setattr(Level& lv, const std::string& source) {
  const std::string file = OSPATH(source);
  int32_t attr = ZRNFS::FILEGETATTR(file);
  if (attr < 0) {
    OK = false;
    return;
  }
  const std::string letters = GETPARAMUC(lv);
  // A sign holds until the next one, and letters ahead of any sign are set. "A-R" therefore sets
  // the archive bit and clears read-only.
  bool set = true;
  for (char c : letters) {
    if (c == '+' || c == '-') {
      set = c == '+';
      continue;
    }
    bool known = false;
    for (const AttrLetter& a : kAttrLetters) {
      if (a.letter == c) {
        attr = set ? (attr | a.bit) : (attr & ~a.bit);
        known = true;
      }
    }
    if (!known) set_error(13);
  }
  OK = UNIXSETREADONLY(file, (attr & ZRNFS::faReadOnly) != 0);
}

void file_seticon(Level& lv, const std::string&) {
  GETREQPARAM(lv);
  if (ERRNO == 0) OK = false;
}

using FileVerb = void (*)(Level&, const std::string&);
// Indexed by the result of keyword_index, so the order here must be that of the verbs in
// kFileVerbs and of their start numbers.
constexpr FileVerb kFileVerbHandlers[] = {file_copy,    file_rename,  file_delete,
                                          file_setdate, file_setattr, file_seticon};

void cmd_file(Level& lv) {
  // Set before the parameters are evaluated, so an @OK() inside them does not see the outcome of
  // an earlier command.
  OK = true;
  const std::string verb = GETREQPARAMUC(lv);
  const std::string source = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const int index = keyword_index(kFileVerbs, {1, 5, 11, 17, 24, 31}, verb);
  if (index < 0) return set_error(14);
  kFileVerbHandlers[index](lv, to_name_list(source));
}

void cmd_directory(Level& lv) {
  const std::string verb = GETREQPARAMUC(lv);
  const std::string raw = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const std::string folder = OSPATH(raw);
  switch (keyword_index(kDirectoryVerbs, {1, 7, 13, 19}, verb)) {
    case 0: OK = MAKEDIRTREE(folder); break;
    case 1: OK = ZRNFS::CHDIR(folder) == 0; break;
    case 2:
      OK = SHFILEOPERATION(FileOp::kDelete, folder, std::string(), 1);
      skip_rest(lv);
      break;
    case 3: {
      const std::string new_name = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      OK = SHFILEOPERATION(FileOp::kMove, folder, new_name, 1);
      skip_rest(lv);
      break;
    }
    default: set_error(14); break;
  }
}

constexpr CommandEntry kCommands[] = {{'?', cmd_file}, {'7', cmd_directory}};

}  // namespace

const HandlerGroup& file_directory_group() {
  static const HandlerGroup g{"file_directory", kCommands, {}};
  return g;
}

}  // namespace zrn
