// Writes applications: the runtime followed by an optional resource section, the compiled script
// and the trailer (length, "ZRNX0001"); or the bundle folder with Contents/MacOS/zrnrun and
// Contents/Resources/script.zrn7. Overrides exist so tests can make damaged containers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrn::pack {

struct ResourceEntry {
  std::string type;
  std::string name;
  std::string data;
};

struct ContainerOptions {
  std::vector<ResourceEntry> resources;
  bool trailer = true;
  std::optional<int64_t> script_length;    // written in place of the true length
  std::string script_magic = "ZRNX0001";
  std::optional<int64_t> resource_length;  // written in place of the true entries' length
  std::string resource_magic = "ZRNR0001";
};

// Everything behind the executable image: [entries, R, resource magic] script [L, magic].
// Throws std::invalid_argument for a type or name longer than 255 bytes.
std::string container_tail(const std::string& compiled_script, const ContainerOptions& options);

// Writes `path` (mode 0755) as `runtime_image` followed by the tail. Throws std::runtime_error.
void write_appended_application(const std::string& path, const std::string& runtime_image,
                                const std::string& tail);
// Writes the bundle folder `app`. The script file starts with one byte when no resources precede
// the script, because the script may not start at offset 0. Throws std::runtime_error.
void write_bundle_application(const std::string& app, const std::string& runtime_image,
                              const std::string& tail, bool has_resources);

}  // namespace zrn::pack
