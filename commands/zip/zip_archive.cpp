// The operations behind the ZIP command and @ZIP, free of the interpreter: the handlers read
// parameters and turn these results into OK and error numbers.
#include "commands/zip/zip_archive.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "commands/zip/zip_format.h"
#include "commands/zip/zip_plain.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_writer.h"
#include "support/platform_info.h"

namespace zrn {

namespace {

// Both kinds of slash count, so "a\b/c.txt" gives "c.txt".
std::string after_last_separator(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

using DirId = std::pair<dev_t, ino_t>;

// Queues pairs of source path and entry name, and calls itself for subfolders with a longer
// prefix. The prefix ends in "/", so names can be appended directly.
void add_dir(TZipHandle& slot, const std::string& folder, const std::string& prefix,
             bool recursive, std::set<DirId>& chain) {
  std::error_code ec;
  std::filesystem::directory_iterator it(zip_os_path(folder), ec);
  // A folder that cannot be opened adds nothing and reports nothing.
  if (ec) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name == "." || name == "..") continue;
    // The source is built from the folder as it was given, not from the translated path that the
    // iterator walks.
    const std::string source = folder + "/" + name;
    struct stat st {};
    // The call follows links, so a linked folder counts as a folder. A name for which it fails,
    // such as a dangling link, is still queued as a file.
    const bool known = ::stat(it->path().c_str(), &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
      if (!recursive) continue;
      // A linked folder may point back up the walk; the chain of folders being walked is
      // what decides, so a folder reached twice along separate branches is still added.
      const DirId id{st.st_dev, st.st_ino};
      if (!chain.insert(id).second) continue;
      add_dir(slot, source, prefix + name + "/", recursive, chain);
      // Taken out after the return, so the set holds only the folders above the current one.
      chain.erase(id);
      continue;
    }
    // Pipes, sockets and devices would block or make no sense as archive entries.
    if (known && !S_ISREG(st.st_mode)) continue;
    slot.entries.push_back({source, prefix + name});
  }
}


}  // namespace

TZipHandle* zip_slot(int64_t n) {
  // The range is tested on the full 64-bit number before it becomes an index.
  if (n < 1 || n > kZipSlots || !ZIPH[static_cast<size_t>(n - 1)].in_use) return nullptr;
  return &ZIPH[static_cast<size_t>(n - 1)];
}

void zip_add_file(TZipHandle& slot, const std::string& path) {
  slot.entries.push_back({path, after_last_separator(path)});
}

void ZIPADDDIR(TZipHandle& slot, const std::string& folder, bool recursive) {
  std::set<DirId> chain;
  struct stat st {};
  // The starting folder joins the chain as well, otherwise a link back to it would be walked once
  // more.
  if (::stat(zip_os_path(folder).c_str(), &st) == 0) chain.insert({st.st_dev, st.st_ino});
  // For "/data/docs" the file a.txt becomes "docs/a.txt", and b.txt in its subfolder s becomes
  // "docs/s/b.txt".
  add_dir(slot, folder, after_last_separator(folder) + "/", recursive, chain);
}

// A password selects the AES writer, an empty one the plain writer.
ZipCloseResult zip_close_slot(TZipHandle& slot) {
  ZipCloseResult r;
  if (!slot.password.empty()) {
    if (!ZIPWRITEAES(slot)) {
      r.ok = false;
      r.error14 = true;
    }
  } else {
    bool missing = false;
    if (!zip_write_plain(slot, missing)) {
      r.ok = false;
      r.error14 = true;
    } else if (missing) {
      // Here the writer itself succeeded, so only ok is lowered and error14 stays false.
      r.ok = false;
    } else {
      try {
        // Runs only on an archive that was written in full; an exception from it counts as a
        // failed write.
        MACZIPFIXMADEBY(slot.archive);
      } catch (const std::exception& ex) {
        GZIPERROR = ex.what();
        r.ok = false;
        r.error14 = true;
      }
    }
  }
  // Must stay last, because the writers and the step above still need the entries, the password
  // and the archive name.
  slot = TZipHandle{};
  return r;
}

bool ZIPMAKESFX(const std::string& archive, const std::string& stub, const std::string& output) {
  if (!zip_file_exists(stub)) {
    GZIPERROR = "Stub introuvable: " + stub;
    return false;
  }
  if (!zip_file_exists(archive)) {
    GZIPERROR = "Archive introuvable: " + archive;
    return false;
  }
  try {
    // Zip readers look for the directory from the end of the file, so the archive has to come
    // after the stub. Both inputs are in memory before the output is replaced.
    std::string bytes = LOADFILEBYTES(stub);
    bytes += LOADFILEBYTES(archive);
    zip_save_replacing(output, bytes);
    struct stat st {};
    // Only the read, write and execute bits are copied. If the stub's mode cannot be read, the
    // result is still true.
    if (::stat(zip_os_path(stub).c_str(), &st) == 0)
      ::chmod(zip_os_path(output).c_str(), st.st_mode & 0777);
  } catch (const std::exception& ex) {
    GZIPERROR = ex.what();
    return false;
  }
  return true;
}

bool zip_extract(const std::string& archive, const std::string& folder,
                 const std::string& password) {
  if (!zip_file_exists(archive)) {
    GZIPERROR = "Archive introuvable: " + archive;
    return false;
  }
  try {
    if (password.empty() && ISZIPFILE(archive)) {
      std::vector<std::string> names;
      if (!ZIPLISTNAMES(archive, names)) return false;
      bool refused = false;
      // All names are checked before anything is extracted, so a single refused entry stops the
      // whole archive. With several, GZIPERROR names the last one.
      for (const std::string& name : names) {
        if (ZIPUNSAFEPATH(name)) {
          GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + name;
          refused = true;
        }
      }
      if (refused || !ZIPCHECKARCHIVE(archive)) return false;
      return zip_plain_extract(archive, folder, "");
    }
    return ZIPEXTRACT(archive, folder, password, "");
  } catch (const std::exception& ex) {
    GZIPERROR = ex.what();
    return false;
  }
}

bool zip_extract_file(const std::string& archive, const std::string& entry,
                      const std::string& folder, const std::string& password) {
  if (!zip_file_exists(archive)) {
    GZIPERROR = "Archive introuvable: " + archive;
    return false;
  }
  try {
    if (password.empty() && ISZIPFILE(archive)) {
      // Only the requested entry is written, so only its path is checked, but the archive as a
      // whole must still pass ZIPCHECKARCHIVE.
      if (ZIPUNSAFEPATH(entry)) {
        GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + entry;
        return false;
      }
      if (!ZIPCHECKARCHIVE(archive)) return false;
      return zip_plain_extract(archive, folder, entry);
    }
    return ZIPEXTRACT(archive, folder, password, entry);
  } catch (const std::exception& ex) {
    GZIPERROR = ex.what();
    return false;
  }
}

bool zip_archive_names(const std::string& archive, std::vector<std::string>& names) {
  // Unlike the extracting functions, this one leaves GZIPERROR as it was when the archive is not
  // there.
  if (archive.empty() || !zip_file_exists(archive)) return false;
  try {
    if (ISZIPFILE(archive)) return zip_plain_list(archive, names);
    return ZIPLISTNAMES(archive, names);
  } catch (const std::exception& ex) {
    GZIPERROR = ex.what();
    return false;
  }
}

}  // namespace zrn
