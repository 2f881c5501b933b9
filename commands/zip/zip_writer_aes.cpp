// Own AES writer. The whole archive is built in memory and written in one piece through a
// temporary file, so a failed write leaves an existing archive untouched.
#include <zlib.h>

#include <cstdint>
#include <exception>

#include "commands/zip/zip_format.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_writer.h"
#include "crypto/winzip_aes.h"

namespace zrn {

namespace {

constexpr size_t kChunk = 16384;
constexpr uint64_t kMax32 = 0xFFFFFFFEu;  // 0xFFFFFFFF itself marks ZIP64
constexpr size_t kMaxEntries = 65535;
// AES-256 uses 16 bytes of salt, 2 of verifier and 10 of authentication code.
constexpr size_t kAesOverhead = 28;       // salt, verifier, authentication code

// Decides the UTF-8 name flag. The cast matters because char may be signed, and bytes from 0x80 up
// would then compare as negative.
bool has_high_byte(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The entry headers give method 99 for AES, so the real method (8 or 0) is kept here. The block is
// 11 bytes: id 2, size 2, then the 7 that the size field counts (version 2, "AE" 2, key strength
// 1, method 2).
std::string aes_extra(uint16_t method) {
  return ZIPWORDBYTES(0x9901) + ZIPWORDBYTES(7) + ZIPWORDBYTES(2) + "AE" + std::string(1, '\x03') +
         ZIPWORDBYTES(method);
}

}  // namespace

std::string ZIPDEFLATE(std::string_view in) {
  std::string out;
  if (in.empty()) return out;
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return out;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  size_t in_left = in.size();
  int status = Z_OK;
  out.reserve(in.size() / 2 + kChunk);
  for (;;) {
    if (zs.avail_in == 0 && in_left > 0) {
      // avail_in is narrower than size_t, so input goes in by parts of at most 1 GiB: 2.5 GiB
      // becomes 1, 1 and 0.5. deflate advances next_in itself, and Z_FINISH is passed only once
      // the last part has been handed over.
      uInt part = in_left > (1u << 30) ? (1u << 30) : static_cast<uInt>(in_left);
      zs.avail_in = part;
      in_left -= part;
    }
    const size_t old = out.size();
    out.resize(old + kChunk);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + old);
    zs.avail_out = kChunk;
    status = deflate(&zs, in_left == 0 ? Z_FINISH : Z_NO_FLUSH);
    out.resize(old + kChunk - zs.avail_out);
    if (status == Z_STREAM_END) break;
    // Z_BUF_ERROR only means that no progress was possible this time; the next pass brings fresh
    // output space.
    if (status != Z_OK && status != Z_BUF_ERROR) break;
  }
  deflateEnd(&zs);
  // A partial stream is dropped, so the caller sees either a complete one or nothing.
  if (status != Z_STREAM_END) out.clear();
  return out;
}

bool ZIPWRITEAES(const TZipHandle& slot) {
  if (slot.entries.size() > kMaxEntries) {
    GZIPERROR = "Trop d'entrees pour une archive ZIP (65535 au plus)";
    return false;
  }
  std::string local, central;
  for (const TZipEntry& en : slot.entries) {
    if (!zip_file_exists(en.source)) {
      GZIPERROR = "Fichier introuvable: " + en.source;
      return false;
    }
    std::string plain;
    try {
      plain = LOADFILEBYTES(en.source);
    } catch (const std::exception& ex) {
      GZIPERROR = ex.what();
      return false;
    }
    std::string packed = ZIPDEFLATE(plain);
    uint16_t method = 8;
    // An empty source, a failed deflate and a result that is not smaller all end up stored: 100
    // bytes packed to 100 keep method 0.
    if (packed.empty() || packed.size() >= plain.size()) {
      packed.clear();
      method = 0;
    }
    const std::string& body = method == 8 ? packed : plain;
    const uint64_t payload_size = body.size() + kAesOverhead;
    // A 5-byte name with a 100-byte body gives 30 + 5 + 11 + 128 = 174 here and 46 + 5 + 11 = 62
    // in the directory; the end record adds 22. The sums are 64-bit and tested before the casts to
    // 32 bits below.
    const uint64_t record = 30 + en.name.size() + 11 + payload_size;
    const uint64_t central_record = 46 + en.name.size() + 11;
    if (plain.size() > kMax32 || en.name.size() > 0xFFFF ||
        local.size() + record > kMax32 ||
        local.size() + record + central.size() + central_record + 22 > kMax32) {
      GZIPERROR = "Archive trop volumineuse pour le format ZIP (4 Gio au plus) : " + en.source;
      return false;
    }
    std::string payload;
    try {
      payload = ZRNWINZIPAESENC(slot.password, body);
    } catch (const std::exception& ex) {
      GZIPERROR = ex.what();
      return false;
    }
    const std::string extra = aes_extra(method);
    const uint16_t flags = static_cast<uint16_t>(1 | (has_high_byte(en.name) ? 0x800 : 0));
    const uint32_t offset = static_cast<uint32_t>(local.size());
    // These fields have the same order in the local and the directory header, so they are built
    // once. The CRC is 0 because AE-2 relies on the authentication code. The packed size includes
    // the 28 AES bytes, while the other size is that of the plain data.
    const std::string common = ZIPWORDBYTES(51) + ZIPWORDBYTES(flags) + ZIPWORDBYTES(99) +
                               ZIPWORDBYTES(0) + ZIPWORDBYTES(33) + ZIPDWORDBYTES(0) +
                               ZIPDWORDBYTES(static_cast<uint32_t>(payload.size())) +
                               ZIPDWORDBYTES(static_cast<uint32_t>(plain.size())) +
                               ZIPWORDBYTES(static_cast<uint32_t>(en.name.size())) +
                               ZIPWORDBYTES(11);
    local += ZIPDWORDBYTES(0x04034B50) + common + en.name + extra + payload;
    central += ZIPDWORDBYTES(0x02014B50) + ZIPWORDBYTES(51) + common + ZIPWORDBYTES(0) +
               ZIPWORDBYTES(0) + ZIPWORDBYTES(0) + ZIPDWORDBYTES(0) + ZIPDWORDBYTES(offset) +
               en.name + extra;
  }
  const uint32_t count = static_cast<uint32_t>(slot.entries.size());
  // Must be built before the directory is appended, since local.size() is still the offset where
  // the directory starts.
  std::string eocd = ZIPDWORDBYTES(0x06054B50) + ZIPWORDBYTES(0) + ZIPWORDBYTES(0) +
                     ZIPWORDBYTES(count) + ZIPWORDBYTES(count) +
                     ZIPDWORDBYTES(static_cast<uint32_t>(central.size())) +
                     ZIPDWORDBYTES(static_cast<uint32_t>(local.size())) + ZIPWORDBYTES(0);
  local += central;
  local += eocd;
  try {
    zip_save_replacing(slot.archive, local);
  } catch (const std::exception& ex) {
    GZIPERROR = ex.what();
    return false;
  }
  return true;
}

}  // namespace zrn
