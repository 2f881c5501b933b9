// Machine fingerprint from the systemd/D-Bus machine id, read fresh on every call.
#include "crypto/fingerprint.h"

#include <cstring>

#include "crypto/encoding.h"
#include "crypto/plugin_verify.h"
#include "crypto/sha2.h"

namespace zrn {
namespace {

// Derives a 32-byte machine identifier by hashing a tagged text and keeping the first half of the
// 64-byte digest. The id files are tried in order, and the first one with content left after
// trimming supplies the id. When none does, the text is still built around an empty id, so the
// result is then the same on every such machine.
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string machine_id_text(const std::vector<std::string>& id_files) {
  std::string id;
  for (const std::string& file : id_files) {
    std::string bytes;
    try {
      if (!READFILEBYTES(file, bytes)) continue;
    } catch (const std::exception&) {
      continue;  // an unreadable id behaves like a missing one
    }
    id = trimmed(bytes);
    // A file holding only blanks leaves id empty, so the next one gets its turn.
    if (!id.empty()) break;
  }
  return std::string(MACHINETAG) + "U=" + id + "|";
}

std::string MACHINEIDTEXT() {
  return machine_id_text({"/etc/machine-id", "/var/lib/dbus/machine-id"});
}

TFingerprint MACHINEFINGERPRINT() {
  const std::string text = MACHINEIDTEXT();
  const TSHA512Digest d = SHA512(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  TFingerprint f;
  std::memcpy(f.data(), d.data(), f.size());
  return f;
}

std::string FINGERPRINTHEX(const TFingerprint& fingerprint) {
  return ZRNHEXENC({reinterpret_cast<const char*>(fingerprint.data()), fingerprint.size()});
}

}  // namespace zrn
