// The LIST command: a sub-command word, a list reference, then the sub-command's own parameters.
// Most sub-commands are one call into the list layer; file lists, inline text blocks, registry
// names, XML selections and the clipboard are done here.
#include <sys/stat.h>

#include <set>
#include <utility>

#include "commands/lists/list_hooks.h"
#include "engine/api.h"
#include "engine/lists/file_items.h"
#include "engine/lists/list_element.h"
#include "engine/lists/string_lists.h"
#include "engine/params/line_plan.h"
#include "platform/os/syscalls.h"
#include "support/find_files.h"
#include "support/os_path.h"
#include "support/registry/registry.h"
#include "support/text_helpers.h"
#include "support/xml/xml_node.h"

namespace zrn {
namespace {

constexpr std::string_view kSubCommands =
    "CREATECLOSEEKASSIGNLOADFILELISTDROPFILESAVEFILEPUTADDELETECLEAREGKEYSREGVALSINSERTCOPYPASTE"
    "LOADTEXTWINLISTSORTPRINTAPPENDREVERSEFONTLISTASKLISTMODULESELECT";
constexpr int kCreatePos = 1;
constexpr size_t kMaxDataLine = 1023;
constexpr int32_t kXmlSlots = 4;

using SubCommand = void (*)(Level& lv, const ListHandle& h);

// What WINLIST remembers of its last call; this platform lists no windows.
struct WinListState {
  std::string options;
  ListHandle target;
} g_winlist;

void sub_create(Level& lv, const ListHandle& h) {
  // An element is no slot: creating one is an operation its kind does not have.
  if (!h.internal || list_of(h)) {
    set_error(4);
    return;
  }
  create_string_list(h.number, GETPARAMUC(lv) == "SORTED");
}

void sub_close(Level&, const ListHandle& h) {
  if (h.internal) STRLISTS[static_cast<size_t>(h.number - 1)].reset();
}

void sub_seek(Level& lv, const ListHandle& h) {
  const int64_t n = VALSTR(GETPARAM(lv));
  if (n >= 0 && n < LISTCOUNT(h)) {
    LISTSETINDEX(h, static_cast<int32_t>(n));
  } else {
    set_error(19);
  }
}

// The text of ASSIGN and APPEND: another list's whole text when the source names one, else the
// source itself. A source that names an empty slot is no text at all: error 4.
bool source_text(Level& lv, std::string& text) {
  text = GETPARAM(lv);
  ListHandle src;
  if (text.empty() || !RESOLVELIST(text, src)) return true;
  if (src.internal && !list_of(src)) {
    set_error(4);
    return false;
  }
  text = LISTGETTEXT(src);
  return true;
}

void sub_assign(Level& lv, const ListHandle& h) {
  std::string text;
  if (source_text(lv, text)) SETTEXT(h, text);
}

void sub_append(Level& lv, const ListHandle& h) {
  std::string text;
  if (source_text(lv, text)) LISTADDTEXT(h, text);
}

void sub_loadfile(Level& lv, const ListHandle& h) {
  const std::string source = GETREQPARAM(lv);
  LISTLOAD(h, source);
}

// The folders already entered by one walk, by device and inode: a link back up the tree is
// listed but never entered twice, so the walk ends.
using FolderIds = std::set<std::pair<uint64_t, uint64_t>>;

bool enter_folder(const std::string& script_path, FolderIds& seen) {
  struct stat st {};
  if (os::sys().stat(OSPATH(script_path).c_str(), &st) != 0) return false;
  return seen.emplace(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)).second;
}

void file_list_walk(const ListHandle& h, const std::string& pattern, int32_t mask,
                    FolderIds& seen) {
  std::string search = pattern;
  std::string prefix;
  const int32_t attr = ZRNFS::FILEGETATTR(pattern);
  if (attr >= 0 && (attr & ZRNFS::faDirectory) != 0) {
    if (!enter_folder(pattern, seen)) return;
    search = pattern + "\\*.*";
    prefix = pattern + "\\";
  } else {
    const size_t sep = pattern.find_last_of("/\\:");
    prefix = sep == std::string::npos ? std::string() : pattern.substr(0, sep + 1);
  }
  TSearchRec rec;
  for (int32_t r = FSFINDFIRST(search, mask, rec); r == 0; r = FSFINDNEXT(rec)) {
    if ((!rec.Name.empty() && rec.Name[0] == '.') || name_breaks_lines(rec.Name)) continue;
    const std::string item = FILEITEMTEXT(prefix, rec);
    if (!item.empty()) LISTADD(h, item, true);
    if (FILEFILTER.recursive && (rec.Attr & ZRNFS::faDirectory) != 0)
      file_list_walk(h, pattern + "\\" + rec.Name, mask, seen);
  }
  FSFINDCLOSE(rec);
}

void sub_filelist(Level& lv, const ListHandle& h) {
  const std::string pattern = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const int32_t mask = SETFILEFILTER(GETPARAM(lv));
  FolderIds seen;
  file_list_walk(h, pattern, mask, seen);
  LISTSETINDEX(h, 0);
}

void sub_dropfile(Level&, const ListHandle& h) {
  if (!GDROPPEDFILES.empty()) {
    std::vector<std::string> files = std::move(GDROPPEDFILES);
    GDROPPEDFILES.clear();
    for (const std::string& f : files) {
      if (!name_breaks_lines(f)) LISTADD(h, STRADJ(f), true);
    }
  }
  LISTSETINDEX(h, 0);
}

void sub_savefile(Level& lv, const ListHandle& h) {
  const std::string name = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const bool wide = GETPARAMUC(lv) == "UNICODE";
  LISTSAVE(h, name, wide);
}

void sub_put(Level& lv, const ListHandle& h) { LISTPUT(h, GETPARAM(lv)); }
void sub_add(Level& lv, const ListHandle& h) { LISTADD(h, GETPARAM(lv), true); }
void sub_insert(Level& lv, const ListHandle& h) { LISTADD(h, GETPARAM(lv), false); }
void sub_delete(Level&, const ListHandle& h) { LISTDELETE(h); }
void sub_clear(Level&, const ListHandle& h) { CLEARLIST(h); }

void registry_names(Level& lv, const ListHandle& h, bool keys) {
  const uint32_t root = REGKEYVAL(GETPARAM(lv));
  const std::string key = FULLKEYNAME(GETPARAM(lv));
  if (root == HKEY_INVALID) return;
  TZRNRegistry reg(root);
  OK = reg.OpenKeyReadOnly(key);
  if (OK) {
    std::string text;
    for (const std::string& n : keys ? reg.GetKeyNames() : reg.GetValueNames()) {
      if (!name_breaks_lines(n)) (text += n) += "\r\n";
    }
    reg.CloseKey();
    SETTEXT(h, text);
  }
  LISTSETINDEX(h, 0);
}

void sub_regkeys(Level& lv, const ListHandle& h) { registry_names(lv, h, true); }
void sub_regvals(Level& lv, const ListHandle& h) { registry_names(lv, h, false); }

void sub_copy(Level&, const ListHandle& h) {
  if (!clipboard_set_text(LISTGETTEXT(h))) OK = false;
}

void sub_paste(Level&, const ListHandle& h) {
  std::string text;
  OK = clipboard_get_text(text);
  if (!OK) return;
  SETTEXT(h, text);
  LISTSETINDEX(h, 0);
}

// The quoted lines that follow, taken as they stand; the first other line ends the block and
// runs next.
void sub_loadtext(Level& lv, const ListHandle& h) {
  CLEARLIST(h);
  const TScript& script = *lv.script;
  while (true) {
    const int32_t next = lv.line + 1;
    if (next < 0 || static_cast<size_t>(next) >= script.size())
      throw EStringListError("List index (" + std::to_string(next) + ") out of bounds");
    const std::string& line = script[static_cast<size_t>(next)];
    if (line.empty() || line[0] != '"') break;
    LISTADD(h, line.substr(1, kMaxDataLine), true);
    lv.line = next;
  }
}

void sub_winlist(Level& lv, const ListHandle& h) {
  CLEARLIST(h);
  g_winlist.options = GETPARAMUCDEF(lv, "N");
  g_winlist.target = h;
}

void sub_sort(Level& lv, const ListHandle& h) { LISTSORT(h, TEXTTOINTDEF(GETPARAM(lv), 0)); }
void sub_reverse(Level& lv, const ListHandle& h) { LISTREVERSE(h, TEXTTOINTDEF(GETPARAM(lv), 0)); }

// The platform's print dialog always reports cancellation: nothing is printed.
void sub_print(Level&, const ListHandle&) {}

void sub_fontlist(Level&, const ListHandle& h) {
  std::string text;
  for (const std::string& f : installed_font_names()) (text += f) += "\r\n";
  SETTEXT(h, text);
  LISTSORT(h, 0);
}

// No running-task enumeration on this platform: the list becomes empty.
void sub_tasklist(Level& lv, const ListHandle& h) {
  (void)GETPARAMUCDEF(lv, "N");
  SETTEXT(h, {});
}

// Nor a module enumeration: the task is read and checked, the list becomes empty.
void sub_modules(Level& lv, const ListHandle& h) {
  const std::string task = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  SETTEXT(h, {});
}

void sub_select(Level& lv, const ListHandle& h) {
  const int64_t d = VALSTR(GETPARAM(lv));
  if (INVALIDVALUE || d < 1 || d > kXmlSlots) return;
  TXMLNode* document = nullptr;
  TXMLNode* current = nullptr;
  XmlSlotLookup lookup = xml_slot_lookup();
  if (!lookup || !lookup(static_cast<int32_t>(d), document, current)) {
    set_error(43);
    return;
  }
  std::string path = GETPARAM(lv);
  const TXMLNode* start = current;
  if (!path.empty() && path[0] == '/') {
    path.erase(0, 1);
    start = document;
  }
  if (!start) {
    OK = false;
    return;
  }
  std::vector<std::string> names;
  for (std::string n = GETPARAM(lv); !n.empty(); n = GETPARAM(lv)) names.push_back(std::move(n));
  if (names.empty()) return;
  std::vector<TXMLNode*> nodes;
  start->SELECTNODES(path, nodes);
  for (const TXMLNode* node : nodes) {
    std::string line;
    for (size_t k = 0; k < names.size(); ++k) {
      if (k > 0) line += FIELDSEP;
      const std::string& n = names[k];
      if (n[0] == '@') {
        if (const TXMLAttribute* a = node->GETNAMEDATTRIBUTE(std::string_view(n).substr(1)))
          line += a->value;
      } else if (const TXMLNode* child = node->GETNAMEDNODE(n)) {
        line += child->value();
      }
    }
    LISTADD(h, line, true);
  }
}

struct SubCommandRow {
  int pos;  // 1-based start in kSubCommands
  SubCommand run;
};

constexpr SubCommandRow kSubCommandRows[] = {
    {1, sub_create},     {7, sub_close},     {10, sub_seek},     {14, sub_assign},
    {20, sub_loadfile},  {24, sub_filelist}, {32, sub_dropfile}, {40, sub_savefile},
    {48, sub_put},       {51, sub_add},      {53, sub_delete},   {59, sub_clear},
    {63, sub_regkeys},   {70, sub_regvals},  {77, sub_insert},   {83, sub_copy},
    {87, sub_paste},     {92, sub_loadtext}, {100, sub_winlist}, {107, sub_sort},
    {111, sub_print},    {116, sub_append},  {122, sub_reverse}, {129, sub_fontlist},
    {136, sub_tasklist}, {144, sub_modules}, {150, sub_select},
};

SubCommand sub_command_at(int pos) {
  for (const SubCommandRow& r : kSubCommandRows)
    if (r.pos == pos) return r.run;
  return nullptr;
}

void cmd_list(Level& lv) {
  const std::string word = GETREQPARAMUC(lv);
  const int pos = word.empty() ? 0 : keyword_pos(kSubCommands, word);
  const SubCommand run = sub_command_at(pos);
  const std::string reference = GETREQPARAM(lv);
  ListHandle h;
  if (!RESOLVELIST(reference, h)) {
    set_error(4);
    return;
  }
  if (run && pos != kCreatePos && h.internal && !list_of(h)) set_error(4);
  if (ERRNO != 0) return;
  OK = true;
  if (!run) {
    set_error(4);
    return;
  }
  run(lv, h);
}

// LIST ADD to an internal list named by a plain number, with an item of literal runs and frame
// variables or one fast call: what cmd_list and sub_add do for it, without reading the line.
bool run_list_add(Level& lv, const LinePlan& plan) {
  const ListHandle h{plan.number, true};
  if (!list_of(h)) return false;  // error 4: the general path reports it
  // Reading the list number leaves INVALIDVALUE false, and OK is set before the item is read;
  // should the item not be covered, the general path sets both the same way again.
  INVALIDVALUE = false;
  OK = true;
  if (!eval_plan_param(plan.param, *plan.line, lv.scratch)) return false;
  LISTADD(h, lv.scratch, true);
  return true;
}

bool plan_list(const std::string& line, const LineForm& form, LinePlan& plan) {
  uint32_t at = 0, end = 0;
  size_t next = 0;
  if (!plan_literal(line, form, form.word_end(), at, end, next)) return false;
  const std::string word = upper_ascii(std::string_view(line).substr(at, end - at));
  if (sub_command_at(keyword_pos(kSubCommands, word)) != sub_add) return false;
  if (!plan_literal(line, form, next, at, end, next)) return false;
  const std::string_view reference = std::string_view(line).substr(at, end - at);
  int64_t n = 0;
  if (!plain_decimal(reference, n) || n < 1 || n > kStringListSlots) return false;
  plan.number = static_cast<int32_t>(n);
  if (!plan_param(line, form, next, plan.param, next)) return false;
  plan.run = run_list_add;
  return true;
}

void reset_lists() { free_string_lists(); }

constexpr CommandEntry kCommands[] = {{'L', cmd_list, plan_list}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartSlots, reset_lists},
                                   {RunStep::kEndLists, reset_lists}};

}  // namespace

// The command half of the lists group; the functions are in list_functions.cpp.
const HandlerGroup& list_command_group() {
  static const HandlerGroup g{"lists", kCommands, {}, kHooks};
  return g;
}

}  // namespace zrn
