/*
 * Turns an entry name into an open directory descriptor and a last name, then saves the entry's
 * bytes through that pair. zip_write_target drives the work: ZipTarget::open makes the
 * destination, walks down the entry's folders with each step relative to the descriptor reached so
 * far, and leaves the result in m_dir and m_leaf for SafeFileWriter. Failures put their text in
 * GZIPERROR, and folders made before a failure stay.
 */
#include "commands/zip/zip_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "commands/zip/zip_state.h"
#include "support/unique_fd.h"

namespace zrn {

namespace {

// Both slashes separate and empty pieces are dropped, so "/a//b\c/" gives a, b, c. A leading slash
// vanishes, which makes an absolute entry name relative to the destination.
std::vector<std::string> split_components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The entry's own part of the translated path (the translation may find other letter cases of
// folders that exist), else the entry name as it stands.
std::vector<std::string> entry_components(const std::string& folder, const std::string& name) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
  const std::string base = zip_os_path(folder.empty() ? "." : folder);
  const std::string full = zip_os_path(prefix + name);
  // With base "/out", the path "/out/Sub/x" yields Sub and x. The slash test keeps "/output/x"
  // from passing as a path below "/out".
  if (full.size() > base.size() + 1 && full.compare(0, base.size(), base) == 0 && full[base.size()] == '/') {
    std::vector<std::string> parts = split_components(std::string_view(full).substr(base.size() + 1));
    // A different count means the translation merged or dropped parts. The raw name is used then,
    // so a ".." in it still reaches the refusal in open.
    if (parts.size() == split_components(name).size()) return parts;
  }
  return split_components(name);
}

bool make_folders(const std::string& folder) {
  const std::string os = zip_os_path(folder.empty() ? "." : folder);
  std::string at;
  for (std::size_t i = 0; i <= os.size(); ++i) {
    // The end of the string counts as a separator so the last folder is made too; i > 0 skips the
    // root slash, which would give mkdir an empty path.
    if (i == os.size() || (os[i] == '/' && i > 0)) {
      at = os.substr(0, i);
      if (::mkdir(at.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

}  // namespace

ZipTarget::~ZipTarget() {
  if (m_dir >= 0) ::close(m_dir);
}

bool ZipTarget::open(const std::string& folder, const std::string& name) {
  if (!make_folders(folder)) {
    GZIPERROR = "Unable to create directory \"" + folder + "\": " + system_reason(errno);
    return false;
  }
  // The destination itself is the script's choice and may be reached through links.
  m_dir = open_cloexec(zip_os_path(folder.empty() ? "." : folder), O_RDONLY | O_DIRECTORY, 0);
  if (m_dir < 0) {
    GZIPERROR = "Unable to open directory \"" + folder + "\": " + system_reason(errno);
    return false;
  }
  std::vector<std::string> parts = entry_components(folder, name);
  // A folder entry leaves m_leaf empty, so all its parts go through the loop and is_folder() tells
  // zip_write_target that there is nothing to save.
  const bool folder_entry = !name.empty() && (name.back() == '/' || name.back() == '\\');
  m_leaf.clear();
  if (!folder_entry && !parts.empty()) {
    m_leaf = parts.back();
    parts.pop_back();
  }
  for (const std::string& part : parts) {
    if (part == "." ) continue;
    if (part == "..") {
      GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + name;
      return false;
    }
    // EEXIST says only that something has this name. The openat below decides whether it is a real
    // folder.
    if (::mkdirat(m_dir, part.c_str(), 0777) != 0 && errno != EEXIST) {
      GZIPERROR = "Unable to create directory \"" + part + "\": " + system_reason(errno);
      return false;
    }
    // The new descriptor is opened from m_dir, so the old one is closed only afterwards; on
    // failure m_dir still belongs to the destructor.
    const int next = ::openat(m_dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      GZIPERROR = (errno == ELOOP || errno == ENOTDIR)
                      ? "Entree refusee (lien ou fichier dans le dossier de destination) : " + name
                      : "Unable to open directory \"" + part + "\": " + system_reason(errno);
      return false;
    }
    ::close(m_dir);
    m_dir = next;
  }
  // The loop above saw only the folder parts, so the last name needs its own test.
  if (m_leaf == "." || m_leaf == "..") {
    GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + name;
    return false;
  }
  if (!m_leaf.empty()) {
    struct stat st {};
    // A missing name passes, and so does a regular file, which may be replaced. A link is examined
    // itself, so one that points to a regular file is refused too.
    if (::fstatat(m_dir, m_leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      GZIPERROR = "Entree refusee (lien ou fichier special dans le dossier de destination) : " + name;
      return false;
    }
  }
  return true;
}

bool zip_write_target(const std::string& folder, const std::string& name, std::string_view bytes) {
  ZipTarget target;
  if (!target.open(folder, name)) return false;
  if (target.is_folder()) return true;
  SafeFileWriter out(target.dir(), target.leaf(), folder.empty() ? name : folder + "/" + name);
  if (out.write(bytes) && out.commit()) return true;
  GZIPERROR = "Unable to create file \"" + name + "\": " + out.reason();
  return false;
}

}  // namespace zrn
