// Bodies of the fuzz targets (see fuzz_bodies.h). Inputs that need a file are written to one
// file per process in the temporary folder, replaced on every call.
#include "tests/fuzz/fuzz_bodies.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "commands/registry.h"
#include "crypto/encoding.h"
#include "crypto/plugin_verify.h"
#include "engine/api.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"
#include "engine/startup/container.h"
#include "engine/startup/ovl_res.h"
#include "support/settings/ini_file.h"
#include "support/streams.h"
#include "support/xml/xml_doc.h"
#include "support/xml/xml_filter.h"
#include "support/zrn_error.h"
#include "support/zrn_string_list.h"

namespace zrn {
// Groups of commands/ (their tables are declared only where the registry lists them).
const HandlerGroup& arith_group();
const HandlerGroup& strings_group();
const HandlerGroup& language_group();
const HandlerGroup& dates_group();
const HandlerGroup& json_group();
const HandlerGroup& xmldoc_group();
const HandlerGroup& zip_group();
const HandlerGroup& list_functions_group();
}  // namespace zrn

namespace zrn::fuzz {

namespace {

std::string scratch_file(std::string_view tag) {
  return (std::filesystem::temp_directory_path() /
          ("zrnfuzz-" + std::string(tag) + "-" + std::to_string(::getpid())))
      .string();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) <= 32 || std::string_view("<>/\"=&!?").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool nul_at_an_end(std::string_view text) { return !text.empty() && (text.front() == '\0' || text.back() == '\0'); }

// The text form can carry the whole tree: every element and attribute name is free of markup
// characters and no element text starts or ends with a NUL (no character reference holds one).
bool representable(const TXMLNode& root) {
  std::vector<const TXMLNode*> stack{&root};
  while (!stack.empty()) {
    const TXMLNode* node = stack.back();
    stack.pop_back();
    if (nul_at_an_end(node->value())) return false;
    for (const auto& kid : node->children()) {
      if (kid->value_type() != TXMLValueType::xvtComment && !plain_name(kid->name())) return false;
      for (const auto& a : kid->attributes()) {
        if (!plain_name(a->name)) return false;
      }
      stack.push_back(kid.get());
    }
  }
  return true;
}

int sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

std::string check_xml(std::string_view bytes) {
  std::size_t nl = bytes.find('\n');
  std::string_view path = nl == std::string_view::npos ? std::string_view() : bytes.substr(0, nl);
  std::string_view body = nl == std::string_view::npos ? bytes : bytes.substr(nl + 1);

  TXMLDoc doc;
  try {
    doc.LOADFROMSTREAM(body);
  } catch (const ZrnError&) {
    if (!doc.children().empty()) return "a refused document left a tree behind";
    return {};
  }
  std::vector<TXMLNode*> found;
  doc.SELECTNODES(path, found);
  TXMLNode* single = doc.SELECTSINGLENODE(path);
  for (TXMLNode* node : found) {
    if (!node->parent()) return "SELECTNODES returned a node without a parent";
  }
  if (single && !single->parent()) return "SELECTSINGLENODE returned a node without a parent";

  // Saved text must read back to the same tree, so a second save gives the same bytes. Names
  // are written as they stand, so a name that holds markup (only malformed input makes one)
  // may be read back differently once; after that the text must be stable.
  std::string first = doc.save_bytes(false);
  TXMLDoc again;
  try {
    again.LOADFROMSTREAM(first);
  } catch (const ZrnError& e) {
    return std::string("saved text no longer loads: ") + e.what();
  }
  std::string second = again.save_bytes(false);
  if (first != second && representable(doc)) return "saved text does not read back unchanged";
  TXMLDoc third;
  third.LOADFROMSTREAM(second);
  if (third.save_bytes(false) != second) return "saved text is not stable after one reload";

  // The UTF-16 form must load too (it may replace undecodable bytes).
  TXMLDoc wide;
  wide.LOADFROMSTREAM(doc.save_bytes(true));
  if (wide.children().size() != doc.children().size() && representable(doc)) {
    return "UTF-16 save lost top-level nodes";
  }
  return {};
}

std::string check_ini(std::string_view bytes) {
  // The last line (after the final LF) names section, key and value for a write, split at "|".
  std::size_t nl = bytes.rfind('\n');
  std::string_view file = nl == std::string_view::npos ? bytes : bytes.substr(0, nl + 1);
  std::string_view spec = nl == std::string_view::npos ? std::string_view() : bytes.substr(nl + 1);

  const std::string path = scratch_file("ini");
  write_file(path, file);
  IniFile ini(path);
  for (const std::string& section : ini.section_names()) {
    for (const std::string& entry : ini.section_values(section)) {
      std::size_t eq = entry.find('=');
      if (eq == std::string::npos) continue;
      std::string key = entry.substr(0, eq);
      std::string value;
      if (!ini.read_string(section, key, value)) return "listed key does not read: [" + section + "] " + key;
    }
  }

  std::size_t bar1 = spec.find('|');
  std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : spec.find('|', bar1 + 1);
  if (bar2 != std::string_view::npos) {
    std::string_view section = spec.substr(0, bar1);
    std::string_view key = spec.substr(bar1 + 1, bar2 - bar1 - 1);
    std::string_view value = spec.substr(bar2 + 1);
    bool written = false;
    try {
      written = ini.write_string(section, key, value);
    } catch (const ZrnError&) {
      return {};  // the file could not be replaced
    }
    if (written) {
      std::string got;
      if (!ini.read_string(section, key, got)) return "written entry does not read back";
      if (got != trim_blanks(value)) return "written entry reads back changed";
      IniFile reread(path);
      std::string from_file;
      if (!reread.read_string(section, key, from_file) || from_file != got) {
        return "written entry does not read back from the file";
      }
    }
  }
  std::filesystem::remove(path);
  return {};
}

std::string check_string_list(std::string_view bytes) {
  TZRNStringList list;
  TMemoryStream in{std::string(bytes)};
  list.LOADFROMSTREAM(in);
  const TTextStreamCharSet charset = list.charset();

  TMemoryStream out;
  list.SAVETOSTREAM(out);
  TZRNStringList again;
  out.set_position(0);
  again.LOADFROMSTREAM(out);
  const TTextStreamCharSet expect =
      charset == TTextStreamCharSet::csAnsi ? TTextStreamCharSet::csAnsi : TTextStreamCharSet::csUnicode;
  if (again.charset() != expect) return "saved list reloads with another charset";
  // A leading empty item of an unmarked list cannot survive when it is the only one; else the
  // items must come back as they were.
  if (again.count() != list.count()) return "saved list reloads with another item count";
  for (int32_t i = 0; i < list.count(); ++i) {
    if (charset == TTextStreamCharSet::csAnsi && again.get(i) != list.get(i)) return "saved item reloads changed";
  }

  // The comparison must be an order on these items: reflexive and antisymmetric.
  const int32_t n = std::min<int32_t>(list.count(), 24);
  for (int32_t i = 0; i < n; ++i) {
    if (list.DOCOMPARETEXT(list.get(i), list.get(i)) != 0) return "an item does not equal itself";
    for (int32_t j = i + 1; j < n; ++j) {
      if (sign(list.DOCOMPARETEXT(list.get(i), list.get(j))) != -sign(list.DOCOMPARETEXT(list.get(j), list.get(i)))) {
        return "comparison is not antisymmetric";
      }
    }
  }
  list.SORT();
  list.REVERSEITEMS();
  list.set_sorted(false);
  list.set_sorted(true);
  if (list.count() != again.count()) return "sorting changed the item count";
  return {};
}

std::string check_resources(std::string_view bytes) {
  // Even first byte: the rest is an entry region wrapped in valid trailers, so the scan is
  // reached; odd: the rest is the whole file.
  std::string file;
  if (!bytes.empty() && (static_cast<unsigned char>(bytes[0]) & 1) == 0) {
    auto le64 = [](int64_t v) {
      std::string s;
      for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
      return s;
    };
    std::string_view region = bytes.substr(1);
    file = "stub" + std::string(region) + le64(static_cast<int64_t>(region.size())) + kResourceMagic +
           "script" + le64(6) + kScriptMagic;
  } else if (!bytes.empty()) {
    file = std::string(bytes.substr(1));
  }
  const std::string path = scratch_file("res");
  write_file(path, file);
  const auto size = static_cast<int64_t>(file.size());
  std::vector<TOvlEntry> index = scan_resource_section(path);
  std::string problem;
  for (const TOvlEntry& e : index) {
    if (e.offset < 0 || e.offset + static_cast<int64_t>(e.size) > size) {
      problem = "entry lies outside the file";
      break;
    }
    std::optional<std::string> data = read_resource_entry(path, e);
    if (!data || data->size() != e.size) {
      problem = "entry cannot be read whole";
      break;
    }
    if (find_resource_entry(index, e.type, e.name) == nullptr) {
      problem = "entry is not found by its own type and name";
      break;
    }
  }
  std::filesystem::remove(path);
  return problem;
}

std::string check_crypto_texts(std::string_view bytes) {
  if (ZRNHEXDEC(ZRNHEXENC(bytes)) != bytes) return "hex text does not decode to its bytes";
  const std::string b64 = base64_encode(bytes);
  if (base64_decode(b64) != bytes) return "Base64 text does not decode to its bytes";
  if (!bytes.empty() && !ZRNB64VALID(b64)) return "Base64 text is not valid Base64";
  std::string url;
  if (!ZRNB64URLDEC(ZRNB64URLENC(bytes), url) || url != bytes) return "Base64url text does not decode to its bytes";
  // Outside texts: decoders must answer without fault.
  (void)ZRNHEXDEC(bytes);
  (void)base64_decode(bytes);
  (void)ZRNB64VALID(bytes);
  (void)ZRNB64URLDEC(bytes, url);
  TPluginInfo info;
  PARSEPLUGININFO(bytes, info);
  const std::string image = NORMALIZEMACHO(bytes);
  if (image.size() > bytes.size()) return "normalised image grew";
  return {};
}

namespace {

// A command that reads every parameter of its line with the scanners, as handlers do.
void read_all_params(Level& lv) {
  int guard = 0;
  while (!lv.at_end() && ERRNO == 0 && ++guard < 4096) {
    std::string p = (guard % 3 == 0) ? GETPARAMUC(lv) : GETPARAM(lv);
    (void)p;
  }
}

const HandlerGroup& flow_group_without_side_effects() {
  // Flow commands minus those that open windows, write trace files or beep.
  static std::vector<CommandEntry> flow = [] {
    std::vector<CommandEntry> kept;
    for (const CommandEntry& e : engine_flow_group().commands) {
      if (e.opcode == '0' || e.opcode == '6' || e.opcode == '_' || e.opcode == '`') continue;
      kept.push_back(e);
    }
    return kept;
  }();
  static const HandlerGroup g{"fuzz-flow", flow, {}};
  return g;
}

constexpr CommandEntry kParamCommands[] = {{'N', read_all_params}};

// Readable words compiled as the packer does (a first word naming a command to "_" + opcode,
// "@NAME(" outside quotes to "@_" + code), so seeds and dictionaries can be plain text; an
// already compiled line passes unchanged.
std::string compile_readable(const std::string& line) {
  std::string out;
  std::size_t i = 0;
  std::size_t word_end = std::min(line.find(' '), line.size());
  if (!line.empty() && line[0] != '%' && line[0] != ':') {
    const int op = command_opcode(std::string_view(line).substr(0, word_end));
    if (op >= 0) {
      out += '_';
      out += static_cast<char>(op);
      i = word_end;
    }
  }
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (c == '@' && !quoted) {
      const std::size_t paren = line.find('(', i);
      if (paren != std::string::npos) {
        const int code = function_code(std::string_view(line).substr(i + 1, paren - i - 1));
        if (code >= 0) {
          out += "@_";
          out += static_cast<char>(code);
          i = paren - 1;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

void install_line_handlers() {
  clear_handlers();
  install_group(flow_group_without_side_effects());
  install_group(engine_inline_functions_group());
  install_group(engine_parse_group());
  install_group(engine_console_group());
  install_group(arith_group());
  install_group(strings_group());
  install_group(language_group());
  install_group(HandlerGroup{"fuzz-params", kParamCommands, {}});
  // Only the @functions of these groups: their commands write files.
  for (const HandlerGroup* g : {&dates_group(), &json_group(), &xmldoc_group(), &zip_group(), &list_functions_group()}) {
    install_group(HandlerGroup{g->name, {}, g->functions, g->hooks});
  }
}

}  // namespace

std::string check_line(std::string_view bytes) {
  // One line; NUL, CR and LF never occur inside a compiled line.
  std::string line;
  for (char c : bytes) {
    if (c == '\0' || c == '\r' || c == '\n') break;
    line += c;
  }
  install_line_handlers();
  SCRIPT = TScript{compile_readable(line)};
  // Console output of the fuzzed line is noise: it goes to /dev/null for the run only.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink >= 0) ::dup2(sink, STDOUT_FILENO);
  STARTRUN({});
  ENDRUN();
  std::fflush(stdout);
  if (saved >= 0) {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
  if (sink >= 0) ::close(sink);
  return {};
}

}  // namespace zrn::fuzz
