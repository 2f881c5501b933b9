// The two ways every whole file of the runtime is read and saved. Reading opens without
// blocking (a FIFO never hangs the run), takes regular files only and never reads past the
// size fstat gave. Saving writes a temporary file beside the target ("<name>.tmp-PID-N"),
// syncs it, renames it over the target and syncs the folder, so a crash, a kill or a full
// disk leaves the old file or the new one whole; a link is written through to its target,
// and temporaries of writers that died are removed. Failures carry the file and the reason.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace zrn {

// The system's own text for an error number, in English whatever the locale.
std::string system_reason(int err);

// A regular file opened for reading (O_NONBLOCK, O_CLOEXEC); -1 with reason set otherwise.
int open_regular_file(const std::string& os_path, std::string& reason, off_t* size = nullptr);
// The file's bytes, at most its size when opened; nothing (reason set when asked) otherwise.
std::optional<std::string> read_whole_file(const std::string& os_path, std::string* reason = nullptr);
// As read_whole_file; raises EFOpenError "Unable to open file "<shown_name>": <reason>".
std::string read_whole_file_or_raise(const std::string& os_path, const std::string& shown_name);

// One save in progress. The temporary file takes an existing target's mode (a new file the
// default mode under the umask); nothing is visible under the target's name before commit().
class SafeFileWriter {
 public:
  // Beside the target named by this OS path; a link at that name is followed to its target.
  SafeFileWriter(const std::string& os_path, std::string shown_name);
  // In an opened folder, by a name that must not be a link or anything but a regular file.
  SafeFileWriter(int dir_fd, const std::string& leaf, std::string shown_name);
  ~SafeFileWriter();  // a save never committed removes its temporary file
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // False with reason() set when the temporary file could not be made.
  bool ok() const { return m_fd >= 0; }
  // The temporary file, for writers that fill it themselves (a kernel-side copy).
  int fd() const { return m_fd; }
  const std::string& reason() const { return m_reason; }
  // False with reason() set on a failed write (the save is then lost, the target untouched).
  bool write(std::string_view bytes);
  // Syncs, renames over the target, syncs the folder; false with reason() set on failure.
  bool commit();
  // "Unable to create file "<shown_name>": <reason>" as EFCreateError.
  [[noreturn]] void raise() const;

 private:
  void begin(int dir_fd, const std::string& leaf);
  bool fail(int err);

  std::string m_shown;
  std::string m_leaf;
  std::string m_temp;
  std::string m_reason;
  int m_dir = -1;
  int m_fd = -1;
};

// Replaces the file with these bytes as described above; raises EFCreateError with the shown
// name and the reason when it cannot, leaving the old file as it was.
void write_file_atomically(const std::string& os_path, std::string_view bytes, const std::string& shown_name);

// The path a save of this name writes: links at the last component followed (up to 40).
std::string resolve_save_target(const std::string& os_path);

}  // namespace zrn
