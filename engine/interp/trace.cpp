// Trace records are appended with one open/write/close each, so a crash loses nothing written.
// A file that cannot be opened for appending loses the record silently.
#include "engine/interp/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/run/run_state.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

void append_to_trace(const std::string& record) {
  // Without O_CREAT the file has to exist already, as it does after create_trace_file; O_APPEND
  // puts each write at the current end.
  const int fd = ::open(TRACEFILENAME.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  size_t done = 0;
  // write may take only part of the record, so the loop resumes at `done`; an error or a zero
  // count ends it and drops the rest.
  while (done < record.size()) {
    const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

bool create_trace_file(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void write_trace_record(const std::string& trap_label) {
  if (TRLN == LASTTRLN) return;
  std::string r = STRVAL(TRLN);
  r += OK ? "\tOK = true\t" : "\tOK = false\t";
  r += TRACELINE;
  r += '\n';
  if (!TRACERES.empty()) {
    r += '\t';
    r += TRACERES;
    r += '\n';
  }
  if (ERRNO > 0) {
    r += "\tError code: ";
    r += STRVAL(ERRNO);
    if (!trap_label.empty()) {
      r += "\tError trap: ";
      r += trap_label;
    }
    r += '\n';
  }
  append_to_trace(r);
  // The number is marked as written even if the append failed, so another call with the same TRLN
  // returns at once.
  LASTTRLN = TRLN;
}

// LASTTRLN stays untouched here, so write_trace_record can still add its own record for the same
// TRLN.
void write_exception_record(const std::string& class_name, const std::string& trap_label) {
  std::string r = STRVAL(TRLN);
  r += OK ? "\tOK: true\t" : "\tOK: false\t";
  r += TRACELINE;
  r += "\tException = ";
  r += class_name;
  if (!trap_label.empty()) {
    r += "\tError trap: ";
    r += trap_label;
  }
  r += '\n';
  append_to_trace(r);
}

}  // namespace zrn
