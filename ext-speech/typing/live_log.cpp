/*
 * Keeps a text log of live dictations, one entry per dictation with what was typed, the final text
 * and how the typing went. LIVELOGENTRY copies the shared state under STATELOCK, builds the entry
 * without the lock and passes it to LIVELOGAPPEND. That reads the old log, drops the oldest
 * entries, adds the new one and replaces the file whole. Entries are found again by the "=== " at
 * the start of a line, so dictated text is escaped to stay on one line.
 */
#include "ext-speech/typing/live_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "ext-speech/desktop/front_app.h"
#include "ext-speech/os/os_system.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/typing/key_batch.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr const char* kCrLf = "\r\n";
// With the new entry the log holds at most 200.
constexpr int32_t kKeptEarlierEntries = 199;
// A longer log is read from this many bytes before its end; older entries then go.
constexpr off_t kMostReadBytes = 8000000;
constexpr int32_t kReadBackPauseMs = 150;

struct ModifierName {
  uint32_t bit;
  const char* name;
};

constexpr ModifierName kModifierNames[] = {
    {1, " Ctrl"}, {2, " Maj"}, {4, " Alt"}, {8, " Windows"},
};

struct EntryState {
  std::string path;
  int64_t recorded_ms = 0;
  int32_t passes = 0;
  int32_t suspended = 0;
  std::string suspend_text;
  uint32_t released = 0;
  bool incomplete = false;
  std::string cursor;
};

// One lock for the whole copy, so the values belong to the same moment.
EntryState entry_state() {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  const VoiceState& s = VS();
  // Widened before the multiplication: in 32 bits, RECCOUNT * 1000 would overflow after about 134
  // seconds of sound at 16 kHz.
  return {s.LIVELOGPATH,  static_cast<int64_t>(s.RECCOUNT) * 1000 / 16000,
          s.PASSCOUNT,    s.SUSPENDCOUNT,
          s.SUSPENDTEXT,  s.MODSRELEASED,
          s.TYPEINCOMPLETE, s.CURSORPROG};
}

std::string time_line(int64_t recorded_ms, int32_t passes) {
  const TLocalTime t = LOCALTIME();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return std::string(stamp) + " | son " + decimal(recorded_ms) + " ms | " + decimal(passes) +
         " passes partielles";
}

// The marker counts only at the start of the text or after a line feed, so "=== " within a line
// does not split an entry.
bool entry_starts_at(const std::string& text, size_t p) {
  return text.compare(p, 4, "=== ") == 0 && (p == 0 || text[p - 1] == '\n');
}

// Where the kept part of the old log begins: at the 199th entry from the end. A log read from
// the middle first loses the piece of an entry it begins with.
size_t kept_from(const std::string& text, bool read_from_middle) {
  size_t base = 0;
  if (read_from_middle) {
    // Starts at 1 because the byte before the first one was not read, so a marker at 0 cannot be
    // confirmed as a line start. If no entry start is found, base stays 0 and the piece is kept.
    for (size_t p = 1; p + 4 <= text.size(); ++p) {
      if (entry_starts_at(text, p)) {
        base = p;
        break;
      }
    }
  }
  int32_t found = 0;
  // Counts backwards from the end. With 250 entries the 199th from the end is the 52nd, so the
  // first 51 go; with fewer than 199 the loop runs out and base is returned.
  for (size_t p = text.size(); p-- > base;) {
    if (entry_starts_at(text, p) && ++found == kKeptEarlierEntries) return p;
  }
  return base;
}

// The old log's text (its last kMostReadBytes), false when the path must be left alone.
bool read_old_log(const std::string& path, std::string& text, bool& from_middle, mode_t& mode) {
  text.clear();
  from_middle = false;
  mode = 0600;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // A log that does not exist yet is fine and reads as empty. Other failures, such as a symbolic
  // link refused by O_NOFOLLOW, make the caller leave the path alone.
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  // A directory, device or pipe must not be replaced by a log file.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Kept so that the replacement file gets the old log's permissions.
  mode = st.st_mode & 07777;
  off_t offset = st.st_size > kMostReadBytes ? st.st_size - kMostReadBytes : 0;
  from_middle = offset > 0;
  text.resize(static_cast<size_t>(st.st_size - offset));
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    offset += n;
  }
  ::close(fd);
  // If the file shrank after fstat, the part that was not filled is cut off.
  text.resize(got);
  return true;
}

bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Replaces the file at `path` by `data` whole: a failure leaves the old log as it was.
void replace_file(const std::string& path, const std::string& data, mode_t mode) {
  std::string temp = path + ".XXXXXX";
  // The temporary lies beside the log, because rename can replace a file in one step only within
  // the same file system.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return;
  // The data is synced before the rename, so that the log's name does not come to point at
  // contents not yet on disk.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, data) && ::fsync(fd) == 0;
  // close stands first in the expression so that it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace

// Turns a line break into the two characters \n. A CR LF pair gives one mark, not two, and a lone
// CR or LF gives one as well.
std::string LOGESCAPE(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string READBACK(int32_t) { return {}; }

void LIVELOGENTRY(const std::string& typed, const std::string& final_text,
                  const std::string& label, const std::string& note, int32_t backspaces) {
  const EntryState s = entry_state();
  // An empty path means that no log is kept.
  if (s.path.empty()) return;
  std::string entry = time_line(s.recorded_ms, s.passes) + kCrLf;
  entry += "tape au fil : " + LOGESCAPE(typed) + kCrLf;
  entry += "final       : " + LOGESCAPE(final_text) + kCrLf;
  entry += "relachement : " + label;
  if (backspaces > 0) entry += " | " + decimal(backspaces) + " retours arriere";
  if (!note.empty()) entry += " | " + note;
  entry += kCrLf;
  if (s.suspended > 0) {
    entry += "frappe suspendue : " + decimal(s.suspended) +
             " fois (le debut du texte avait change : " + LOGESCAPE(s.suspend_text) + ")" +
             kCrLf;
  }
  if (s.released != 0) {
    entry += "touche(s) encore tenue(s) au relachement, relachee(s) pour Windows :";
    for (const ModifierName& m : kModifierNames) {
      // Several bits can be set: 5 adds " Ctrl" and " Alt".
      if ((s.released & m.bit) != 0) entry += m.name;
    }
    entry += kCrLf;
  }
  if (s.incomplete) entry += std::string("Windows n'a pas pris toutes les touches") + kCrLf;
  entry += "curseur     : apres la frappe au fil " + s.cursor + " | a la fin " + FRONTPROGTEXT() +
           kCrLf;
  PAUSEMS(kReadBackPauseMs);
  // The 60 units beyond the final text leave room for some of what stands around it.
  const std::string present =
      READBACK(static_cast<int32_t>(UTF16OF(final_text).size()) + 60);
  entry += present.empty()
               ? std::string("present     : illisible (seuls les champs classiques de Windows "
                             "se lisent)")
               : "present     : " + LOGESCAPE(present);
  entry += kCrLf;
  LIVELOGAPPEND(s.path, entry);
}

void LIVELOGAPPEND(const std::string& path, const std::string& entry) {
  std::string old;
  bool from_middle = false;
  mode_t mode = 0600;
  if (!read_old_log(path, old, from_middle, mode)) return;
  std::string data = old.substr(kept_from(old, from_middle));
  // An entry from LIVELOGENTRY already ends with a line break, so this one leaves an empty line
  // before the next entry.
  data += "=== " + entry + kCrLf;
  replace_file(path, data, mode);
}

}  // namespace zrn::voice
