// Reader and writer of XML documents. The reader tokenizes and builds the tree in one pass over
// the text (no token lines are kept), with the same outcome as tokenizing first: texts are
// trimmed and their blanks folded, tags end at the first ">", a construct without its end loses
// only its "<". CDATA and comments are kept raw, so every value survives a save and a reload.
#include "support/xml/xml_doc.h"

#include <optional>
#include <vector>

#include "support/ascii.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/xml/xml_charset.h"
#include "support/zrn_error.h"

namespace zrn {

namespace {

// Tabs become blanks and every run of CR and LF one blank; with decode, entities are replaced
// (once: a produced character is not read again).
std::string normalize_text(std::string_view s, bool decode) {
  std::string out;
  out.reserve(s.size());
  bool after_break = false;
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\r' || c == '\n') {
      if (!after_break) out += ' ';
      after_break = true;
      ++i;
      continue;
    }
    after_break = false;
    if (c == '\t') {
      out += ' ';
      ++i;
    } else if (c == '&' && decode) {
      std::size_t n = xml_entity_at(s, i, out);
      if (n) {
        i += n;
      } else {
        out += c;
        ++i;
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

bool starts_with_ci(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (ascii_upper(text[at + i]) != word[i]) return false;
  }
  return true;
}

// find() that remembers where a needle was last missing, so a text full of unfinished
// constructs is still read in linear time.
class Finder {
 public:
  explicit Finder(std::string_view text) : m_text(text) {}
  std::size_t find(std::string_view needle, std::size_t from, std::size_t& missing_from) const {
    if (from >= missing_from) return std::string_view::npos;
    std::size_t at = m_text.find(needle, from);
    if (at == std::string_view::npos) missing_from = from;
    return at;
  }

 private:
  std::string_view m_text;
};

}  // namespace

TXMLDoc::TXMLDoc(std::string name, std::string value, TXMLNode* parent)
    : TXMLNode(std::move(name), std::move(value), parent) {}

TXMLDoc::~TXMLDoc() = default;

void TXMLDoc::PARSEXML(std::string_view text) {
  clear_raw();
  set_value_raw(std::string());
  set_name_raw("root");
  set_value_type(TXMLValueType::xvtString);

  TXMLNode* current = this;
  int depth = 0;
  Finder finder(text);
  std::size_t no_pi_end = std::string_view::npos, no_cdata_end = std::string_view::npos,
              no_gt = std::string_view::npos;
  std::size_t i = 0;
  try {
    for (;;) {
      std::size_t lt = text.find('<', i);
      std::string_view piece = trim_view(text.substr(i, (lt == std::string_view::npos ? text.size() : lt) - i));
      if (!piece.empty()) {
        std::string t = normalize_text(piece, true);
        if (current->value().empty()) {
          current->set_value_raw(std::move(t));
        } else {
          current->set_value_raw(current->value() + " " + t);
        }
        current->set_value_type(TXMLValueType::xvtString);
      }
      if (lt == std::string_view::npos) break;

      if (text.compare(lt, 2, "<?") == 0) {
        std::size_t end = finder.find("?>", lt + 2, no_pi_end);
        i = end == std::string_view::npos ? lt + 1 : end + 2;
        continue;
      }
      if (starts_with_ci(text, lt, "<![CDATA[")) {
        std::size_t end = finder.find("]]>", lt + 9, no_cdata_end);
        if (end == std::string_view::npos) {
          i = lt + 1;
          continue;
        }
        current->set_value_raw(std::string(text.substr(lt + 9, end - lt - 9)));
        current->set_value_type(TXMLValueType::xvtCDATA);
        i = end + 3;
        continue;
      }
      std::size_t gt = finder.find(">", lt + 1, no_gt);
      if (gt == std::string_view::npos) {
        i = lt + 1;
        continue;
      }
      if (text.compare(lt, 2, "<!") == 0) {
        auto node = std::make_unique<TXMLNode>(std::string(), std::string(text.substr(lt + 2, gt - lt - 2)), current);
        node->set_value_type(TXMLValueType::xvtComment);
        current->append_child(std::move(node));
        i = gt + 1;
        continue;
      }
      std::string_view tag = text.substr(lt + 1, gt - lt - 1);
      i = gt + 1;
      if (!tag.empty() && tag.front() == '/') {
        if (current != this) {
          current = current->parent();
          --depth;
        }
      } else if (!tag.empty() && tag.back() == '/') {
        make_element(current, normalize_text(tag.substr(0, tag.size() - 1), false));
      } else {
        if (depth >= kMaxDepth) {
          throw ZrnError("EXMLError", "XML elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        current = make_element(current, normalize_text(tag, false));
        ++depth;
      }
    }
  } catch (...) {
    clear_raw();
    throw;
  }
}

// Plain bytes are parsed in place (no copy of a large file); marked ones are decoded first.
void TXMLDoc::load_bytes(std::string bytes) {
  clear_raw();
  const bool marked = bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
                      bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  bool ansi = true;
  std::string text = xml_crlf_lines(marked ? xml_decode_file_bytes(bytes, ansi) : std::move(bytes));
  m_ansi = ansi;
  if (!text.empty()) PARSEXML(text);
  m_changed = false;
}

void TXMLDoc::LOADFROMSTREAM(std::string_view bytes) { load_bytes(std::string(bytes)); }

void TXMLDoc::LOADFROMFILE(const std::string& file_name) {
  clear_raw();
  load_bytes(read_whole_file_or_raise(OSPATH(file_name), file_name));
}

std::string TXMLDoc::GETTEXT() const {
  if (children().empty()) return std::string();
  std::string out = m_ansi ? "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n" : "<?xml version=\"1.0\" ?>\r\n";
  for (const auto& kid : children()) kid->write_document(out, 0);
  return out;
}

std::string TXMLDoc::save_bytes(bool unicode) {
  m_ansi = !unicode;
  std::string text = xml_crlf_lines(GETTEXT());
  return unicode ? xml_encode_utf16le(text) : text;
}

void TXMLDoc::SAVETOFILE(const std::string& file_name, bool unicode) {
  std::string bytes = save_bytes(unicode);
  write_file_atomically(OSPATH(file_name), bytes, file_name);
  m_changed = false;
}

}  // namespace zrn
