// The registry file: <registry> holds one <key name="..."> per root; keys hold <value> and <key>
// children. Integers are written in decimal, strings as text when every character survives the
// XML reader (else as hex), all other data as hex.
#include "support/registry/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "support/ascii.h"
#include "support/file_lock.h"
#include "support/safe_file.h"
#include "support/xml/xml_doc.h"
#include "support/utf8.h"
#include "support/zrn_error.h"

namespace zrn {

namespace {

// Deeper keys are refused on creation and skipped on reading, as the Windows registry does.
constexpr std::size_t kMaxKeyDepth = 512;

struct TypeName {
  TRegDataType type;
  std::string_view name;
};
// Both directions read this table: type_name on saving, type_from_name on loading. Renaming an
// entry makes values in existing files load as rdUnknown.
constexpr TypeName kTypeNames[] = {
    {TRegDataType::rdString, "string"}, {TRegDataType::rdExpandString, "expand"},
    {TRegDataType::rdBinary, "binary"}, {TRegDataType::rdInteger, "dword"},
    {TRegDataType::rdMultiString, "multi"}, {TRegDataType::rdUnknown, "unknown"},
};

std::string_view type_name(TRegDataType t) {
  for (const auto& row : kTypeNames) {
    if (row.type == t) return row.name;
  }
  return "unknown";
}

// The match is exact, case included: "String" gives rdUnknown, and such a value is written back
// with type "unknown" and the hex encoding.
TRegDataType type_from_name(std::string_view n) {
  for (const auto& row : kTypeNames) {
    if (row.name == n) return row.type;
  }
  return TRegDataType::rdUnknown;
}

// Gives the name of the top-level key that holds a root's tree. A root outside the table is named
// by its eight hex digits, leading zeros kept, so 0x7FFFFFFF becomes "ROOT_7FFFFFFF" and two roots
// never share a key.
std::string root_name(uint32_t root) {
  static constexpr std::pair<uint32_t, std::string_view> kRoots[] = {
      {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
      {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
      {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"}, {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
      {HKEY_DYN_DATA, "HKEY_DYN_DATA"}};
  for (const auto& [value, name] : kRoots) {
    if (value == root) return std::string(name);
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "ROOT_";
  for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(root >> shift) & 0xF];
  return out;
}

std::string to_hex(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

// Odd length or a bad digit gives false, and out may then hold a partial result that the caller
// must drop. Empty text is valid and gives empty data.
bool from_hex(std::string_view text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

// Chooses between text and hex for a string value. One zero byte anywhere, for instance, sends the
// whole value to hex.
bool text_survives(std::string_view s) {
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return U8ISVALID(s);
}

// The first match in stored order wins. Each child is held by its own unique_ptr, so the result
// outlives the adding of siblings, but not the erasing of the child or a reload of the tree.
RegKey* find_child(const RegKey& key, std::string_view name) {
  for (const auto& k : key.subkeys) {
    if (ascii_iequal(k->name, name)) return k.get();
  }
  return nullptr;
}

// The result points into the values vector, so adding or erasing a value can leave it dangling;
// use it before the next change.
RegValue* find_value(RegKey& key, std::string_view name) {
  for (RegValue& v : key.values) {
    if (ascii_iequal(v.name, name)) return &v;
  }
  return nullptr;
}

// The registry's text, written straight from the tree in the document writer's own form
// (two-blank indentation, CR LF, the same escaping): a save per change must cost little.
void append_open(std::string& out, int level, std::string_view tag) {
  out.append(static_cast<std::size_t>(2 * level), ' ');
  out += '<';
  out += tag;
}

// Most names and values need no escaping at all; those go out as they stand.
bool needs_escaping(std::string_view text) {
  if (text.find_first_of("\"&<>\t\r\n") != std::string_view::npos) return true;
  // Blanks and control bytes count only at the two ends here: " a" is escaped, "a b" is not.
  return !text.empty() && (static_cast<unsigned char>(text.front()) <= 32 || static_cast<unsigned char>(text.back()) <= 32);
}

void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  if (needs_escaping(value)) out += xml_escape_attribute(value);
  else out += value;
  out += '"';
}

void append_text(std::string& out, std::string_view text) {
  if (needs_escaping(text)) out += xml_escape_text(text);
  else out += text;
}

// Writes what is inside the key, not the key itself, so the nameless top of the tree never shows
// in the file. Values come before subkeys, and each nested level recurses with one more step of
// indentation.
void key_to_text(const RegKey& key, std::string& out, int level) {
  for (const RegValue& v : key.values) {
    append_open(out, level, "value");
    append_attribute(out, "name", v.name);
    append_attribute(out, "type", type_name(v.type));
    // Only exactly four bytes can be shown as a number. An rdInteger value of another length goes
    // out as hex, which xml_to_key decodes before it looks at the type, so its bytes survive the
    // round trip.
    const bool integer = v.type == TRegDataType::rdInteger && v.data.size() == 4;
    const bool plain = !integer && v.type == TRegDataType::rdString && text_survives(v.data);
    if (!integer && !plain) append_attribute(out, "encoding", "hex");
    // Empty data needs no closing tag. The encoding attribute written above still matters for an
    // empty rdInteger: without it the reader would turn the missing text into four zero bytes.
    if (v.data.empty() && !integer) {
      out += " />\r\n";
      continue;
    }
    out += '>';
    if (integer) {
      uint32_t u = 0;
      // The lowest byte is stored first, so the loop starts at byte 3. FF FF FF FF becomes
      // 0xFFFFFFFF and is printed as -1. Without the unsigned cast a byte of 0x80 or more would
      // sign-extend over the bytes already gathered.
      for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(v.data[static_cast<std::size_t>(i)]);
      out += std::to_string(static_cast<int32_t>(u));
    } else if (plain) {
      append_text(out, v.data);
    } else {
      out += to_hex(v.data);
    }
    out += "</value>\r\n";
  }
  for (const auto& k : key.subkeys) {
    append_open(out, level, "key");
    append_attribute(out, "name", k->name);
    if (k->values.empty() && k->subkeys.empty()) {
      out += " />\r\n";
      continue;
    }
    out += ">\r\n";
    key_to_text(*k, out, level + 1);
    out.append(static_cast<std::size_t>(2 * level), ' ');
    out += "</key>\r\n";
  }
}

std::string registry_text(const RegKey& top, std::size_t expected_size) {
  std::string out;
  // The size is only a hint, taken from the last known file; the extra room lets a small change
  // fit without growing the string.
  out.reserve(expected_size + 4096);
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  // looks_complete accepts just the two endings written in this function, so a change to either
  // must be made there too.
  if (top.values.empty() && top.subkeys.empty()) return out + "<registry />\r\n";
  out += "<registry>\r\n";
  key_to_text(top, out, 1);
  out += "</registry>\r\n";
  return out;
}

// The inverse of key_to_text. An element with no name attribute or with another tag is skipped,
// and as a save writes only the tree, it is gone from the file after the next change.
void xml_to_key(const TXMLNode& node, RegKey& key, std::size_t depth) {
  for (const auto& child : node.children()) {
    const TXMLAttribute* name = child->GETNAMEDATTRIBUTE("name");
    if (!name) continue;
    if (child->name() == "key" && depth < kMaxKeyDepth) {
      auto sub = std::make_unique<RegKey>();
      sub->name = name->value;
      xml_to_key(*child, *sub, depth + 1);
      key.subkeys.push_back(std::move(sub));
    } else if (child->name() == "value") {
      RegValue v;
      v.name = name->value;
      const TXMLAttribute* type = child->GETNAMEDATTRIBUTE("type");
      v.type = type ? type_from_name(type->value) : TRegDataType::rdUnknown;
      const TXMLAttribute* enc = child->GETNAMEDATTRIBUTE("encoding");
      if (enc && enc->value == "hex") {
        // Bad hex drops this one value and reading goes on with the next.
        if (!from_hex(child->value(), v.data)) continue;
      } else if (v.type == TRegDataType::rdInteger) {
        const std::string& t = child->value();
        bool negative = !t.empty() && t[0] == '-';
        uint32_t u = 0;
        // Reading stops at the first non-digit, so "12x" gives 12 and empty text gives 0.
        // Arithmetic is unsigned and wraps, which makes "-1" and "4294967295" the same four bytes
        // and lets "-2147483648" through without signed overflow.
        for (std::size_t i = negative ? 1 : 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
          u = u * 10 + static_cast<uint32_t>(t[i] - '0');
        }
        if (negative) u = 0u - u;
        for (int i = 0; i < 4; ++i) v.data += static_cast<char>((u >> (8 * i)) & 0xFF);
      } else {
        v.data = child->value();
      }
      key.values.push_back(std::move(v));
    }
  }
}

void make_dirs(const std::string& dir) {
  // Each prefix is tried from the top down, as a folder can only be made inside an existing one:
  // "/h/.config/zrnrun" tries "/h", "/h/.config", then the whole. For a folder that exists mkdir
  // merely fails, leaving its mode alone.
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at == dir.size() || dir[at] == '/') ::mkdir(dir.substr(0, at).c_str(), 0700);
  }
}

}  // namespace

std::vector<std::string> split_key_name(std::string_view key) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The index runs one past the end so that the last part is added too. "\Software//A" gives
  // "Software" and "A"; an empty name gives no parts, which find takes as the root itself.
  for (std::size_t i = 0; i <= key.size(); ++i) {
    if (i == key.size() || key[i] == '\\' || key[i] == '/') {
      if (i > start) parts.emplace_back(key.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string registry_file_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative value would make the file's place depend on the working directory, so it is treated
  // like an unset one.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    // Without HOME the account's own folder is used, never a shared one where others could plant.
    const char* home = std::getenv("HOME");
    std::string dir = home && *home == '/' ? home : "";
    if (dir.empty()) {
      passwd pw{};
      passwd* found = nullptr;
      char buf[4096];
      // The strings in pw live in buf, so the folder is copied into dir before buf goes out of
      // scope.
      if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) dir = found->pw_dir;
    }
    base = dir + "/.config";
  }
  return base + "/zrnrun/registry.xml";
}

namespace {

// The registry as last read or saved by this process, with the identity of the file it came
// from: while the file keeps its inode, size and modification time nobody else has changed
// it, so reads and changes need no fresh parse.
struct RegistryCache {
  std::string path;
  // True while top stands for the file, or for its absence. False makes the next load read again
  // and makes change refuse to save.
  bool valid = false;
  // The file was read but is no registry. The cache is still valid and top is empty, so reads find
  // nothing until the first change moves the file aside.
  bool damaged = false;
  std::string read_error;  // why the file could not be read, while valid is false
  // An st_ino of 0 stands for "there was no file".
  struct stat identity {};
  RegKey top;
};

// One cache serves the whole process: every Model refers to it, so a change made through one
// TZRNRegistry object is seen by the others.
RegistryCache& registry_cache() {
  static RegistryCache cache;
  return cache;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Our writer always ends the file with the closing registry tag; a file cut short or holding
// anything else does not parse as a registry and is never written over.
bool looks_complete(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n' || bytes.back() == ' ' ||
                            bytes.back() == '\t')) {
    bytes.remove_suffix(1);
  }
  auto ends_with = [&](std::string_view tail) {
    return bytes.size() >= tail.size() && bytes.substr(bytes.size() - tail.size()) == tail;
  };
  // Only the tail is tested, before any parsing. A file cut off after "</key>" matches neither
  // ending and is marked damaged.
  return ends_with("</registry>") || ends_with("<registry />");
}

std::string damaged_name(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return path + ".damaged-" + stamp;
}

}  // namespace

class TZRNRegistry::Model {
 public:
  // Both members refer to the shared cache. Loading or setting a damaged file aside replaces the
  // contents of top, so a RegKey pointer obtained earlier must not be used afterwards.
  RegistryCache& cache = registry_cache();
  RegKey& top = cache.top;

  // Brings the cache up to date with the file (a missing file is an empty registry).
  void load() {
    const std::string path = registry_file_path();
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // The path is compared too, because the environment can change it between calls. A missing
    // file counts as unchanged only if it was missing at the last look as well.
    if (cache.valid && cache.path == path &&
        (exists ? same_file(st, cache.identity) : cache.identity.st_ino == 0)) {
      return;
    }
    cache.path = path;
    cache.valid = false;
    cache.damaged = false;
    cache.identity = {};
    // The old tree is dropped before reading, so a failed read leaves no keys from an earlier file
    // or path.
    top = RegKey();
    if (!exists) {
      cache.valid = true;
      return;
    }
    std::optional<std::string> bytes = read_whole_file(path, &cache.read_error);
    if (!bytes) return;  // unreadable now: read again next time
    // This identity was taken before the read. If the file is replaced in between, the next load
    // sees a difference and reads again; an identity taken afterwards could tie old contents to
    // the new file.
    cache.identity = st;
    cache.valid = true;
    // An empty or blank file counts as an empty registry, not as a damaged one.
    if (bytes->find_first_not_of(" \t\r\n") == std::string::npos) return;
    if (!looks_complete(*bytes)) {
      cache.damaged = true;
      return;
    }
    TXMLDoc doc;
    doc.LOADFROMSTREAM(*bytes);
    const TXMLNode* reg = doc.GETNAMEDNODE("registry");
    if (reg) xml_to_key(*reg, top, 0);
    else cache.damaged = true;
  }

  // Must run with the lock held, as change does it; a failed write throws and leaves the old file
  // in place.
  void save() {
    const std::string path = registry_file_path();
    write_file_atomically(path, registry_text(top, static_cast<std::size_t>(cache.identity.st_size)), path);
    struct stat st {};
    // The save put a new file under the name. Taking over its identity spares the next load from
    // parsing what is already in memory.
    if (::stat(path.c_str(), &st) == 0) cache.identity = st;
    else cache.valid = false;
  }

  // A damaged file is kept for the user under another name; the registry begins anew.
  void set_damaged_file_aside() {
    const std::string path = registry_file_path();
    std::string aside = damaged_name(path);
    // Never over an earlier damaged file of the same second.
    int moved = -1;
    for (int n = 1; n <= 100; ++n) {
      // RENAME_NOREPLACE makes the test and the move a single step. The plain name is tried first,
      // then "-1", "-2" and so on up to "-99"; an error other than EEXIST ends the loop at once.
      moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
      if (moved == 0 || errno != EEXIST) break;
      aside = damaged_name(path) + "-" + std::to_string(n);
    }
    if (moved != 0) {
      throw ZrnError("ERegistryException", "The registry file \"" + path + "\" is damaged and could not be set aside: " +
                                               system_reason(errno));
    }
    std::fprintf(stderr, "The registry file \"%s\" was damaged; it is kept as \"%s\"\n", path.c_str(), aside.c_str());
    // Nothing is left under the registry's own name now, so the cache takes the state of a missing
    // file.
    cache.damaged = false;
    cache.identity = {};
    top = RegKey();
  }

  // Read, change and save under the exclusive lock, so a concurrent writer's change is seen.
  template <typename F>
  auto change(F&& apply) {
    const std::string path = registry_file_path();
    // The folder has to exist before the lock file can be created in it.
    make_dirs(path.substr(0, path.rfind('/')));
    FileLock lock;
    std::string reason;
    // The lock is on a file of its own because each save replaces the registry file; a lock on
    // that one would stay with the replaced file.
    if (!lock.acquire(path + ".lock", reason)) {
      throw RegistryLockError("Unable to lock the registry file \"" + path + "\": " + reason);
    }
    // Loading comes after locking, so apply works on the latest saved state. The load may rebuild
    // the tree, so apply has to look up its keys itself and not use pointers found before.
    load();
    if (!cache.valid) {
      // Never a save over a file that could not be read: its values would all be lost.
      throw ZrnError("ERegistryException", "Unable to read the registry file \"" + path + "\": " + cache.read_error);
    }
    if (cache.damaged) set_damaged_file_aside();
    try {
      // apply must return a value, as it is stored until the save is done; the save runs whatever
      // that value is.
      auto result = apply();
      save();
      return result;
    } catch (...) {
      cache.valid = false;  // the tree in memory may hold a change the file does not
      throw;
    }
  }

  // Roots appear on first use, so without create an unused root gives null. Creation touches only
  // memory, which is why create is passed as true only inside change.
  RegKey* root_key(uint32_t root, bool create) {
    std::string name = root_name(root);
    if (RegKey* k = find_child(top, name)) return k;
    if (!create) return nullptr;
    auto k = std::make_unique<RegKey>();
    k->name = name;
    top.subkeys.push_back(std::move(k));
    return top.subkeys.back().get();
  }

  // An empty path gives the root key. With create each missing part is made on the way: for
  // "A\B\C" with only A present, B and C are added, and the result is never null.
  RegKey* find(uint32_t root, const std::vector<std::string>& path, bool create) {
    RegKey* k = root_key(root, create);
    for (const std::string& part : path) {
      if (!k) return nullptr;
      RegKey* next = find_child(*k, part);
      if (!next && create) {
        auto made = std::make_unique<RegKey>();
        made->name = part;
        k->subkeys.push_back(std::move(made));
        next = k->subkeys.back().get();
      }
      k = next;
    }
    return k;
  }
};

// An unreadable file does not throw here: the object then shows an empty registry, and the first
// change reports the reason.
TZRNRegistry::TZRNRegistry(uint32_t root) : m_model(std::make_unique<Model>()), m_root(root) { m_model->load(); }

// Defined here because unique_ptr can delete Model only where that class is complete.
TZRNRegistry::~TZRNRegistry() = default;

// Opening an existing key takes no lock and writes nothing. When false is returned, the key opened
// before stays open. Only the path is remembered, never a pointer, so a reload cannot leave the
// open key dangling.
bool TZRNRegistry::OpenKey(std::string_view key, bool can_create) {
  m_model->load();
  std::vector<std::string> path = split_key_name(key);
  if (m_model->find(m_root, path, false)) {
    m_open = std::move(path);
    return true;
  }
  if (!can_create || path.size() > kMaxKeyDepth) return false;
  // The lookup is repeated with create under the lock, since another process may have added the
  // key meanwhile. m_open is set only after the save, so an exception leaves the previous key
  // open.
  m_model->change([&] { return m_model->find(m_root, path, true) != nullptr; });
  m_open = std::move(path);
  return true;
}

bool TZRNRegistry::OpenKeyReadOnly(std::string_view key) { return OpenKey(key, false); }

void TZRNRegistry::CloseKey() { m_open.reset(); }

bool TZRNRegistry::KeyExists(std::string_view key) {
  m_model->load();
  return m_model->find(m_root, split_key_name(key), false) != nullptr;
}

bool TZRNRegistry::DeleteKey(std::string_view key) {
  std::vector<std::string> path = split_key_name(key);
  if (path.empty()) return false;  // a root is never deleted
  if (!m_model->find(m_root, path, false)) return false;
  return m_model->change([&] {
    // The parent is searched again because change may have reloaded the tree. The path is known
    // not to be empty here, so dropping its last part is valid.
    std::vector<std::string> parent_path(path.begin(), path.end() - 1);
    RegKey* parent = m_model->find(m_root, parent_path, false);
    if (!parent) return false;
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
      if (ascii_iequal((*it)->name, path.back())) {
        // Erasing the owning pointer frees the whole subtree. It also invalidates the iterator,
        // hence the immediate return.
        parent->subkeys.erase(it);
        return true;
      }
    }
    return false;
  });
}

// Null means that no key is open or that the open one no longer exists. The pointer holds only
// until the next load or change.
const RegKey* TZRNRegistry::open_node() {
  if (!m_open) return nullptr;
  m_model->load();
  return m_model->find(m_root, *m_open, false);
}

bool TZRNRegistry::ValueExists(std::string_view name) { return read_value(name).has_value(); }

std::optional<RegValue> TZRNRegistry::read_value(std::string_view name) {
  const RegKey* key = open_node();
  if (!key) return std::nullopt;
  for (const RegValue& v : key->values) {
    // The value is handed out as a copy, so it stays usable when the tree is reloaded.
    if (ascii_iequal(v.name, name)) return v;
  }
  return std::nullopt;
}

bool TZRNRegistry::write_value(std::string_view name, TRegDataType type, std::string data) {
  if (!m_open) return false;
  return m_model->change([&] {
    // If the open key was deleted since it was opened, create makes it again with its parents;
    // find therefore cannot return null and needs no check.
    RegKey* key = m_model->find(m_root, *m_open, true);
    if (RegValue* v = find_value(*key, name)) {
      // An overwritten value keeps its place and the spelling of its name: writing "SIZE" over
      // "Size" leaves "Size".
      v->type = type;
      v->data = std::move(data);
    } else {
      key->values.push_back({std::string(name), type, std::move(data)});
    }
    return true;
  });
}

bool TZRNRegistry::DeleteValue(std::string_view name) {
  // This first test avoids a lock and a save for a missing value. The search is repeated inside
  // change because another process may have removed it by then.
  if (!m_open || !ValueExists(name)) return false;
  return m_model->change([&] {
    RegKey* key = m_model->find(m_root, *m_open, false);
    if (!key) return false;
    for (auto it = key->values.begin(); it != key->values.end(); ++it) {
      if (ascii_iequal(it->name, name)) {
        key->values.erase(it);
        return true;
      }
    }
    return false;
  });
}

bool TZRNRegistry::RenameValue(std::string_view old_name, std::string_view new_name) {
  // The new name must be free, ignoring case, so "size" to "Size" is refused as well. Both
  // conditions are tested again under the lock.
  if (!m_open || !ValueExists(old_name) || ValueExists(new_name)) return false;
  return m_model->change([&] {
    RegKey* key = m_model->find(m_root, *m_open, false);
    RegValue* v = key ? find_value(*key, old_name) : nullptr;
    if (!v || find_value(*key, new_name)) return false;
    v->name = std::string(new_name);
    return true;
  });
}

// Gives the raw bytes whatever the type, so an integer comes back as its four bytes. A missing
// value and an empty one look the same here.
std::string TZRNRegistry::ReadString(std::string_view name) {
  std::optional<RegValue> v = read_value(name);
  return v ? v->data : std::string();
}

int32_t TZRNRegistry::ReadInteger(std::string_view name) {
  std::optional<RegValue> v = read_value(name);
  // The type is not checked and bytes after the fourth are ignored: the string "ABCD" reads as
  // 0x44434241. A result of 0 can also mean a missing or too short value.
  if (!v || v->data.size() < 4) return 0;
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(v->data[static_cast<std::size_t>(i)]);
  return static_cast<int32_t>(u);
}

bool TZRNRegistry::WriteString(std::string_view name, std::string_view value) {
  return write_value(name, TRegDataType::rdString, std::string(value));
}

bool TZRNRegistry::WriteInteger(std::string_view name, int32_t value) {
  std::string data;
  auto u = static_cast<uint32_t>(value);
  // Lowest byte first, the order ReadInteger and key_to_text rely on: 258 is stored as 02 01 00
  // 00.
  for (int i = 0; i < 4; ++i) data += static_cast<char>((u >> (8 * i)) & 0xFF);
  return write_value(name, TRegDataType::rdInteger, std::move(data));
}

// Counts stored bytes, not characters, and no terminating zero: "abc" gives 3, an integer 4.
int64_t TZRNRegistry::GetDataSize(std::string_view name) {
  std::optional<RegValue> v = read_value(name);
  return v ? static_cast<int64_t>(v->data.size()) : -1;
}

// Names come in stored order, new values last; with no open key the list is empty.
std::vector<std::string> TZRNRegistry::GetValueNames() {
  std::vector<std::string> out;
  if (const RegKey* key = open_node()) {
    for (const RegValue& v : key->values) out.push_back(v.name);
  }
  return out;
}

std::vector<std::string> TZRNRegistry::GetKeyNames() {
  std::vector<std::string> out;
  if (const RegKey* key = open_node()) {
    for (const auto& k : key->subkeys) out.push_back(k->name);
  }
  return out;
}

}  // namespace zrn
