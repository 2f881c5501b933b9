// Name lists, wildcard operations, file copies and folder trees for FILE and DIRECTORY.
#include "commands/files/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/os/syscalls.h"
#include "support/find_files.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/unique_fd.h"

namespace zrn {

namespace {

constexpr size_t kCopyChunk = 1 << 20;

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_part_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string with_slash(const std::string& folder) {
  // No folder is not the root folder.
  if (folder.empty()) return folder;
  if (folder.back() == '/') return folder;
  return folder + "/";
}

bool copy_by_reading(int in, int out) {
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const ssize_t n = os::sys().read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!write_fully(out, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
  }
}

// Kernel-side copy where the file systems allow it, plain reads and writes otherwise.
bool copy_contents(int in, int out, off_t size) {
  off_t done = 0;
  while (done < size) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr,
                                        static_cast<size_t>(size - done), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                        errno == EOPNOTSUPP || errno == EPERM)) {
        return copy_by_reading(in, out);
      }
      return false;
    }
    if (n == 0) break;  // the source shrank meanwhile
    done += n;
  }
  // A file that grew while it was copied is copied to its end.
  return copy_by_reading(in, out);
}

// Source and destination as a single operation sees them: already translated.
bool single_move(const std::string& source, const std::string& target) {
  if (HASWILDCARD(source)) return WILDCARDFILEOP(FileOp::kMove, source, target);
  std::string destination = target;
  if (ZRNFS::DIRECTORYEXISTS(target) && !ZRNFS::DIRECTORYEXISTS(source)) {
    destination = with_slash(target) + file_name_of(source);
  }
  return ZRNFS::RENAMEFILE(source, destination);
}

bool single_copy(const std::string& source, const std::string& target) {
  if (HASWILDCARD(source)) return WILDCARDFILEOP(FileOp::kCopy, source, target);
  if (ZRNFS::DIRECTORYEXISTS(source)) return false;
  std::string destination = OSPATH(target);
  if (ZRNFS::DIRECTORYEXISTS(destination)) {
    destination = with_slash(destination) + file_name_of(source);
  }
  return copy_file_keep_time(source, destination);
}

bool single_delete(const std::string& source, int folder_flag) {
  if (HASWILDCARD(source)) return WILDCARDFILEOP(FileOp::kDelete, source, std::string());
  struct stat st {};
  const bool is_link = os::sys().lstat(source.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (!ZRNFS::DIRECTORYEXISTS(source)) return ZRNFS::DELETEFILE(source);
  if (folder_flag != 1) return false;
  // A link to a folder goes as a link: what it points to lies outside the tree.
  if (is_link) return ZRNFS::DELETEFILE(source);
  return delete_tree(source);
}

bool single_operation(FileOp op, const std::string& source, const std::string& target,
                      int folder_flag) {
  const std::string from = OSPATH(source);
  const std::string to = target.empty() ? std::string() : OSPATH(target);
  switch (op) {
    case FileOp::kMove: return single_move(from, to);
    case FileOp::kCopy: return single_copy(from, to);
    case FileOp::kDelete: return single_delete(from, folder_flag);
  }
  return false;
}

// Removes the entries of an open folder, then closes it. Entries are examined without
// following links, so nothing outside the tree is touched.
bool empty_folder(int dir_fd) {
  DIR* dir = ::fdopendir(dir_fd);
  if (!dir) {
    ::close(dir_fd);
    return false;
  }
  bool ok = true;
  std::vector<std::string> names;
  while (struct dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const int child = ::openat(dir_fd, name.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 || !empty_folder(child)) ok = false;
      if (::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (::unlinkat(dir_fd, name.c_str(), 0) != 0) {
      ok = false;
    }
  }
  ::closedir(dir);
  return ok;
}

// The names of one target folder, listed once, so that finding the on-disk spelling of each of
// thousands of destination names does not list the folder again for every one of them.
// Resolves like OSPATH does for a last component: the exact name when it exists, else the
// byte-wise smallest name with the same folded key, else the name as given.
class FolderIndex {
 public:
  explicit FolderIndex(const std::string& folder) {
    DIR* dir = os::sys().opendir(folder.empty() ? "./" : folder.c_str());
    if (!dir) return;
    while (struct dirent* entry = os::sys().readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") add(std::string(name));
    }
    os::sys().closedir(dir);
  }

  std::string resolve(const std::string& name) const {
    if (m_names.count(name)) return name;
    const auto it = m_by_key.find(FOLDCASE(name));
    return it == m_by_key.end() ? name : it->second;
  }

  void add(const std::string& name) {
    if (!m_names.insert(name).second) return;
    auto [it, inserted] = m_by_key.emplace(FOLDCASE(name), name);
    if (!inserted && name < it->second) it->second = name;
  }

 private:
  std::unordered_set<std::string> m_names;
  std::unordered_map<std::string, std::string> m_by_key;
};

}  // namespace

bool HASWILDCARD(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

bool copy_file_keep_time(const std::string& source, const std::string& destination) {
  // Non-blocking opens: a FIFO on either side fails instead of hanging the script.
  UniqueFd in(os::sys().open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0));
  if (!in.ok()) return false;
  struct stat src {};
  if (os::sys().fstat(in.get(), &src) != 0 || !S_ISREG(src.st_mode)) return false;

  // A regular (or new) destination is filled as a temporary file and renamed over the old one
  // only when complete, so a copy that fails (full disk, read error) never destroys it.
  struct stat dst {};
  const std::string target = resolve_save_target(destination);
  const bool exists = os::sys().stat(target.c_str(), &dst) == 0;
  if (!exists || S_ISREG(dst.st_mode)) {
    if (exists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return false;
    SafeFileWriter out(target, destination);
    if (!out.ok()) return false;
    if (!exists) {  // a new copy takes the source's mode under the umask; an old one keeps its own
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(out.fd(), src.st_mode & 0777 & ~mask);
    }
    if (!copy_contents(in.get(), out.fd(), src.st_size)) return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, src.st_mtim};
    if (::futimens(out.fd(), times) != 0) return false;
    return out.commit();
  }

  // Anything else (a device, a FIFO with a reader) is written in place.
  UniqueFd out(os::sys().open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK,
                        src.st_mode & 0777));
  if (!out.ok()) return false;
  if (os::sys().fstat(out.get(), &dst) != 0) return false;
  if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return false;
  // O_NONBLOCK means nothing to a regular file; anything else gets blocking writes back.
  if (!S_ISREG(dst.st_mode)) ::fcntl(out.get(), F_SETFL, 0);
  if (S_ISREG(dst.st_mode) && dst.st_size > 0 && ::ftruncate(out.get(), 0) != 0) return false;

  if (!copy_contents(in.get(), out.get(), src.st_size)) return false;
  const struct timespec times[2] = {{0, UTIME_OMIT}, src.st_mtim};
  if (S_ISREG(dst.st_mode) && ::futimens(out.get(), times) != 0) return false;
  return true;
}

bool delete_tree(const std::string& folder) {
  struct stat st {};
  if (os::sys().lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return os::sys().unlink(folder.c_str()) == 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool emptied = empty_folder(fd);
  return ::rmdir(folder.c_str()) == 0 && emptied;
}

bool MAKEDIRTREE(const std::string& folder) {
  std::string path = folder;
  // "a/b/" names the folder "a/b": without this the parent step would create it and the
  // final attempt would then report it as already there.
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  if (os::sys().mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  MAKEDIRTREE(path.substr(0, slash));
  return os::sys().mkdir(path.c_str(), 0777) == 0;
}

bool WILDCARDFILEOP(FileOp op, const std::string& pattern, const std::string& target_folder) {
  bool result = true;
  const std::string os_pattern = OSPATH(pattern);
  // Matches come with their on-disk names inside an already translated folder, so only the
  // target folder needs translating, once.
  const std::string folder = folder_part_of(os_pattern);
  const std::string target = op == FileOp::kDelete ? std::string()
                                                   : with_slash(OSPATH(target_folder));
  std::unique_ptr<FolderIndex> index;
  TSearchRec rec;
  for (int32_t found = ZRNFS::FINDFIRST(os_pattern, ZRNFS::faAnyFile, rec); found == 0;
       found = ZRNFS::FINDNEXT(rec)) {
    if (rec.Attr & ZRNFS::faDirectory) continue;
    const std::string source = folder + rec.Name;
    bool done = false;
    if (op == FileOp::kDelete) {
      done = os::sys().unlink(source.c_str()) == 0;
    } else {
      if (!index) index = std::make_unique<FolderIndex>(target);
      const std::string name = index->resolve(rec.Name);
      const std::string destination = target + name;
      done = op == FileOp::kCopy
                 ? copy_file_keep_time(source, destination)
                 : os::sys().rename(source.c_str(), destination.c_str()) == 0;
      if (done) index->add(name);
    }
    if (!done) result = false;
  }
  ZRNFS::FINDCLOSE(rec);
  return result;
}

bool SHFILEOPERATION(FileOp op, const std::string& sources, const std::string& targets,
                     int folder_flag) {
  const size_t first_end = sources.find('\0');
  const std::string first = sources.substr(0, first_end);
  const std::string target = targets.substr(0, targets.find('\0'));
  std::string rest;
  if (first_end != std::string::npos) {
    rest = sources.substr(first_end + 1);
    while (!rest.empty() && rest.back() == '\0') rest.pop_back();
  }
  bool result = single_operation(op, first, target, folder_flag);
  size_t start = 0;
  while (!rest.empty() && start <= rest.size()) {
    size_t end = rest.find('\0', start);
    if (end == std::string::npos) end = rest.size();
    if (!single_operation(op, rest.substr(start, end - start), target, folder_flag)) {
      result = false;
    }
    start = end + 1;
  }
  return result;
}

}  // namespace zrn
