// Plain archives through libzip. Extraction checks the names, kinds and methods that libzip
// itself reports, first for every entry and again right before each write, so a directory
// that another parser sees differently (a fake end record in a comment) cannot slip a name
// past the checks. Links are never created; data is bounded by the declared size.
#include "commands/zip/zip_plain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "commands/zip/libzip_calls.h"
#include "commands/zip/zip_format.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_target.h"
#include "commands/zip/zip_writer.h"

namespace zrn {

namespace {

constexpr uint64_t kMax32 = 0xFFFFFFFEu;
constexpr zip_uint64_t kMaxEntries = 65535;
constexpr zip_uint8_t kOpsysOsx = 19;
constexpr zip_uint32_t kDeflateLevel = 6;

std::string open_error(const LibZipCalls& lz, int code) {
  zip_error_t err;
  lz.error_init_with_code(&err, code);
  std::string msg = lz.error_strerror(&err);
  lz.error_fini(&err);
  return msg;
}

class Archive {
 public:
  Archive(const LibZipCalls& lz, const std::string& script_path) : m_lz(lz) {
    // Opened as a regular file first, so a FIFO or a device named as the archive never blocks.
    std::string reason;
    const int fd = open_regular_file(zip_os_path(script_path), reason);
    if (fd < 0) {
      GZIPERROR = "Unable to open file \"" + script_path + "\": " + reason;
      return;
    }
    int code = 0;
    m_za = lz.fdopen(fd, 0, &code);
    if (!m_za) {
      ::close(fd);
      GZIPERROR = open_error(lz, code);
    }
  }
  ~Archive() {
    if (m_za) m_lz.discard(m_za);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  zip_t* get() const { return m_za; }

 private:
  const LibZipCalls& m_lz;
  zip_t* m_za = nullptr;
};

// The checks every entry must pass before anything is written; name is libzip's own.
bool check_entry(const LibZipCalls& lz, zip_t* za, zip_uint64_t index, const std::string& name, zip_stat_t& st) {
  if (ZIPUNSAFEPATH(name)) {
    GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + name;
    return false;
  }
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (lz.file_get_external_attributes(za, index, 0, &opsys, &attr) == 0 &&
      (opsys == ZIP_OPSYS_UNIX || opsys == kOpsysOsx) && (attr >> 28) == 0xA) {
    GZIPERROR = "Entree refusee (lien symbolique) : " + name;
    return false;
  }
  lz.stat_init(&st);
  if (lz.stat_index(za, index, 0, &st) != 0) {
    GZIPERROR = lz.strerror(za);
    return false;
  }
  if (st.size > kMax32 || st.comp_size > kMax32) {
    GZIPERROR = "Archive ZIP64 non supportee : " + name;
    return false;
  }
  if (st.encryption_method == ZIP_EM_TRAD_PKWARE) {
    GZIPERROR = "Entree chiffree non supportee (chiffrement ZIP classique) : " + name;
    return false;
  }
  if (st.encryption_method != ZIP_EM_NONE) {
    GZIPERROR = "Mot de passe ou MAC invalide";
    return false;
  }
  if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
    GZIPERROR = "Methode de compression non supportee : " + name;
    return false;
  }
  return true;
}

bool write_entry(const LibZipCalls& lz, zip_t* za, zip_uint64_t index, const std::string& name, const zip_stat_t& st,
                 const std::string& folder) {
  ZipTarget target;
  if (!target.open(folder, name)) return false;
  if (target.is_folder()) return true;
  zip_file_t* zf = lz.fopen_index(za, index, 0);
  if (!zf) {
    GZIPERROR = lz.strerror(za);
    return false;
  }
  // Until commit() the entry only exists as a temporary file: a damaged entry, a CRC error or
  // a full disk leaves an existing file of that name as it was.
  SafeFileWriter out(target.dir(), target.leaf(), name);
  static thread_local char buf[65536];
  zip_uint64_t total = 0;
  bool ok = out.ok();
  while (ok) {
    zip_int64_t n = lz.fread(zf, buf, sizeof buf);
    if (n < 0) {
      zip_error_t* err = lz.file_get_error(zf);
      GZIPERROR = lz.error_code_zip(err) == ZIP_ER_CRC ? "CRC invalide : " + name
                                                         : "Donnees compressees invalides : " + name;
      lz.fclose(zf);
      return false;
    }
    if (n == 0) break;
    total += static_cast<zip_uint64_t>(n);
    if (total > st.size) {
      GZIPERROR = "Donnees compressees invalides : " + name;
      lz.fclose(zf);
      return false;
    }
    ok = out.write(std::string_view(buf, static_cast<size_t>(n)));
  }
  lz.fclose(zf);
  if (ok && total != st.size) {
    GZIPERROR = "Donnees compressees invalides : " + name;
    return false;
  }
  if (!ok || !out.commit()) {
    GZIPERROR = "Unable to create file \"" + name + "\": " + out.reason();
    return false;
  }
  return true;
}

}  // namespace

bool zip_plain_list(const std::string& archive, std::vector<std::string>& names) {
  const LibZipCalls* calls = libzip_calls(GZIPERROR);
  if (!calls) return false;
  const LibZipCalls& lz = *calls;
  Archive a(lz, archive);
  if (!a.get()) return false;
  const zip_int64_t n = lz.get_num_entries(a.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = lz.get_name(a.get(), static_cast<zip_uint64_t>(i), 0);
    names.emplace_back(name ? name : "");
  }
  return true;
}

bool zip_plain_extract(const std::string& archive, const std::string& folder,
                       const std::string& entry) {
  const LibZipCalls* calls = libzip_calls(GZIPERROR);
  if (!calls) return false;
  const LibZipCalls& lz = *calls;
  Archive a(lz, archive);
  if (!a.get()) return false;
  zip_t* za = a.get();
  const zip_int64_t n = lz.get_num_entries(za, 0);
  std::vector<zip_uint64_t> chosen;
  if (entry.empty()) {
    for (zip_int64_t i = 0; i < n; ++i) chosen.push_back(static_cast<zip_uint64_t>(i));
  } else {
    for (zip_int64_t i = n - 1; i >= 0; --i) {
      const char* name = lz.get_name(za, static_cast<zip_uint64_t>(i), 0);
      if (name && entry == name) {
        chosen.push_back(static_cast<zip_uint64_t>(i));
        break;
      }
    }
    if (chosen.empty()) {
      GZIPERROR = "Entree introuvable: " + entry;
      return false;
    }
  }
  zip_stat_t st;
  for (zip_uint64_t i : chosen) {
    const char* name = lz.get_name(za, i, 0);
    if (!name) {
      GZIPERROR = lz.strerror(za);
      return false;
    }
    if (!check_entry(lz, za, i, name, st)) return false;
  }
  for (zip_uint64_t i : chosen) {
    const std::string name = lz.get_name(za, i, 0);
    if (!check_entry(lz, za, i, name, st)) return false;
    if (name.empty()) continue;
    if (!write_entry(lz, za, i, name, st, folder)) return false;
  }
  return true;
}

bool zip_write_plain(const TZipHandle& slot, bool& missing) {
  missing = false;
  if (slot.entries.size() > kMaxEntries) {
    GZIPERROR = "Trop d'entrees pour une archive ZIP (65535 au plus)";
    return false;
  }
  std::vector<const TZipEntry*> present;
  uint64_t total = 22;
  for (const TZipEntry& en : slot.entries) {
    struct stat sb {};
    // Only regular files are read: a FIFO or a device would hang or never end the archive.
    if (::stat(zip_os_path(en.source).c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) {
      missing = true;
      GZIPERROR = "Fichier introuvable: " + en.source;
      continue;
    }
    // Deflate may grow incompressible data a little; stored entries stay the same size.
    total += static_cast<uint64_t>(sb.st_size) + 2 * (46 + en.name.size()) + 64;
    if (static_cast<uint64_t>(sb.st_size) > kMax32 || total > kMax32) {
      GZIPERROR = "Archive trop volumineuse pour le format ZIP (4 Gio au plus) : " + en.source;
      return false;
    }
    present.push_back(&en);
  }
  if (present.empty()) {
    // libzip writes no file for an archive without entries; an empty archive is its end record.
    try {
      zip_save_replacing(slot.archive, ZIPDWORDBYTES(0x06054B50) + std::string(18, '\0'));
    } catch (const std::exception& ex) {
      GZIPERROR = ex.what();
      return false;
    }
    return true;
  }
  const LibZipCalls* calls = libzip_calls(GZIPERROR);
  if (!calls) return false;
  const LibZipCalls& lz = *calls;
  int code = 0;
  zip_t* za = lz.open(zip_os_path(slot.archive).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) {
    GZIPERROR = open_error(lz, code);
    return false;
  }
  for (const TZipEntry* en : present) {
    zip_source_t* src = lz.source_file(za, zip_os_path(en->source).c_str(), 0, -1);
    // Guessing sets the UTF-8 flag on valid non-ASCII UTF-8 names and only on those.
    const zip_int64_t index = src ? lz.file_add(za, en->name.c_str(), src, ZIP_FL_ENC_GUESS) : -1;
    // libzip's own default is the slowest level; zlib's default matches the AES writer.
    if (index < 0 || lz.set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                              kDeflateLevel) != 0) {
      if (src && index < 0) lz.source_free(src);
      GZIPERROR = lz.strerror(za);
      lz.discard(za);
      return false;
    }
  }
  if (lz.close(za) != 0) {
    GZIPERROR = lz.strerror(za);
    lz.discard(za);
    return false;
  }
  return true;
}

}  // namespace zrn
