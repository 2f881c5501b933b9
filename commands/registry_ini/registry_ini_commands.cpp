// REGISTRY, INIFILE, @REGREAD, @REGTYPE, @REGEXISTS and @INIREAD: parameter reading, OK and
// ERRNO; the stores themselves are support/registry and support/settings.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/lists/string_lists.h"
#include "engine/run/rt_strings.h"
#include "support/os_path.h"
#include "support/registry/registry.h"
#include "support/settings/ini_file.h"
#include "support/settings/settings.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// The handlers switch on a word's 1-based position in these strings: DELETE starts at 6 in
// kRegVerbs and at 15 in kIniVerbs. Adding, removing or reordering words shifts the case labels
// that follow.
constexpr std::string_view kRegVerbs = "WRITEDELETERENAMECOPYMOVE";
constexpr std::string_view kRegKinds = "EXPANDSTRINGINTEGERBINARYDWORDMULTILARGEINTQWORD";
constexpr std::string_view kIniVerbs = "OPENWRITECLOSEDELETE";

void skip_args(Level& lv) {
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

// The program path with its extension replaced by ".ini".
void default_ininame() {
  // A name set earlier, by INIFILE OPEN or by a previous call, is kept.
  if (!ININAME.empty()) return;
  std::string name = SCRIPTFILE;
  std::size_t slash = name.find_last_of("/\\");
  std::size_t dot = name.rfind('.');
  // A dot counts only after the last slash, so "/a/run.x" gives "/a/run.ini", while "/a.b/run"
  // keeps its folder and gives "/a.b/run.ini".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  ININAME = name + ".ini";
}

// Expects the line to stand just after the key. When the key cannot be opened, name, value and
// kind stay unread and OK is false.
void reg_write(Level& lv, TZRNRegistry& reg, const std::string& key) {
  OK = reg.OpenKey(key, true);
  if (!OK) return;
  const std::string name = GETPARAM(lv);
  const std::string value = GETPARAM(lv);
  const std::string kind = GETPARAMUC(lv);
  // Without a kind word the value is written as STRING, position 7.
  const int pos = kind.empty() ? 7 : keyword_pos(kRegKinds, kind);
  switch (pos) {
    case 7: reg.WriteString(name, value); break;
    case 1: LINREGWRITEEXPAND(reg, name, value); break;
    case 13:
    case 26: {
      int32_t n = 0;
      try {
        n = TEXTTOINT(value);
      } catch (const ConversionError&) {
        // Text that is not a number ends the command here, before anything is written.
        return set_error(14);
      }
      reg.WriteInteger(name, n);
      break;
    }
    case 20: {
      std::string bytes;
      std::string rest = value;
      do {
        // One byte per item: the mask turns 256 into 0 and -1 into 255, and text that is not a
        // number counts as 0. The loop tests rest only after the body, so an empty value still
        // writes one byte.
        bytes += static_cast<char>(TEXTTOINTDEF(trim_text(RTUTILS::NEXTITEM(rest, FIELDSEP)), 0) & 0xFF);
      } while (!rest.empty());
      try {
        reg.write_value(name, TRegDataType::rdBinary, bytes);
      } catch (const std::exception&) {
        OK = false;
      }
      break;
    }
    case 31: LINREGWRITEMULTI(reg, name, value); break;
    case 36:
    case 44: {
      int64_t n = 0;
      try {
        n = TEXTTOINT64(value);
      } catch (const ConversionError&) {
        return set_error(14);
      }
      LINREGWRITEINT64(reg, name, n);
      break;
    }
    default: set_error(14);
  }
}

// Reads the parameters that depend on the verb. It may leave a key open in reg, which cmd_registry
// closes, and OK is already true on entry, so branches mostly record failure.
void registry_verb(Level& lv, TZRNRegistry& reg, int verb, const std::string& key) {
  switch (verb) {
    case 1: reg_write(lv, reg, key); break;
    case 6: {
      const std::string name = GETPARAM(lv);
      if (!name.empty()) {
        // When the key cannot be opened, this line leaves OK as cmd_registry set it.
        if (reg.OpenKey(key, false)) OK = reg.DeleteValue(name);
      } else {
        // Without a value name the whole key goes. The root test comes first, so DeleteKey is
        // never reached for a root key name.
        OK = !is_root_key_name(key) && reg.DeleteKey(key);
      }
      break;
    }
    case 12: {
      const std::string old_name = GETPARAM(lv);
      const std::string new_name = GETPARAM(lv);
      if (old_name.empty() || new_name.empty()) return set_error(2);
      if (reg.OpenKey(key, true)) reg.RenameValue(old_name, new_name);
      break;
    }
    case 18:
    case 22: {
      const std::string target = GETPARAM(lv);
      if (target.empty()) return set_error(2);
      // COPY and MOVE share this call and differ only in the last flag, true for MOVE. Of the
      // results, only kRefused clears OK.
      if (LINREGMOVEKEY(reg, key, target, verb == 22) == MoveResult::kRefused) OK = false;
      break;
    }
    default: set_error(14);
  }
}

// Verb, root and key are read in this order for every verb; the rest of the line belongs to
// registry_verb. An invalid root therefore reports 14 before an unknown verb is noticed.
void cmd_registry(Level& lv) {
  OK = true;
  const int verb = keyword_pos(kRegVerbs, GETPARAMUC(lv));
  const uint32_t root = REGKEYVAL(GETPARAM(lv));
  if (root == HKEY_INVALID) return set_error(14);
  const std::string key = FULLKEYNAME(GETPARAM(lv));
  TZRNRegistry reg(root);
  try {
    registry_verb(lv, reg, verb, key);
  } catch (const RegistryLockError& e) {
    // A registry held by a process that hangs: this command gives up, the run goes on.
    OK = false;
    std::fprintf(stderr, "%s\n", e.what());
  }
  // Reached after a lock error too, and after the branches that return early with set_error.
  reg.CloseKey();
}

// The result starts as the default, which is what the caller gets for an invalid root, a key that
// does not open, a kind not handled below or binary data larger than REGBUFSIZE.
std::string REGREADTEXT(const std::string& root_name, const std::string& key_name, const std::string& name,
                        const std::string& def) {
  std::string result = def;
  const uint32_t root = REGKEYVAL(root_name);
  if (root == HKEY_INVALID) {
    set_error(13);
    return result;
  }
  TZRNRegistry reg(root);
  OK = reg.OpenKeyReadOnly(FULLKEYNAME(key_name));
  if (!OK) return result;
  switch (LINREGKIND(reg, name)) {
    case 6: result = reg.ReadString(name); break;
    case 7:
    case 12: result = LINREGREADTAGGED(reg, name); break;
    case 8: result = STRVAL(reg.ReadInteger(name)); break;
    case 10: result = LINREGREADMULTI(reg, name); break;
    case 9: {
      // A buffer size that is not positive allocates nothing and reads nothing.
      const int64_t size = reg.GetDataSize(name);
      if (REGBUFSIZE <= 0 || size < 0 || size > REGBUFSIZE) {
        set_error(29);
        break;
      }
      const std::string data = reg.read_value(name)->data;
      // Drops the default, so a binary value of zero bytes reads as empty text.
      result.clear();
      for (std::size_t i = 0; i < data.size(); ++i) {
        if (i) result += FIELDSEP;
        // Bytes come out as decimal numbers: 01 FF gives 1 and 255 with FIELDSEP between them.
        // Without the unsigned cast, FF could come out as -1 where char is signed.
        result += STRVAL(static_cast<unsigned char>(data[i]));
      }
      break;
    }
    default: OK = false;
  }
  reg.CloseKey();
  return result;
}

void fn_regread(Level& lv, std::string& result) {
  // One argument per statement: C++ does not fix the order in which the arguments of a call are
  // evaluated, and each GETARG has to take the next one from the line.
  const std::string root = GETARG(lv);
  const std::string key = GETARG(lv);
  const std::string name = GETARG(lv);
  const std::string def = GETARG(lv);
  skip_args(lv);
  result = REGREADTEXT(root, key, name, def);
}

void fn_regtype(Level& lv, std::string& result) {
  const std::string root_name = GETARG(lv);
  const std::string key = GETARG(lv);
  const std::string name = GETARG(lv);
  skip_args(lv);
  const uint32_t root = REGKEYVAL(root_name);
  if (root == HKEY_INVALID) return set_error(13);
  TZRNRegistry reg(root);
  OK = reg.OpenKeyReadOnly(FULLKEYNAME(key));
  // The kind number that REGREADTEXT switches on serves here as the index of the type's name in
  // RTSTRINGS. When the key does not open, result is left as it was.
  if (OK) result = RTSTRINGS(LINREGKIND(reg, name));
}

void fn_regexists(Level& lv, std::string& result) {
  const std::string root_name = GETARG(lv);
  const std::string key = GETARG(lv);
  const std::string name = GETARG(lv);
  skip_args(lv);
  const uint32_t root = REGKEYVAL(root_name);
  if (root == HKEY_INVALID) return set_error(13);
  TZRNRegistry reg(root);
  const std::string full = FULLKEYNAME(key);
  // An empty name asks about the key itself. Otherwise the value is looked up only once its key
  // has opened.
  bool exists = name.empty() ? reg.KeyExists(full) : (reg.OpenKeyReadOnly(full) && reg.ValueExists(name));
  set_truth(result, exists);
}

// Saves a changed XML settings tree to the file it belongs to, then lets it go.
void close_xml_settings() {
  if (!XMLINI) return;
  // Saves under the current ININAME, so this must run before that name changes. An unchanged tree
  // is not written.
  if (XMLINI->changed()) XMLINI->SAVETOFILE(ININAME, false);
  XMLINI.reset();
}

void cmd_inifile(Level& lv) {
  OK = true;
  default_ininame();
  const std::string verb = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  switch (keyword_pos(kIniVerbs, verb)) {
    case 1: {
      const std::string file = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      const std::string mode = GETPARAMUC(lv);
      // A tree still open belongs to the old name: it is saved there, never under the new one.
      close_xml_settings();
      ININAME = file;
      // Any other mode only records the name; the file is not touched yet.
      if (mode != "XML") return;
      XMLINI = std::make_unique<TXMLDoc>();
      try {
        if (RTUTILS::EXISTS(file)) XMLINI->LOADFROMFILE(file);
      } catch (const std::exception&) {
        // The tree of a failed load is dropped, so a later close cannot save it over the file.
        // ININAME still names that file.
        XMLINI.reset();
        OK = false;
      }
      return;
    }
    case 5: {
      const std::string section = GETREQPARAM(lv);
      const std::string key = GETREQPARAM(lv);
      const std::string value = GETPARAM(lv);
      // WRITE and DELETE share one function; the last flag is false for writing and true for
      // deleting.
      if (ERRNO == 0) OK = RTUTILS::WRITESTRINGTOINIFILE(section, key, value, false);
      return;
    }
    case 15: {
      const std::string section = GETREQPARAM(lv);
      const std::string key = GETPARAM(lv);
      const std::string third = GETPARAM(lv);
      if (ERRNO == 0) OK = RTUTILS::WRITESTRINGTOINIFILE(section, key, third, true);
      return;
    }
    // ININAME stays set, so later commands go on with the same file instead of the default one.
    case 10: close_xml_settings(); return;
    default:
      if (ERRNO == 0) set_error(14);
  }
}

std::string join_cr(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += '\r';
    out += items[i];
  }
  return out;
}

// Returns one value when both section and key are given, otherwise a list: the sections when
// section is empty, else the contents of that section. An open XML tree supplies the list in place
// of the INI file.
void fn_iniread(Level& lv, std::string& result) {
  default_ininame();
  const std::string section = GETARG(lv);
  const std::string key = GETARG(lv);
  if (!section.empty() && !key.empty()) {
    const std::string def = GETARG(lv);
    result = RTUTILS::GETSTRINGFROMINIFILE(section, key, def, 2048);
  } else if (XMLINI) {
    const TXMLNode* node = section.empty() ? XMLINI.get() : settings_find(*XMLINI, section);
    if (node) {
      for (const auto& child : node->children()) {
        // Each name is followed by a CR, the last one too: a and b give "a\rb\r", where join_cr
        // gives "a\rb".
        if (!child->name().empty()) result += child->name() + "\r";
      }
    }
  } else {
    IniFile ini(OSPATH(ININAME));
    result = join_cr(section.empty() ? ini.section_names() : ini.section_values(section));
  }
  // The list branches never read a default, so one that was given is skipped here.
  skip_args(lv);
  result = GUESSTOUTF8(result);
}

// Prepares both stores before the script runs; the hook table pairs it with settings_run_end at
// the kEndSettings step.
void settings_start() {
  settings_run_start();
  registry_run_start();
}

constexpr CommandEntry kCommands[] = {{'S', cmd_registry}, {'I', cmd_inifile}};
constexpr FunctionEntry kFunctions[] = {
    {144, fn_regread}, {145, fn_regtype}, {143, fn_regexists}, {108, fn_iniread}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, settings_start},
                                   {RunStep::kEndSettings, settings_run_end}};

}  // namespace

const HandlerGroup& registry_ini_group() {
  static const HandlerGroup g{"registry_ini", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
