// Settings reads and writes in whichever store is active. XML names are sanitised for both
// reads and writes, so a name always finds what it wrote.
#include "support/settings/settings.h"

#include "support/file_lock.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/settings/ini_file.h"
#include "support/text_helpers.h"
#include "support/zrn_error.h"

namespace zrn {

// Keeps a script's settings in one of two stores, chosen on each call by whether XMLINI holds a
// tree. Without a tree, the INI file named by ININAME is read afresh for each call, and a write
// goes to disk before it returns. With a tree, reads and writes touch memory only, and
// settings_run_end saves what changed. ININAME must therefore still name the file when the run
// ends.
std::string ININAME;
std::unique_ptr<TXMLDoc> XMLINI;

namespace {

std::string section_or_default(std::string_view section) {
  return section.empty() ? std::string("Settings") : std::string(section);
}

// Decodes one UTF-8 character at s[i]; returns its length, 0 for a malformed sequence.
std::size_t utf8_at(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  // The lead byte gives the number of continuation bytes; 0xC0, 0xC1 and anything above 0xF4
  // cannot begin a valid character.
  std::size_t need = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2 : (b >= 0xF0 && b <= 0xF4) ? 3 : 0;
  if (need == 0 || i + need >= s.size()) return 0;
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes. C3 A9 starts as 3 and becomes 0xE9.
  char32_t v = b & (0x7Fu >> (need + 1));
  for (std::size_t k = 1; k <= need; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    v = (v << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects characters written in more bytes than they need (E0 80 80 decodes to 0, below 0x800),
  // surrogates and values beyond Unicode.
  if (v < kMin[need] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return 0;
  cp = v;
  return need + 1;
}

// A colon is not accepted, although XML itself allows it in names.
bool name_start_char(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool name_char(char32_t c) {
  return name_start_char(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Locks the folder of the resolved target, since that is where a save swaps the file. "/a/b.ini"
// locks "/a", "/b.ini" locks "/" and a bare "b.ini" locks ".". The caller owns the lock object, so
// it can span the whole read, change and save.
void lock_for_change(const std::string& path, FileLock& lock) {
  const std::string target = resolve_save_target(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string reason;
  if (!lock.acquire_folder(folder, reason)) {
    throw ZrnError("EFCreateError", "Unable to create file \"" + path + "\": " + reason);
  }
}

}  // namespace

TXMLNode* settings_find(const TXMLNode& parent, std::string_view name) {
  if (TXMLNode* n = parent.GETNAMEDNODE(settings_tag_name(name))) return n;
  return parent.GETNAMEDNODE(MAKEVALIDTAGNAME(name));
}

std::string settings_tag_name(std::string_view name) {
  std::string base = MAKEVALIDTAGNAME(name);
  std::string out;
  out.reserve(base.size() + 1);
  bool first = true;
  for (std::size_t i = 0; i < base.size();) {
    char32_t cp = 0;
    std::size_t len = utf8_at(base, i, cp);
    if (len == 0) {
      out += '_';
      // Only one byte is skipped, so decoding picks up again at the next one and each bad byte
      // becomes its own "_".
      ++i;
    } else {
      // A character that is valid later in a name but not at its start is kept behind a "_": a
      // base of "1a" becomes "_1a". One that is valid nowhere is replaced by "_", which can itself
      // start a name.
      if (first && !name_start_char(cp) && name_char(cp)) out += '_';
      if (name_char(cp)) out.append(base, i, len);
      else out += '_';
      i += len;
    }
    first = false;
  }
  return out.empty() ? std::string("_") : out;
}

// A tree left from before is dropped without being saved.
void settings_run_start() {
  ININAME.clear();
  XMLINI.reset();
}

// No standard exception from the save gets out, and the tree is freed whether or not the save
// worked.
void settings_run_end() {
  if (XMLINI && XMLINI->changed()) {
    try {
      XMLINI->SAVETOFILE(ININAME, false);
    } catch (const std::exception&) {
      // The run is over: nobody is left to report to, and the old file is still intact.
    }
  }
  XMLINI.reset();
}

namespace RTUTILS {

std::string GETSTRINGFROMINIFILE(std::string_view section_in, std::string_view key, const std::string& def,
                                 int32_t max_length) {
  const std::string section = section_or_default(section_in);
  if (XMLINI) {
    const TXMLNode* s = settings_find(*XMLINI, section);
    const TXMLNode* k = s ? settings_find(*s, key) : nullptr;
    // A key that exists with an empty value returns that empty value, not def.
    return k ? k->value() : def;
  }
  IniFile ini(OSPATH(ININAME));
  std::string result = STRADJ(ini.read_string(section, key, def));
  // The limit counts bytes, and zero or less means no limit.
  if (max_length > 0 && result.size() > static_cast<std::size_t>(max_length)) {
    result.resize(static_cast<std::size_t>(max_length));
  }
  return result;
}

bool WRITESTRINGTOINIFILE(std::string_view section_in, std::string_view key, std::string_view value, bool erase) {
  const std::string section = section_or_default(section_in);
  if (!XMLINI) {
    // Read, change and save under the lock, so writers in other processes lose nothing.
    const std::string path = OSPATH(ININAME);
    FileLock lock;
    lock_for_change(path, lock);
    // The constructor reads the file, so the lock has to be held before this line; otherwise
    // another process could save in between and have its change overwritten.
    IniFile ini(path);
    if (erase) {
      // Erasing with an empty key removes the whole section. Erasing something that is not there
      // still counts as success.
      if (key.empty()) ini.erase_section(section);
      else ini.delete_key(section, key);
      return true;
    }
    return ini.write_string(section, key, value);
  }
  try {
    TXMLNode* s = settings_find(*XMLINI, section);
    if (erase) {
      if (!s) return true;
      if (key.empty()) {
        XMLINI->REMOVECHILDNODE(s);
      } else if (TXMLNode* k = settings_find(*s, key)) {
        s->REMOVECHILDNODE(k);
      }
      return true;
    }
    // New nodes get the sanitised name, the first form settings_find tries, so the next lookup
    // reaches them.
    if (!s) s = XMLINI->ADDNODE(settings_tag_name(section), "");
    if (TXMLNode* k = settings_find(*s, key)) k->SETVALUE(std::string(value));
    else s->ADDNODE(settings_tag_name(key), std::string(value));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace RTUTILS

}  // namespace zrn
