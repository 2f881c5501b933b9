// Nodes, attributes and the serializer of the XML tree. Freeing and writing walk the tree with
// explicit stacks, so a tree of any depth neither overflows the call stack nor needs a limit.
#include "support/xml/xml_node.h"

#include <algorithm>
#include <utility>

#include "support/ascii.h"
#include "support/utf8.h"

namespace zrn {

// Turns XML text into a tree and back: entities are decoded on the way in and characters escaped
// on the way out. A start tag's text becomes a node with decoded attributes, and the serializer
// writes nodes out again. Each node is owned by its parent's child list and keeps its position
// there plus a pointer to the top node, which is told of changes. Public edits report a change,
// while the raw helpers leave that to their caller.
std::size_t xml_entity_at(std::string_view text, std::size_t amp, std::string& out) {
  if (amp + 1 < text.size() && text[amp + 1] == '#') {
    std::size_t i = amp + 2;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::uint32_t cp = 0;
    std::size_t digits = 0;
    // The digit cap keeps cp from overflowing: eight hexadecimal digits still fit in 32 bits. A
    // run that reaches eight is refused below, leading zeros included, so seven digits are the
    // most accepted.
    while (i < text.size() && digits < 8) {
      char c = text[i];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      ++digits;
      ++i;
    }
    if (digits == 0 || digits == 8 || i >= text.size() || text[i] != ';') return 0;
    // NUL, surrogates and codes past the end of Unicode are refused, so the reference stays in the
    // text as written.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    u8_append(out, cp);
    return i + 1 - amp;
  }
  // The longest names have four letters, so the semicolon is at most five places after the "&": in
  // "&quot;" it is at amp + 5. A lone "&" in long text therefore costs only a short look ahead.
  std::size_t limit = std::min(text.size(), amp + 6);
  for (std::size_t j = amp + 1; j < limit; ++j) {
    if (text[j] != ';') continue;
    std::string name;
    for (std::size_t k = amp + 1; k < j; ++k) {
      char c = text[k];
      name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [n, ch] : kNamed) {
      if (name == n) {
        out += ch;
        return j + 1 - amp;
      }
    }
    // The first semicolon settles it; an unknown name before it is not retried with a later one.
    return 0;
  }
  return 0;
}

std::string xml_decode_entities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      // Decoding is a single pass, since i skips the whole entity and the output is not read
      // again: "&amp;lt;" gives "&lt;", not "<". On 0 the "&" is copied like any other character.
      std::size_t n = xml_entity_at(text, i, out);
      if (n) {
        i += n;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string xml_escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t': out += "&#9;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      default:
        // The reader trims every code of 32 or less at both ends of a text, so those go out as
        // references there (all but NUL, which no reference can carry).
        if (c != '\0' && static_cast<unsigned char>(c) <= 32 && (i == 0 || i + 1 == text.size())) {
          out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string xml_escape_attribute(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t': out += "&#9;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      default: out += c;
    }
  }
  return out;
}

bool xml_same_name(std::string_view a, std::string_view b) { return ascii_iequal(a, b); }

std::string MAKEVALIDTAGNAME(std::string_view text) {
  std::string out(trim_view(text));
  for (char& c : out) {
    if (c == ' ' || c == '&' || c == '<' || c == '>') c = '_';
  }
  return out;
}

TXMLAttribute::TXMLAttribute(std::string name_, std::string value_, TXMLNode* owner_)
    : name(std::move(name_)), value(std::move(value_)), owner(owner_) {}

std::string TXMLAttribute::DOCUMENT() const {
  return " " + name + "=\"" + xml_escape_attribute(value) + "\"";
}

// The top is taken over from the parent, so a parent must already know its own; a node without one
// is its own top.
TXMLNode::TXMLNode(std::string name, std::string value, TXMLNode* parent)
    : m_name(std::move(name)), m_value(std::move(value)), m_parent(parent), m_top(parent ? parent->m_top : this) {}

// Frees a list of subtrees without recursion: each node is emptied of its children before it dies.
void TXMLNode::free_list(NodeList& list) {
  // The list is emptied before any node dies, so it never shows half-freed entries.
  NodeList stack = std::move(list);
  list.clear();
  while (!stack.empty()) {
    // The node dies at the end of each pass with no children left, so the free_list call in its
    // destructor returns at once instead of recursing.
    std::unique_ptr<TXMLNode> node = std::move(stack.back());
    stack.pop_back();
    for (auto& kid : node->m_children) stack.push_back(std::move(kid));
    node->m_children.clear();
  }
}

TXMLNode::~TXMLNode() { free_list(m_children); }

// Goes straight to the top node, whose note_changed override decides what a change means; in a
// plain TXMLNode it does nothing.
void TXMLNode::SETCHANGED() { m_top->note_changed(); }

void TXMLNode::SETVALUE(const std::string& text) {
  // Setting the same text is not a change, so the tree stays unmarked.
  if (text == m_value) return;
  m_value = text;
  SETCHANGED();
}

void TXMLNode::SETNAME(const std::string& text) {
  if (text == m_name) return;
  m_name = text;
  SETCHANGED();
}

// Takes ownership and returns a pointer that survives growth of the list, because the vector holds
// unique_ptrs. Only the node's own m_top is set, not that of descendants it might already have, so
// the callers here attach nodes that are still childless.
TXMLNode* TXMLNode::append_child(std::unique_ptr<TXMLNode> node) {
  node->m_parent = this;
  node->m_top = m_top;
  node->m_index = m_children.size();
  m_children.push_back(std::move(node));
  return m_children.back().get();
}

void TXMLNode::append_attribute_raw(std::string name, std::string value) {
  m_attributes.push_back(std::make_unique<TXMLAttribute>(std::move(name), std::move(value), this));
}

void TXMLNode::clear_raw() {
  free_list(m_children);
  m_attributes.clear();
}

TXMLNode* TXMLNode::ADDNODE(const std::string& name, const std::string& value) {
  TXMLNode* node = append_child(std::make_unique<TXMLNode>(name, value, this));
  SETCHANGED();
  return node;
}

// A start tag's contents: the name up to the first blank, then name="value" pairs. Entities
// are decoded per piece after the split, so an escaped quote or ">" cannot cut a value.
TXMLNode* TXMLNode::make_element(TXMLNode* parent, std::string_view tag) {
  // For item id="5", k is 4, the equals sign is at 7 and the quotes are at 8 and 10. The piece "
  // id" is trimmed to id, the value is 5, and k moves to 11, the end. Without a blank, k is npos
  // and substr takes the whole tag as the name.
  std::size_t k = tag.find(' ');
  auto node = std::make_unique<TXMLNode>(xml_decode_entities(tag.substr(0, k)), std::string(), parent);
  if (k != std::string_view::npos) {
    while (k < tag.size()) {
      std::size_t eq = tag.find('=', k);
      // An incomplete pair ends the scan: attributes read so far are kept and the rest of the tag
      // is dropped.
      if (eq == std::string_view::npos) break;
      std::size_t q1 = tag.find('"', eq + 1);
      if (q1 == std::string_view::npos) break;
      std::size_t q2 = tag.find('"', q1 + 1);
      if (q2 == std::string_view::npos) break;
      node->append_attribute_raw(xml_decode_entities(trim_view(tag.substr(k, eq - k))),
                                 xml_decode_entities(tag.substr(q1 + 1, q2 - q1 - 1)));
      k = q2 + 1;
    }
  }
  return parent->append_child(std::move(node));
}

TXMLNode* TXMLNode::ADDNODEEX(std::string_view tag_text, const std::string& value) {
  TXMLNode* node = make_element(this, tag_text);
  // Assigned directly so that the whole addition is reported once. Unlike the tag text, the value
  // is stored without entity decoding.
  node->m_value = value;
  SETCHANGED();
  return node;
}

// Names are not checked for duplicates; a second attribute of the same name is added, and
// GETNAMEDATTRIBUTE keeps finding the first.
TXMLAttribute* TXMLNode::ADDATTRIBUTE(const std::string& name, const std::string& value) {
  append_attribute_raw(name, value);
  SETCHANGED();
  return m_attributes.back().get();
}

TXMLNode* TXMLNode::ADDCOMMENT(const std::string& text) {
  // The dashes are part of the stored value, and open_node adds only "<!" and ">" around it: the
  // text "a" is written as <!-- a -->.
  TXMLNode* node = append_child(std::make_unique<TXMLNode>(std::string(), "-- " + text + " --", this));
  node->m_value_type = TXMLValueType::xvtComment;
  SETCHANGED();
  return node;
}

// Looks at direct children only and returns the first match in list order, or null.
TXMLNode* TXMLNode::GETNAMEDNODE(std::string_view name) const {
  for (const auto& c : m_children) {
    if (xml_same_name(c->m_name, name)) return c.get();
  }
  return nullptr;
}

TXMLAttribute* TXMLNode::GETNAMEDATTRIBUTE(std::string_view name) const {
  for (const auto& a : m_attributes) {
    if (xml_same_name(a->name, name)) return a.get();
  }
  return nullptr;
}

// Uses m_index instead of searching the parent's list, which is why every removal must renumber.
// Null for the last child and for a node without a parent.
TXMLNode* TXMLNode::NEXTSIBLING() const {
  if (!m_parent || m_index + 1 >= m_parent->m_children.size()) return nullptr;
  return m_parent->m_children[m_index + 1].get();
}

TXMLNode* TXMLNode::PREVIOUSSIBLING() const {
  if (!m_parent || m_index == 0) return nullptr;
  return m_parent->m_children[m_index - 1].get();
}

TXMLNode* TXMLNode::REMOVECHILDNODE(TXMLNode* child) {
  // The child must still be alive, since its fields are read here. Comparing the slot as well as
  // the parent refuses a node that was constructed with this parent but never entered in its list.
  if (!child || child->m_parent != this || child->m_index >= m_children.size() ||
      m_children[child->m_index].get() != child) {
    return nullptr;
  }
  std::size_t at = child->m_index;
  NodeList doomed;
  doomed.push_back(std::move(m_children[at]));
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(at));
  // Later siblings move down one place: after removing index 1 of four, the former 2 and 3 become
  // 1 and 2. Skipping this would break sibling lookup and later removals.
  for (std::size_t i = at; i < m_children.size(); ++i) m_children[i]->m_index = i;
  // Frees the child with its whole subtree, so pointers to any of those nodes are invalid from
  // here on.
  free_list(doomed);
  SETCHANGED();
  return this;
}

void TXMLNode::CLEARNODES() {
  free_list(m_children);
  SETCHANGED();
}

void TXMLNode::CLEARATTRIBUTES() {
  m_attributes.clear();
  SETCHANGED();
}

namespace {

// Two blanks per level. The level must not be negative, as the cast would turn it into an enormous
// count.
void append_indent(std::string& out, int level) { out.append(static_cast<std::size_t>(2 * level), ' '); }

void append_value(std::string& out, const TXMLNode& node) {
  const std::string& v = node.value();
  if (v.empty()) return;
  // CDATA is kept raw; a value that holds the section's end marker goes out as text instead.
  if (node.value_type() == TXMLValueType::xvtCDATA && v.find("]]>") == std::string::npos) {
    out += "<![CDATA[";
    out += v;
    out += "]]>";
  } else {
    out += xml_escape_text(v);
  }
}

// Writes the start of a node; returns true when its children and end tag are still to come.
bool open_node(std::string& out, const TXMLNode& node, int level) {
  append_indent(out, level);
  if (node.value_type() == TXMLValueType::xvtComment) {
    out += "<!";
    out += node.value();
    out += ">\r\n";
    return false;
  }
  out += '<';
  out += node.name();
  for (const auto& a : node.attributes()) out += a->DOCUMENT();
  if (node.children().empty() && node.value().empty()) {
    out += " />\r\n";
    return false;
  }
  out += '>';
  append_value(out, node);
  // A leaf's end tag follows its value directly, so no line break or indent is added to the text.
  if (node.children().empty()) {
    out += "</";
    out += node.name();
    out += ">\r\n";
    return false;
  }
  out += "\r\n";
  return true;
}

}  // namespace

// Each frame is an element whose start tag is out and whose end tag is still owed; next is the
// child to write when the frame is on top again. An element a with one empty child b gives <a>, an
// indented <b />, then </a>, each on its own line.
void TXMLNode::write_document(std::string& out, int level) const {
  struct Frame {
    const TXMLNode* node;
    int level;
    std::size_t next;
  };
  if (!open_node(out, *this, level)) return;
  std::vector<Frame> stack{{this, level, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.node->m_children.size()) {
      // The child and its level are taken before the push below, which may reallocate the stack
      // and leave top dangling. Advancing next first makes the frame resume at the following
      // sibling.
      const TXMLNode* kid = top.node->m_children[top.next++].get();
      int kid_level = top.level + 1;
      if (open_node(out, *kid, kid_level)) stack.push_back({kid, kid_level, 0});
    } else {
      append_indent(out, top.level);
      out += "</";
      out += top.node->m_name;
      out += ">\r\n";
      stack.pop_back();
    }
  }
}

std::string TXMLNode::DOCUMENT(int level) const {
  std::string out;
  write_document(out, level);
  return out;
}

}  // namespace zrn
