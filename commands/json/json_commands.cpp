// The JSON command and @JSON: parameter reading and OK/ERRNO; the work is in json_doc.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "commands/json/json_doc.h"
#include "engine/api.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/safe_file.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// Turns a document result into script state. {false, 0} lowers OK alone, {false, 14} lowers OK and
// also raises error 14. OK is never raised here, so cmd_json has to set it to true before the work
// starts.
void apply(const JsonResult& r) {
  if (!r.ok) OK = false;
  if (r.error != 0) set_error(r.error);
}

// A read failure of an existing file is raised, so the interpreter reports it (error 33).
std::string read_text_file(const std::string& script_path) {
  return read_whole_file_or_raise(OSPATH(script_path), script_path);
}

// n must already lie within 1 to kJsonSlots, since the index is not checked here. The slot is
// assigned only after a successful parse, so malformed text leaves the previous document in place.
void store_parsed(int64_t n, const std::string& text) {
  std::unique_ptr<JsonValue> v = json_parse(text);
  if (!v) {
    OK = false;
    return;
  }
  JSON[static_cast<size_t>(n - 1)] = std::move(v);
}

void json_loadfile(Level& lv, int64_t n) {
  const std::string source = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  std::string text;
  if (ISURL(source)) {
    // An empty download counts as a failure. An empty file ends the same way, because json_parse
    // refuses empty text.
    if (!LOADURLCROSSOS(source, text) || text.empty()) {
      OK = false;
      return;
    }
  } else if (ZRNFS::FILEEXISTS(source)) {
    text = read_text_file(source);
  } else {
    OK = false;
    return;
  }
  store_parsed(n, text);
}

void cmd_json(Level& lv) {
  OK = true;
  const std::string kw = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  const int64_t n = VALSTR(GETPARAM(lv));
  // INVALIDVALUE belongs to the VALSTR call just made, so it is tested before another parameter is
  // read. This check also protects the direct slot indexing in CLOSE and store_parsed.
  if (INVALIDVALUE || n < 1 || n > kJsonSlots) return set_error(14);
  if (kw == "CLOSE") {
    JSON[static_cast<size_t>(n - 1)].reset();
    return;
  }
  if (kw == "PARSE") {
    const std::string text = GETREQPARAM(lv);
    if (ERRNO == 0) store_parsed(n, text);
    return;
  }
  // CLOSE, PARSE and LOADFILE are handled before the lookup because they also work on an empty
  // slot; the keywords below need a document and raise 43 without one.
  if (kw == "LOADFILE") return json_loadfile(lv, n);
  JsonValue* doc = json_slot(n);
  if (!doc) return set_error(43);
  if (kw == "SAVEFILE") {
    const std::string file = GETREQPARAM(lv);
    if (ERRNO != 0) return;
    const bool pretty = upper_ascii(GETPARAM(lv)) == "PRETTY";
    if (!json_save_file(*doc, OSPATH(file), pretty)) OK = false;
    return;
  }
  // CLEAR leaves an empty object in the slot, so later SET calls still work; after CLOSE they
  // would raise 43.
  if (kw == "CLEAR") {
    *doc = JsonValue::object();
    return;
  }
  const std::string path = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  if (kw == "DELETE") return apply(JSONDELETEPATH(n, path));
  // SET stores the value as a JSON string, SETRAW parses it first: 12 becomes "12" with SET and
  // the number 12 with SETRAW.
  if (kw == "SET" || kw == "SETRAW") return apply(JSONSETPATH(n, path, GETPARAM(lv), kw == "SETRAW"));
  if (kw == "ADD") return apply(JSONADDITEM(n, path, GETPARAM(lv)));
  set_error(14);
}

// Consumes the arguments a keyword left unread, so that lv.pos ends up behind them.
void skip_args(Level& lv) {
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

const char* type_name(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::value_t::object: return "object";
    case JsonValue::value_t::array: return "array";
    case JsonValue::value_t::string: return "string";
    case JsonValue::value_t::boolean: return "bool";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: return "number";
    default: return "null";
  }
}

void fn_json(Level& lv, std::string& result) {
  const std::string kw = GETARGUC(lv);
  const int64_t n = VALSTR(GETARG(lv));
  // Saved at once, because INVALIDVALUE is shared and the path argument is read before the flag is
  // used.
  const bool bad_number = INVALIDVALUE;
  const std::string path = GETARG(lv);
  JsonValue* doc = bad_number ? nullptr : json_slot(n);
  if (!doc) {
    OK = false;
    skip_args(lv);
    return;
  }
  // An empty path yields the document itself. A path that leads nowhere yields nullptr, and each
  // keyword below decides whether that lowers OK.
  JsonValue* v = JSONFINDPATH(n, path);
  if (kw == "VALUE") {
    if (v) result = JSONVALUETEXT(v);
    else OK = false;
  } else if (kw == "VALUES") {
    // Every name has its place, so a missing first member still leaves its separator
    // (APPENDITEM would drop it).
    bool first = true;
    // The first empty name ends the list. Names are read even when v is missing, so they are still
    // consumed. For {"a":1,"c":3} and the names a, b, c the result is 1, an empty place and 3,
    // with two separators.
    for (std::string name = GETARG(lv); !name.empty(); name = GETARG(lv), first = false) {
      if (!v) continue;
      JsonValue* member = nullptr;
      if (v->is_object()) {
        auto it = v->find(name);
        if (it != v->end()) member = &*it;
      }
      if (!first) result += FIELDSEP;
      result += JSONVALUETEXT(member);
    }
    if (!v) {
      result.clear();
      OK = false;
    }
  } else if (kw == "COUNT") {
    // A scalar or a missing path counts as 0 and leaves OK alone.
    result = STRVAL(v && (v->is_array() || v->is_object()) ? static_cast<int64_t>(v->size()) : 0);
  } else if (kw == "KEYS") {
    if (v && v->is_object()) {
      for (auto it = v->begin(); it != v->end(); ++it) {
        if (it != v->begin()) result += FIELDSEP;
        result += it.key();
      }
    } else {
      OK = false;
    }
  } else if (kw == "TYPE") {
    // A missing path leaves result untouched, which tells it apart from a JSON null, reported as
    // "null".
    if (v) result = type_name(*v);
  } else if (kw == "EXISTS") {
    result = v ? "1" : "0";
  } else if (kw == "STRING") {
    const bool pretty = GETARGUC(lv) == "PRETTY";
    // When the path finds nothing, the whole document is formatted instead.
    result = json_format(v ? *v : *doc, pretty);
  } else {
    set_error(14);
  }
  skip_args(lv);
}

void json_slots_reset() { json_reset_slots(); }

constexpr CommandEntry kCommands[] = {{'k', cmd_json}};
constexpr FunctionEntry kFunctions[] = {{180, fn_json}};
// Slots are emptied at both run steps, so no document is carried from one run into the next.
constexpr RunHookEntry kHooks[] = {{RunStep::kStartSlots, json_slots_reset},
                                   {RunStep::kEndDocuments, json_slots_reset}};

}  // namespace

const HandlerGroup& json_group() {
  static const HandlerGroup g{"json", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
