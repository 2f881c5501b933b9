// Own ZIP reader. The archive is read whole; the entries to extract are first checked as a
// set, so a refused name or a damaged header anywhere stops the run before any file exists.
// Decoding failures (password, damaged data) stop at that entry; earlier files stay.
#include "commands/zip/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "commands/zip/zip_format.h"
#include "commands/zip/zip_state.h"
#include "commands/zip/zip_target.h"
#include "crypto/winzip_aes.h"
#include "support/ascii.h"
#include "support/safe_file.h"
#include "support/zrn_error.h"

namespace zrn {

namespace {

constexpr size_t kChunk = 16384;

uint32_t crc_of(std::string_view data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    uInt part = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(p), part);
    p += part;
    left -= part;
  }
  return static_cast<uint32_t>(crc);
}

// Structural checks made for every selected entry before anything is written.
bool check_entry(std::string_view bytes, const ZipCentralEntry& e, uint64_t& data_pos) {
  if (ZIPUNSAFEPATH(e.name)) {
    GZIPERROR = "Entree refusee (chemin hors du dossier de destination) : " + e.name;
    return false;
  }
  if (zip_entry_is_link(e)) {
    GZIPERROR = "Entree refusee (lien symbolique) : " + e.name;
    return false;
  }
  if (!zip_local_data(bytes, e, data_pos)) return false;
  const ZipAesInfo aes = ZIPAESEXTRA(e.extra);
  if (aes.aes) {
    // Only 256-bit keys (strength 3) are read; another strength is no wrong password.
    if (aes.strength != 3) {
      GZIPERROR = "unsupported AES strength : " + e.name;
      return false;
    }
    if (aes.method != 0 && aes.method != 8) {
      GZIPERROR = "Methode de compression non supportee : " + e.name;
      return false;
    }
  } else if (e.flags & 1) {
    GZIPERROR = "Entree chiffree non supportee (chiffrement ZIP classique) : " + e.name;
    return false;
  } else if (e.method != 0 && e.method != 8) {
    GZIPERROR = "Methode de compression non supportee : " + e.name;
    return false;
  }
  return true;
}

// Decrypts and inflates one checked entry.
bool decode_entry(std::string_view data, const ZipCentralEntry& e, const std::string& password,
                  std::string& out) {
  const ZipAesInfo aes = ZIPAESEXTRA(e.extra);
  uint16_t method = e.method;
  std::string plain;
  if (aes.aes) {
    bool ok = false;
    plain = ZRNWINZIPAESDEC(password, data, ok);
    if (!ok) {
      GZIPERROR = "Mot de passe ou MAC invalide";
      return false;
    }
    data = plain;
    method = aes.method;
  }
  if (method == 8) {
    if (!ZIPINFLATE(data, e.uncompressed_size, out)) {
      GZIPERROR = "Donnees compressees invalides : " + e.name;
      return false;
    }
  } else {
    out.assign(data);
  }
  if (out.size() != e.uncompressed_size) {
    GZIPERROR = "Donnees compressees invalides : " + e.name;
    return false;
  }
  // AE-2 entries carry CRC 0 (the MAC stands for it); AE-1 and plain entries keep a real one.
  const bool has_crc = !aes.aes || aes.vendor_version != 2;
  if (has_crc && crc_of(out) != e.crc) {
    GZIPERROR = "CRC invalide : " + e.name;
    return false;
  }
  return true;
}

}  // namespace

std::string LOADFILEBYTES(const std::string& path) { return read_whole_file_or_raise(zip_os_path(path), path); }

void zip_save_replacing(const std::string& path, std::string_view bytes) {
  write_file_atomically(zip_os_path(path), bytes, path);
}

bool zip_file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(zip_os_path(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ISZIPFILE(const std::string& path) {
  std::string reason;
  int fd = open_regular_file(zip_os_path(path), reason);
  if (fd < 0) return false;
  unsigned char sig[4];
  ssize_t n = ::read(fd, sig, 4);
  ::close(fd);
  return n == 4 && sig[0] == 'P' && sig[1] == 'K' && sig[2] == 3 && sig[3] == 4;
}

bool ZIPINFLATE(std::string_view in, uint64_t max_out, std::string& out) {
  out.clear();
  if (in.empty()) return max_out == 0;
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  size_t in_left = in.size();
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (zs.avail_in == 0 && in_left > 0) {
      uInt part = in_left > (1u << 30) ? (1u << 30) : static_cast<uInt>(in_left);
      zs.avail_in = part;
      in_left -= part;
    }
    // Never more room than the declared size allows, plus one byte to see an overrun.
    const uint64_t room = max_out + 1 - out.size();
    const size_t chunk = room < kChunk ? static_cast<size_t>(room) : kChunk;
    const size_t old = out.size();
    out.resize(old + chunk);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + old);
    zs.avail_out = static_cast<uInt>(chunk);
    status = inflate(&zs, Z_NO_FLUSH);
    out.resize(old + chunk - zs.avail_out);
    if (out.size() > max_out) break;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) break;
    if (status == Z_BUF_ERROR && zs.avail_in == 0 && in_left == 0) break;  // input ran out
  }
  inflateEnd(&zs);
  if (status != Z_STREAM_END || out.size() > max_out) {
    out.clear();
    return false;
  }
  return true;
}

namespace {

// The archive's bytes and central directory; false when the file is empty or unreadable
// (GZIPERROR says so) or its directory cannot be read.
bool load_archive(const std::string& archive, std::string& bytes, ZipDirectory& d) {
  bytes = LOADFILEBYTES(archive);
  if (bytes.empty()) {
    GZIPERROR = "Archive vide ou illisible";
    return false;
  }
  d = zip_read_directory(bytes);
  return d.ok;
}

}  // namespace

bool ZIPLISTNAMES(const std::string& archive, std::vector<std::string>& names) {
  std::string bytes;
  ZipDirectory d;
  if (!load_archive(archive, bytes, d)) return false;
  for (ZipCentralEntry& e : d.entries) names.push_back(std::move(e.name));
  return true;
}

bool ZIPCHECKARCHIVE(const std::string& archive) {
  std::string bytes;
  ZipDirectory d;
  if (!load_archive(archive, bytes, d)) return false;
  for (const ZipCentralEntry& e : d.entries) {
    if (zip_entry_is_link(e)) {
      GZIPERROR = "Entree refusee (lien symbolique) : " + e.name;
      return false;
    }
    uint64_t data_pos = 0;
    if (!zip_local_data(bytes, e, data_pos)) return false;
  }
  return true;
}

bool ZIPEXTRACT(const std::string& archive, const std::string& folder,
                const std::string& password, const std::string& entry) {
  std::string bytes;
  ZipDirectory d;
  if (!load_archive(archive, bytes, d)) return false;

  struct Job {
    const ZipCentralEntry* e;
    uint64_t data_pos;
  };
  std::vector<Job> jobs;
  for (const ZipCentralEntry& e : d.entries) {
    if (!entry.empty() && !ascii_iequal(e.name, entry)) continue;
    if (e.name.empty() || e.name.back() == '/') continue;
    Job j{&e, 0};
    if (!check_entry(bytes, e, j.data_pos)) return false;
    jobs.push_back(j);
  }
  if (!entry.empty() && jobs.empty()) {
    GZIPERROR = "Entree introuvable: " + entry;
    return false;
  }

  std::string out;
  for (const Job& j : jobs) {
    const ZipCentralEntry& e = *j.e;
    std::string_view data(bytes.data() + j.data_pos, e.compressed_size);
    if (!decode_entry(data, e, password, out)) return false;
    if (!zip_write_target(folder, e.name, out)) return false;
  }
  return true;
}

}  // namespace zrn
