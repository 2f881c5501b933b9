// The check that guards extension loading: a signature file beside the library holds an info
// text and an Ed25519 signature over the tag, that text and the SHA-512 of the library image
// (reduced to the bytes a code signature does not touch).
#pragma once

#include <string>
#include <string_view>

#include "crypto/ed25519.h"

namespace zrn {

// Opens every signature file and every signed message.
inline constexpr std::string_view PLGTAG = "ZRNSIG1";

struct TPluginInfo {
  std::string id;
  std::string name;
  std::string kind;
  std::string ent;
};

// path is the library's OS path as the loader opens it; its signature file is path + ".sig",
// else <folder>/../Resources/<file>.sig. True only when the signature verifies and id is not
// empty; info is filled whenever the signature verifies. A file that exists but cannot be read
// raises EFOpenError or EReadError.
bool VERIFYPLUGIN(const std::string& path, const TEdPublic& public_key, TPluginInfo& info);
// The same check with the library image read from library_fd (from offset 0), so the bytes
// checked are those of the file the loader then maps from that descriptor.
bool verify_plugin_fd(int library_fd, const std::string& path, const TEdPublic& public_key,
                      TPluginInfo& info);

// False with no bytes when no file of that name exists; else the whole file.
bool READFILEBYTES(const std::string& path, std::string& bytes);
// The image without its code-signature data and with the fields a new signature changes zeroed;
// anything that is not a well-formed thin 64-bit Mach-O image comes back unchanged.
std::string NORMALIZEMACHO(std::string_view image);
std::string PLUGINMESSAGE(std::string_view info_text, const TSHA512Digest& digest);
void PARSEPLUGININFO(std::string_view text, TPluginInfo& info);

}  // namespace zrn
