// The list functions (@COUNT, @INDEX, @ITEM, @ITEMS, @MATCH, @NEXT, @SELECTED, @TEXT) and @NEW
// with one row per slot kind.
#include <array>

#include "commands/json/json_doc.h"
#include "commands/lists/list_hooks.h"
#include "commands/zip/zip_state.h"
#include "engine/api.h"
#include "engine/lists/string_lists.h"
#include "support/text_helpers.h"

namespace zrn {

const HandlerGroup& list_command_group();

namespace {

// The list argument, resolved; error 4 for a reference that names nothing, an empty slot included.
bool list_arg(Level& lv, ListHandle& h) {
  const std::string reference = GETARG(lv);
  if (!RESOLVELIST(reference, h) || (h.internal && !list_of(h))) {
    set_error(4);
    return false;
  }
  return true;
}

void fn_count(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) result = std::to_string(LISTCOUNT(h));
}

void fn_index(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) result = std::to_string(LISTGETINDEX(h));
}

void fn_selected(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) result = std::to_string(LISTSELCOUNT(h));
}

void fn_items(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) result = LISTSELTEXT(h);
}

void fn_text(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) result = LISTGETTEXT(h);
}

// @ITEM and @NEXT: optionally make an item current, then read it (a table by column).
bool read_item(Level& lv, const ListHandle& h, std::string& result) {
  const int32_t count = LISTCOUNT(h);
  const std::string index = GETARG(lv);
  if (!index.empty()) LISTSETINDEX(h, TEXTTOINTDEF(index, -1));
  OK = count > 0 && LISTVALIDINDEX(h);
  if (!OK) return false;
  result = GETSTR(h, TEXTTOINTDEF(GETARG(lv), -1));
  return true;
}

void fn_item(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h)) read_item(lv, h, result);
}

void fn_next(Level& lv, std::string& result) {
  ListHandle h;
  if (list_arg(lv, h) && read_item(lv, h, result)) LISTNEXT(h);
}

std::string upper_letters(std::string_view s) { return upper_ascii(s); }

void fn_match(Level& lv, std::string& result) {
  ListHandle h;
  if (!list_arg(lv, h)) return;
  const int32_t count = LISTCOUNT(h);
  std::string text = GETARG(lv);
  bool exact = false, equal = false;
  for (std::string opt = GETARGUC(lv); !opt.empty(); opt = GETARGUC(lv)) {
    if (opt == "EXACT") exact = true;
    if (opt == "EQUAL") equal = true;
  }
  if (count == 0) return;
  int32_t start = LISTGETINDEX(h);
  if (start < 0) start = 0;
  if (!exact) text = upper_letters(text);
  for (int32_t i = start; i < count; ++i) {
    std::string item = LISTITEMTEXT(h, i);
    if (!exact) item = upper_letters(item);
    if (equal ? item == text : item.find(text) != std::string::npos) {
      LISTSETINDEX(h, i);
      set_truth(result, true);
      return;
    }
  }
}

// ---- @NEW ---------------------------------------------------------------------------------

constexpr std::string_view kNewKinds = "LISTXMLDOCFILEJSONZIPDRIVE";

void new_list(Level& lv, std::string& result) {
  int32_t n = 1;
  while (n <= kStringListSlots && STRLISTS[static_cast<size_t>(n - 1)]) ++n;
  if (n > kStringListSlots) {
    set_error(45);
    return;
  }
  const bool sorted = GETARGUC(lv) == "SORTED";
  create_string_list(n, sorted);
  result = std::to_string(n);
}

void new_json(Level&, std::string& result) {
  for (size_t k = 0; k < JSON.size(); ++k) {
    if (JSON[k]) continue;
    JSON[k] = std::make_unique<JsonValue>(JsonValue::object());
    result = std::to_string(k + 1);
    return;
  }
  set_error(46);
}

void new_zip(Level& lv, std::string& result) {
  const std::string archive = GETARG(lv);
  if (archive.empty()) {
    set_error(2);
    return;
  }
  for (size_t k = 0; k < ZIPH.size(); ++k) {
    if (ZIPH[k].in_use) continue;
    TZipHandle& z = ZIPH[k];
    z.in_use = true;
    z.archive = archive;
    z.password = GETARG(lv);
    z.entries.clear();
    result = std::to_string(k + 1);
    return;
  }
  set_error(46);
}

// No network drives on this platform; the drive group installs the row that also records the
// reason for @DRIVE(ERROR).
void new_drive(Level& lv, std::string&) {
  if (GETARG(lv).empty()) {
    set_error(2);
    return;
  }
  OK = false;
}

// Until the document or file group installs its row, no slot of that kind can be had.
void new_unavailable(Level&, std::string&) { OK = false; }

std::array<FunctionHandler, static_cast<size_t>(NewKind::kCount)> g_new_kinds = {
    new_list, new_unavailable, new_unavailable, new_json, new_zip, new_drive};

struct NewKindRow {
  int pos;  // 1-based start in kNewKinds
  NewKind kind;
};
constexpr NewKindRow kNewKindRows[] = {
    {1, NewKind::kList}, {5, NewKind::kXmlDoc}, {11, NewKind::kFile},
    {15, NewKind::kJson}, {19, NewKind::kZip},  {22, NewKind::kDrive},
};

void fn_new(Level& lv, std::string& result) {
  const std::string word = GETARGUC(lv);
  const int pos = word.empty() ? 0 : keyword_pos(kNewKinds, word);
  for (const NewKindRow& r : kNewKindRows) {
    if (r.pos != pos) continue;
    if (FunctionHandler h = g_new_kinds[static_cast<size_t>(r.kind)]) h(lv, result);
    return;
  }
  set_error(14);
}

XmlSlotLookup g_xml_lookup = nullptr;

// Arguments a call holds beyond those its function reads (an @ITEM column when there is no item,
// a stray extra argument) are read and ignored, so that no part of the call is left in the line.
template <FunctionHandler F>
void reading_all(Level& lv, std::string& result) {
  F(lv, result);
  if (ERRNO != 0) return;
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

constexpr FunctionEntry kFunctions[] = {
    {62, reading_all<fn_count>}, {107, reading_all<fn_index>},    {110, reading_all<fn_item>},
    {111, reading_all<fn_items>}, {118, reading_all<fn_match>},   {128, reading_all<fn_new>},
    {129, reading_all<fn_next>},  {147, reading_all<fn_selected>}, {160, reading_all<fn_text>},
};

}  // namespace

void set_new_kind_handler(NewKind kind, FunctionHandler handler) {
  if (kind < NewKind::kCount) g_new_kinds[static_cast<size_t>(kind)] = handler;
}

FunctionHandler new_kind_handler(NewKind kind) {
  return kind < NewKind::kCount ? g_new_kinds[static_cast<size_t>(kind)] : nullptr;
}

void set_xml_slot_lookup(XmlSlotLookup lookup) { g_xml_lookup = lookup; }
XmlSlotLookup xml_slot_lookup() { return g_xml_lookup; }

const HandlerGroup& list_functions_group() {
  static const HandlerGroup g{"list functions", {}, kFunctions};
  return g;
}

}  // namespace zrn
