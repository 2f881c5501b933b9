// Making extension signature files and the zrnsign command line. Only tools and tests link
// this; the runtime itself can check signatures but never make them.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/ed25519.h"
#include "crypto/plugin_verify.h"

namespace zrn {

// "id=", "name=", "kind=", "ent=" lines, each ended by LF. Throws std::invalid_argument for an
// empty id, a value holding CR or LF, or a text longer than the file's 16-bit length field.
std::string plugin_info_text(const TPluginInfo& info);

// The whole signature file for a library image.
std::string make_plugin_signature(std::string_view image, const TPluginInfo& info,
                                  const TEdSecret& secret);

// The secret key file: the 32-byte seed as 64 hex digits and a line break, mode 0600.
// Throws std::runtime_error when it cannot be read or is malformed.
TEdSeed read_seed_file(const std::string& path);
// Creates the file; never overwrites one (throws std::runtime_error when it exists).
void write_seed_file(const std::string& path, const TEdSeed& seed);

// The zrnsign program; args exclude the program name. Returns the exit code.
int zrnsign_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zrn
