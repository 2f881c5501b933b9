// The emulated registry: keys with subkeys and typed values under the Windows root values, kept
// in $XDG_CONFIG_HOME/zrnrun/registry.xml (default ~/.config/zrnrun/registry.xml). Every change
// is made under an exclusive lock on a lock file beside it (waited for about 10 s at most), on
// the file as it is now (read again whenever another process replaced it), and saved by the
// safe save, so two processes never lose each other's writes. A file that does not parse is
// never written over: the first change keeps it as registry.xml.damaged-<UTC time>.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/zrn_error.h"

namespace zrn {

// Another process held the registry's lock for longer than the bounded wait.
class RegistryLockError : public ZrnError {
 public:
  explicit RegistryLockError(const std::string& message) : ZrnError("ERegistryException", message) {}
};

constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_USERS = 0x80000003u;
constexpr uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr uint32_t HKEY_DYN_DATA = 0x80000006u;
constexpr uint32_t HKEY_INVALID = 0x7FFFFFFFu;

// Stored types of the emulation. Expandable strings of its own (rdExpandString) and unknown
// types are kept but not produced by the language, which tags its own kinds in multi-strings.
enum class TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdBinary, rdInteger, rdMultiString };

struct RegValue {
  std::string name;
  TRegDataType type = TRegDataType::rdUnknown;
  std::string data;  // strings as UTF-8, integers as 4 bytes little-endian, the rest raw
};

struct RegKey {
  std::string name;
  std::vector<RegValue> values;
  std::vector<std::unique_ptr<RegKey>> subkeys;
};

// The registry file in use (follows XDG_CONFIG_HOME at each call).
std::string registry_file_path();

// The registry interface the language works through: a root, one open key, value access.
// Key names are paths below the root, separated by "\" or "/", matched ignoring ASCII case.
class TZRNRegistry {
 public:
  explicit TZRNRegistry(uint32_t root = HKEY_CURRENT_USER);
  ~TZRNRegistry();

  void set_root(uint32_t root) { m_root = root; }
  uint32_t root() const { return m_root; }

  bool OpenKey(std::string_view key, bool can_create);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  bool KeyExists(std::string_view key);
  bool DeleteKey(std::string_view key);  // with all its subkeys and values

  // These work on the open key.
  bool ValueExists(std::string_view name);
  bool DeleteValue(std::string_view name);
  bool RenameValue(std::string_view old_name, std::string_view new_name);
  std::optional<RegValue> read_value(std::string_view name);
  // Raw writes with a chosen type; false when no key is open.
  bool write_value(std::string_view name, TRegDataType type, std::string data);
  std::string ReadString(std::string_view name);
  int32_t ReadInteger(std::string_view name);
  bool WriteString(std::string_view name, std::string_view value);
  bool WriteInteger(std::string_view name, int32_t value);
  int64_t GetDataSize(std::string_view name);  // -1 for a missing value
  std::vector<std::string> GetValueNames();
  std::vector<std::string> GetKeyNames();

 private:
  class Model;
  const RegKey* open_node();
  std::unique_ptr<Model> m_model;
  uint32_t m_root;
  std::optional<std::vector<std::string>> m_open;  // the open key's path, if any
};

// Splits a key name at "\" and "/", dropping empty parts.
std::vector<std::string> split_key_name(std::string_view key);

}  // namespace zrn
