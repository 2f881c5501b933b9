// The language's layer over the registry store. Tagged values are multi-strings whose first
// UTF-16 unit is U+0000 and whose second is the tag ("X" expandable, "Q" 64-bit integer).
#include "support/registry/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include "support/ascii.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/utf8.h"

namespace zrn {

// Key prefix left behind by the latest root conversion and read by FULLKEYNAME. It is
// process-wide: REGKEYVAL resets it, and each default_key call sets it to the default key.
std::string USERKEYPREFIX;

namespace {

// Writes the low byte first whatever the host's byte order; LINREGRAWTEXT reads units back the
// same way.
std::string units_to_bytes(const std::u16string& units) {
  std::string out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

void write_multi_units(TZRNRegistry& reg, std::string_view name, const std::u16string& units) {
  reg.write_value(name, TRegDataType::rdMultiString, units_to_bytes(units));
}

// Besides building the name it sets USERKEYPREFIX, so the default-key string and form-position
// functions change what FULLKEYNAME returns afterwards.
std::string default_key(std::string_view subkey) {
  USERKEYPREFIX = DEFAULTREGKEY;
  return subkey.empty() ? DEFAULTREGKEY : DEFAULTREGKEY + "\\" + std::string(subkey);
}

}  // namespace

void registry_run_start() { USERKEYPREFIX.clear(); }

uint32_t REGKEYVAL(std::string_view root_name) {
  static constexpr std::string_view kRoots = "ROOTCURUSERSLOCALSTATSHCRHCUHLMHUDEFAULT";
  static constexpr std::pair<std::size_t, uint32_t> kPositions[] = {
      {1, HKEY_CLASSES_ROOT}, {5, HKEY_CURRENT_USER},  {8, HKEY_USERS},         {13, HKEY_LOCAL_MACHINE},
      {18, HKEY_DYN_DATA},    {23, HKEY_CLASSES_ROOT}, {26, HKEY_CURRENT_USER}, {29, HKEY_LOCAL_MACHINE},
      {32, HKEY_USERS},       {34, HKEY_CURRENT_USER}};
  // Cleared even for names that turn out invalid, so a prefix from an earlier "DEFAULT" cannot
  // leak into the next key name.
  USERKEYPREFIX.clear();
  if (root_name.empty()) return HKEY_INVALID;
  const std::string upper = ascii_upper_copy(root_name);
  std::size_t at = kRoots.find(upper);
  if (at == std::string_view::npos) return HKEY_INVALID;
  for (const auto& [pos, value] : kPositions) {
    // The name must be found at the start of an entry; positions count from 1. Abbreviations
    // therefore work: "loc" is found at index 12, which is position 13, the local machine root.
    // "OCAL" lands on 14 and is invalid. Since find takes the first hit, "H" means the HCR entry;
    // reordering kRoots would change such short names.
    if (pos != at + 1) continue;
    if (pos == 34) USERKEYPREFIX = DEFAULTREGKEY;
    return value;
  }
  return HKEY_INVALID;
}

// Expects REGKEYVAL to have run for the root that goes with this key, since the prefix comes from
// that call.
std::string FULLKEYNAME(std::string_view key) {
  if (USERKEYPREFIX.empty()) return std::string(key);
  return key.empty() ? USERKEYPREFIX : USERKEYPREFIX + "\\" + std::string(key);
}

bool is_root_key_name(std::string_view key) {
  std::string stripped;
  for (char c : key) {
    if (c != '\\' && c != '/') stripped += c;
  }
  return trim_view(stripped).empty();
}

std::u16string LINREGRAWTEXT(TZRNRegistry& reg, std::string_view name) {
  std::optional<RegValue> v = reg.read_value(name);
  if (!v || v->data.empty()) return {};
  // Halving the size drops an odd last byte. The value's type is not checked here; a missing value
  // and an empty one both give an empty text.
  std::u16string units(v->data.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(v->data[2 * i]) |
                                     static_cast<unsigned char>(v->data[2 * i + 1]) << 8);
  }
  return units;
}

int LINREGKIND(TZRNRegistry& reg, std::string_view name) {
  std::optional<RegValue> v = reg.read_value(name);
  if (!v) return 11;
  switch (v->type) {
    case TRegDataType::rdString: return 6;
    case TRegDataType::rdBinary: return 9;
    case TRegDataType::rdInteger: return 8;
    case TRegDataType::rdMultiString: {
      std::u16string raw = LINREGRAWTEXT(reg, name);
      // An untagged multi-string, an empty one included, is kind 10. A leading U+0000 marks a
      // tagged value, and a tag other than "Q" or "X" counts as unknown, 11.
      if (raw.size() < 2 || raw[0] != 0) return 10;
      if (raw[1] == u'Q') return 12;
      if (raw[1] == u'X') return 7;
      return 11;
    }
    default: return 11;
  }
}

std::string LINREGREADTAGGED(TZRNRegistry& reg, std::string_view name) {
  std::u16string raw = LINREGRAWTEXT(reg, name);
  // Skips the marker and the tag without checking them, so callers should have learned the kind
  // from LINREGKIND first.
  return raw.size() > 2 ? utf16_to_utf8(std::u16string_view(raw).substr(2)) : std::string();
}

std::string LINREGREADMULTI(TZRNRegistry& reg, std::string_view name) {
  std::string text = utf16_to_utf8(LINREGRAWTEXT(reg, name));
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Working on bytes is sound here because in UTF-8 a zero byte stands only for U+0000, the
    // separator between strings.
    if (c == '\0') out += "\r\n";
    else out += c;
  }
  return out;
}

void LINREGWRITETAGGED(TZRNRegistry& reg, std::string_view name, char16_t tag, std::string_view text) {
  std::u16string units;
  units += u'\0';
  units += tag;
  units += utf8_to_utf16(text);
  write_multi_units(reg, name, units);
}

void LINREGWRITEEXPAND(TZRNRegistry& reg, std::string_view name, std::string_view text) {
  LINREGWRITETAGGED(reg, name, u'X', text);
}

void LINREGWRITEINT64(TZRNRegistry& reg, std::string_view name, int64_t value) {
  // Built by hand: the magnitude of INT64_MIN does not fit a signed negation.
  uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits;
  // Runs at least once, so that 0 is stored as "0" and not as an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + mag % 10));
    mag /= 10;
  } while (mag);
  if (value < 0) digits.insert(digits.begin(), '-');
  LINREGWRITETAGGED(reg, name, u'Q', digits);
}

void LINREGWRITEMULTI(TZRNRegistry& reg, std::string_view name, std::string_view text) {
  std::string s;
  for (char c : text) {
    // With LF gone, CR alone marks the end of a line, and CR LF pairs need no case of their own.
    if (c != '\n') s += c;
  }
  // Runs of CR shrink to one, so empty lines are not stored: "a", two blank lines and "b" become
  // just "a" and "b".
  for (std::size_t at; (at = s.find("\r\r")) != std::string::npos;) s.erase(at, 1);
  // After the collapse at most one CR is left at either end. Removing the first one also matters
  // for LINREGKIND: as a leading U+0000 it would make plain text look like a tagged value.
  if (!s.empty() && s.front() == '\r') s.erase(0, 1);
  if (!s.empty() && s.back() == '\r') s.pop_back();
  for (char& c : s) {
    if (c == '\r') c = '\0';
  }
  write_multi_units(reg, name, utf8_to_utf16(s));
}

void LINREGCOPYKEY(TZRNRegistry& reg, std::string_view source, std::string_view target) {
  // The registry object holds one open key at a time, so values and subkey names are all gathered
  // in memory before the source is closed and the target opened.
  if (!reg.OpenKeyReadOnly(source)) return;
  std::vector<RegValue> values;
  for (const std::string& n : reg.GetValueNames()) {
    std::optional<RegValue> v = reg.read_value(n);
    if (!v) continue;
    switch (v->type) {
      case TRegDataType::rdString:
      case TRegDataType::rdBinary:
      case TRegDataType::rdMultiString:
      case TRegDataType::rdInteger: values.push_back(std::move(*v)); break;
      default: break;  // the emulation's own kinds are not copied
    }
  }
  std::vector<std::string> subkeys = reg.GetKeyNames();
  reg.CloseKey();
  if (!reg.OpenKey(target, true)) return;
  for (RegValue& v : values) reg.write_value(v.name, v.type, std::move(v.data));
  reg.CloseKey();
  // Each step reopens by full name, as no key is open at this point. A subkey that cannot be
  // opened is skipped without stopping the others.
  for (const std::string& k : subkeys) {
    LINREGCOPYKEY(reg, std::string(source) + "\\" + k, std::string(target) + "\\" + k);
  }
}

MoveResult LINREGMOVEKEY(TZRNRegistry& reg, std::string_view source, std::string_view target, bool delete_source) {
  if (is_root_key_name(source)) return MoveResult::kNothing;
  std::vector<std::string> from = split_key_name(source), to = split_key_name(target);
  bool inside = to.size() >= from.size();
  // Compares whole key parts without regard to case: for source "A\B", the target "a\b\C" lies
  // inside, while "A\Bc" does not.
  for (std::size_t i = 0; inside && i < from.size(); ++i) inside = ascii_iequal(from[i], to[i]);
  if (inside) return MoveResult::kRefused;  // copying into itself never ends; moving loses it all
  // Closes whatever key the caller had open; it is not reopened afterwards.
  reg.CloseKey();
  // An existing target is never merged into.
  if (!reg.KeyExists(source) || reg.KeyExists(target)) return MoveResult::kNothing;
  LINREGCOPYKEY(reg, source, target);
  reg.CloseKey();
  if (delete_source) reg.DeleteKey(source);
  return MoveResult::kDone;
}

namespace RTUTILS {

std::string GETSTRINGFROMREGISTRY(std::string_view subkey, std::string_view name, const std::string& def) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  // The default stands in for a missing key or value only; a stored empty string is returned as it
  // is.
  if (reg.OpenKeyReadOnly(default_key(subkey)) && reg.ValueExists(name)) return reg.ReadString(name);
  return def;
}

void WRITESTRINGTOREGISTRY(std::string_view subkey, std::string_view name, std::string_view value) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  // When the key cannot be opened, nothing is written and the caller is not told.
  if (reg.OpenKey(default_key(subkey), true)) reg.WriteString(name, value);
}

}  // namespace RTUTILS

bool read_form_pos(std::string_view name, TFormPos& pos) {
  // Reset first, so a false result leaves zeros and not the caller's old values.
  pos = TFormPos();
  TZRNRegistry reg(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(default_key(""))) return false;
  std::optional<RegValue> v = reg.read_value(name);
  if (!v) return false;
  int32_t fields[5] = {0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 20 && i < v->data.size(); ++i) {
    auto b = static_cast<uint32_t>(static_cast<unsigned char>(v->data[i]));
    // Byte i belongs to field i / 4 at bit 8 * (i % 4): byte 5 is bits 8 to 15 of Top. Bytes past
    // the twentieth are ignored.
    fields[i / 4] = static_cast<int32_t>(static_cast<uint32_t>(fields[i / 4]) | b << (8 * (i % 4)));
  }
  pos = {fields[0], fields[1], fields[2], fields[3], fields[4]};
  return true;
}

void write_form_pos(std::string_view name, const TFormPos& pos) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  if (!reg.OpenKey(default_key(""), true)) return;
  std::string data;
  // This order is the stored layout and must stay the one read_form_pos unpacks.
  for (int32_t f : {pos.WindowState, pos.Top, pos.Left, pos.Width, pos.Height}) {
    auto u = static_cast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) data += static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  reg.write_value(name, TRegDataType::rdBinary, std::move(data));
}

bool GETFORMPOSFROMREGISTRY(std::string_view name, FormGeometry& form, bool sizable, int32_t screen_width) {
  TFormPos pos;
  if (!read_form_pos(name, pos)) return false;
  form.top = pos.Top;
  // A left edge of 2500 on a screen 1920 wide is ignored and the form keeps its own; negative
  // values pass.
  if (pos.Left < screen_width) form.left = pos.Left;
  if (sizable) {
    if (pos.Width > 40) form.width = pos.Width;
    form.height = pos.Height;
  }
  // A stored minimized state is not applied, so the form does not come back minimized.
  if (pos.WindowState == 2) form.state = 2;
  return true;
}

void WRITEFORMPOSTOREGISTRY(std::string_view name, const FormGeometry& form, bool sizable) {
  TFormPos pos;
  // Loads the stored bounds first, so that those not updated below are written back unchanged.
  // With nothing stored they are zeros, which is why the result is not needed.
  read_form_pos(name, pos);
  pos.WindowState = form.state;
  if (form.state == 0) {
    pos.Top = form.top;
    pos.Left = form.left;
    if (sizable) {
      pos.Width = form.width;
      pos.Height = form.height;
    }
  }
  write_form_pos(name, pos);
}

void GETVERSIONINFO(const std::string& file_name, std::string& kind, std::string versions[7]) {
  // Set before the file is opened, so every early exit and failed read leaves this answer.
  kind = "!!";
  for (int i = 0; i < 7; ++i) versions[i].clear();
  std::string reason;
  int fd = open_regular_file(OSPATH(file_name), reason);
  if (fd < 0) return;
  unsigned char head[64];
  if (::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && head[0] == 'M' && head[1] == 'Z') {
    // The last four bytes of the 64-byte DOS header hold, low byte first, the file offset of the
    // newer header: 80 00 00 00 in hexadecimal means 128. A plain DOS program without a known
    // signature there keeps "!!".
    uint32_t offset = head[60] | head[61] << 8 | head[62] << 16 | static_cast<uint32_t>(head[63]) << 24;
    char sig[2];
    if (::pread(fd, sig, 2, static_cast<off_t>(offset)) == 2) {
      if (sig[0] == 'N' && sig[1] == 'E') kind = "NE";
      if (sig[0] == 'P' && sig[1] == 'E') kind = "PE";
    }
  }
  ::close(fd);
}

}  // namespace zrn
