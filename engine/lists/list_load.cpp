// Loading lists from container resources, URLs and files, saving them, and the encoding guess
// for text whose encoding the runtime has to guess.
#include <algorithm>
#include <exception>

#include "engine/dialog_services.h"
#include "engine/lists/list_element.h"
#include "engine/lists/string_lists.h"
#include "engine/params/scanner.h"
#include "engine/run/run_state.h"
#include "engine/startup/ovl_res.h"
#include "support/file_stream.h"
#include "support/safe_file.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/streams.h"
#include "support/text_helpers.h"
#include "support/utf8.h"

namespace zrn {
namespace {

constexpr size_t kMaxResourceName = 1024;
constexpr size_t kMaxOffsetText = 999;

std::string latin1_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (unsigned char c : s) u8_append(out, c);
  return out;
}

std::string utf16_bytes_to_utf8(std::string_view bytes, bool big_endian) {
  std::u16string units(bytes.size() / 2, u'\0');  // a final odd byte is dropped
  for (size_t k = 0; k < units.size(); ++k) {
    const unsigned a = static_cast<unsigned char>(bytes[2 * k]);
    const unsigned b = static_cast<unsigned char>(bytes[2 * k + 1]);
    units[k] = static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  }
  return utf16_to_utf8(units);
}

// The text of a "{%encoding NAME}" first line converted from NAME; false for a name we do not
// convert (the guess then goes on as without the line).
bool convert_declared(std::string_view text, std::string& out) {
  constexpr std::string_view kMagic = "{%encoding ";
  if (text.substr(0, kMagic.size()) != kMagic) return false;
  const size_t end = text.find('}', kMagic.size());
  if (end == std::string_view::npos) return false;
  const std::string name = upper_ascii(trim_text(text.substr(kMagic.size(), end - kMagic.size())));
  if (name == "UTF8" || name == "UTF-8") {
    out = utf8_sanitize(text);
  } else if (name == "CP1252" || name == "ANSI" || name == "WINDOWS-1252") {
    out = CP1252TOU8(text);
  } else if (name == "ISO88591" || name == "ISO-8859-1" || name == "LATIN1") {
    out = latin1_to_utf8(text);
  } else {
    return false;
  }
  return true;
}

// The bytes a list source names: a container resource, a download or a file. nullopt when the
// load must stop here (error 37 set, or a failed download that leaves the list as it was).
std::optional<std::string> source_bytes(const std::string& source) {
  if (!source.empty() && source[0] == '#') {
    std::string name = EXTRACTNAME(SCRIPTPATH(source.substr(1, kMaxResourceName)));
    name = name.substr(0, name.find('.'));
    std::optional<std::string> data = OVLRESOPEN("TEXT", name);
    if (!data) set_error(37);
    return data;
  }
  if (ISURL(source)) {
    std::string body;
    if (!LOADURLCROSSOS(source, body)) {
      // Whatever arrived of a failed download is no list; keep the one we have.
      OK = false;
      return std::nullopt;
    }
    return body;
  }
  std::string name = source;
  int32_t offset = 0;
  const size_t bar = source.find('|');
  if (bar != std::string::npos) {
    name = source.substr(0, bar);
    offset = TEXTTOINTDEF(std::string_view(source).substr(bar + 1, kMaxOffsetText), 0);
  }
  const std::string path = SCRIPTPATH(name);
  std::string bytes = read_whole_file_or_raise(OSPATH(path), path);
  if (offset > 0) bytes.erase(0, std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(offset)));
  return bytes;
}

}  // namespace

std::string GUESSTOUTF8(std::string_view text) {
  if (text.empty()) return {};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return std::string(text.substr(3));
  if (text.substr(0, 2) == "\xFF\xFE") return utf16_bytes_to_utf8(text.substr(2), false);
  if (text.substr(0, 2) == "\xFE\xFF") return utf16_bytes_to_utf8(text.substr(2), true);
  std::string declared;
  if (convert_declared(text, declared)) return declared;
  if (U8ISVALID(text)) return std::string(text);
  return latin1_to_utf8(text);
}

void LISTLOAD(const ListHandle& h, const std::string& source) {
  if (ERRNO != 0) return;
  try {
    std::optional<std::string> bytes = source_bytes(source);
    if (!bytes) return;
    const std::string text = GUESSTOUTF8(*bytes);
    if (h.internal) {
      TZRNStringList* l = list_of(h);
      if (!l) throw EListError("List " + std::to_string(h.number) + " does not exist");
      TMemoryStream stream(text);
      l->LOADFROMSTREAM(stream);
    } else {
      ListElement* e = element_of(h);
      if (!e) throw EListError("List element not found");
      if (e->kind() == ListKind::kList || e->kind() == ListKind::kCombo) {
        e->set_items_text(text);
      } else {
        for_each_line(text, [&](std::string_view line) { LISTADD(h, std::string(line), true); });
      }
    }
    LISTSETINDEX(h, 0);
  } catch (const std::exception&) {
    OK = false;
  }
}

void LISTSAVE(const ListHandle& h, const std::string& file_name, bool wide) {
  if (ERRNO != 0) return;
  try {
    if (h.internal) {
      TZRNStringList* l = list_of(h);
      if (!l) throw EListError("List " + std::to_string(h.number) + " does not exist");
      l->set_charset(wide ? TTextStreamCharSet::csUnicode : TTextStreamCharSet::csAnsi);
      l->SAVETOFILE(file_name);  // the file stream translates the name
    } else {
      ListElement* e = element_of(h);
      if (!e) throw EListError("List element not found");
      if (e->kind() == ListKind::kTable) {
        StringList lines;
        lines.set_text(LISTGETTEXT(h));
        lines.SAVETOFILE(file_name);
      } else {
        e->save_items(OSPATH(file_name));
      }
    }
    LISTSETINDEX(h, 0);
  } catch (const std::exception&) {
    OK = false;
  }
}

}  // namespace zrn
