// Signature-file reading, image normalisation and the Ed25519 check of extension libraries.
#include "crypto/plugin_verify.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/os/syscalls.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

// Decides whether a library image matches the signature file stored for it. The two entry points
// differ in where the image bytes come from, a path or an open descriptor; both clear info and
// then share check(). That function splits the signature file into info text and signature, hashes
// the image after normalise_macho has removed what code signing alters, and parses the info text
// once the signature has verified. Malformed input gives false, while a file that exists but
// cannot be read throws.
constexpr size_t kSigSize = 64;
constexpr size_t kFixedSize = 7 + 2 + kSigSize;  // tag, length field, signature

// The caller must make sure that at + 3 lies inside b. The uint8_t casts keep a negative char from
// sign-extending into the higher bytes.
uint32_t load_le32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
         (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}

[[noreturn]] void raise_read_error() { throw ZrnError("EReadError", "Read error"); }

// Reads the whole file behind fd from offset 0. Only regular files are read: a pipe or a
// device in a library's place would block or never end.
void read_all(int fd, std::string& bytes) {
  struct stat st {};
  if (os::sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) raise_read_error();
  bytes.clear();
  if (st.st_size > 0) bytes.reserve(size_t(st.st_size));
  char chunk[65536];
  off_t at = 0;
  for (;;) {
    // An explicit offset neither uses nor moves the descriptor's own position. The size from fstat
    // only guides the reservation; a read of 0 bytes ends the loop.
    const ssize_t got = os::sys().pread(fd, chunk, sizeof chunk, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      raise_read_error();
    }
    if (got == 0) break;
    bytes.append(chunk, size_t(got));
    at += got;
  }
}

// Fills out and answers true when the image carries a code signature to strip; false (out
// untouched) when the image is to be hashed as it stands.
bool normalise_macho(std::string_view image, std::string& out) {
  const size_t size = image.size();
  // Magic of a thin 64-bit little-endian Mach-O image, whose load commands start after a 32-byte
  // header. An ELF file fails here and is hashed whole.
  if (size < 64 || load_le32(image, 0) != 0xFEEDFACFu) return false;
  const int32_t ncmds = int32_t(load_le32(image, 16));
  size_t off = 32;
  size_t sig_cmd = 0, link_cmd = 0;
  bool have_sig = false, have_link = false;
  for (int32_t k = 0; k < ncmds; ++k) {
    if (off + 16 > size) return false;
    const uint32_t cmdsize = load_le32(image, off + 4);
    // A cmdsize of 0 would keep the loop at the same offset. Since off never exceeds size, the
    // subtraction cannot wrap.
    if (cmdsize < 8 || size - off < cmdsize) return false;
    const uint32_t cmd = load_le32(image, off);
    if (cmd == 0x1D) {
      sig_cmd = off;
      have_sig = true;
    } else if (cmd == 0x19 && off + 72 <= size && image.substr(off + 8, 6) == "__LINK") {
      link_cmd = off;
      have_link = true;
    }
    off += cmdsize;
  }
  if (!have_sig) return false;
  const size_t dataoff = load_le32(image, sig_cmd + 8);
  // The cut must keep the load commands and both patched ranges inside the copy, or the memsets
  // below would write past its end.
  if (dataoff < off || dataoff > size || dataoff < sig_cmd + 16 ||
      (have_link && dataoff < link_cmd + 56)) {
    return false;
  }
  out.assign(image.substr(0, dataoff));
  std::memset(out.data() + sig_cmd + 8, 0, 8);
  if (have_link) {
    // The segment's memory size and, at offset 48, its file size: both change with the length of
    // the signature data stored in it.
    std::memset(out.data() + link_cmd + 32, 0, 8);
    std::memset(out.data() + link_cmd + 48, 0, 8);
  }
  return true;
}

bool check(const std::string& path, std::string_view image, const TEdPublic& public_key,
           TPluginInfo& info) {
  std::string sig_file;
  if (!READFILEBYTES(path + ".sig", sig_file)) {
    const size_t slash = path.rfind('/');
    // Without a slash the folder is empty, so "x.so" is looked up as "../Resources/x.so.sig" from
    // the current directory.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!READFILEBYTES(folder + "../Resources/" + file + ".sig", sig_file)) return false;
  }
  if (sig_file.size() < kFixedSize || std::string_view(sig_file).substr(0, 7) != PLGTAG) {
    return false;
  }
  // Little-endian length: bytes 0x2C 0x01 mean 300, so the file must then hold exactly 73 + 300 =
  // 373 bytes.
  const size_t n = size_t(uint8_t(sig_file[7])) | (size_t(uint8_t(sig_file[8])) << 8);
  if (sig_file.size() != kFixedSize + n) return false;
  const std::string_view info_text = std::string_view(sig_file).substr(9, n);
  TEdSig signature;
  std::memcpy(signature.data(), sig_file.data() + 9 + n, kSigSize);

  std::string normalised;
  // hashed may point into normalised, which therefore has to outlive the digest call.
  const std::string_view hashed = normalise_macho(image, normalised) ? normalised : image;
  const TSHA512Digest digest =
      SHA512(reinterpret_cast<const uint8_t*>(hashed.data()), hashed.size());
  if (!ED25519VERIFYDETACHED(PLUGINMESSAGE(info_text, digest), signature, public_key)) {
    return false;
  }
  // Parsing waits for the signature, so text that fails the check never reaches info.
  PARSEPLUGININFO(info_text, info);
  return !info.id.empty();
}

}  // namespace

bool READFILEBYTES(const std::string& path, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = os::sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    // Other errors, such as a denied permission, throw, so an unreadable signature file is not
    // mistaken for a missing one.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw ZrnError("EFOpenError", "Unable to open file \"" + path + "\"");
  }
  try {
    read_all(fd, bytes);
  } catch (...) {
    os::sys().close(fd);
    throw;
  }
  os::sys().close(fd);
  return true;
}

std::string NORMALIZEMACHO(std::string_view image) {
  std::string result;
  if (!normalise_macho(image, result)) result.assign(image);
  return result;
}

// No separators are needed: the tag and the digest have fixed lengths, so the info text between
// them has one possible extent.
std::string PLUGINMESSAGE(std::string_view info_text, const TSHA512Digest& digest) {
  std::string message;
  message.reserve(PLGTAG.size() + info_text.size() + digest.size());
  message.append(PLGTAG);
  message.append(info_text);
  message.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return message;
}

// Reads key=value lines and splits at the first '=', so "id=a=b" stores "a=b". Unknown keys are
// skipped, a repeated key keeps its last value, and fields without a line keep what they held
// before.
void PARSEPLUGININFO(std::string_view text, TPluginInfo& info) {
  struct Field {
    std::string_view key;
    std::string TPluginInfo::*member;
  };
  static constexpr Field kFields[] = {{"id", &TPluginInfo::id},
                                      {"name", &TPluginInfo::name},
                                      {"kind", &TPluginInfo::kind},
                                      {"ent", &TPluginInfo::ent}};
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    for (const Field& f : kFields) {
      if (key == f.key) info.*f.member = std::string(line.substr(eq + 1));
    }
  }
}

bool VERIFYPLUGIN(const std::string& path, const TEdPublic& public_key, TPluginInfo& info) {
  info = TPluginInfo{};
  std::string image;
  if (!READFILEBYTES(path, image)) return false;
  return check(path, image, public_key, info);
}

bool verify_plugin_fd(int library_fd, const std::string& path, const TEdPublic& public_key,
                      TPluginInfo& info) {
  info = TPluginInfo{};
  std::string image;
  // The descriptor stays open and remains the caller's.
  read_all(library_fd, image);
  return check(path, image, public_key, info);
}

}  // namespace zrn
