// The runtime's small XML tree: named nodes with a text value, ordered attributes and children.
// Lenient by design (no validation, no namespaces); path queries live in xml_filter.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

enum class TXMLValueType : std::uint8_t { xvtString = 0, xvtCDATA = 1, xvtComment = 2 };

class TXMLNode;
class TXMLFilter;

class TXMLAttribute {
 public:
  TXMLAttribute(std::string name, std::string value, TXMLNode* owner);  // CREATE
  // " name=\"value\"" with the value escaped so that it reads back unchanged.
  std::string DOCUMENT() const;

  std::string name;
  std::string value;
  TXMLNode* owner;
};

class TXMLNode {
 public:
  using NodeList = std::vector<std::unique_ptr<TXMLNode>>;
  using AttributeList = std::vector<std::unique_ptr<TXMLAttribute>>;

  // Not entered in the parent's child list: the ADD operations do that.
  TXMLNode(std::string name, std::string value, TXMLNode* parent);
  virtual ~TXMLNode();
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;

  const std::string& name() const { return m_name; }
  const std::string& value() const { return m_value; }
  TXMLValueType value_type() const { return m_value_type; }
  void set_value_type(TXMLValueType type) { m_value_type = type; }
  TXMLNode* parent() const { return m_parent; }
  const NodeList& children() const { return m_children; }
  const AttributeList& attributes() const { return m_attributes; }
  std::size_t child_count() const { return m_children.size(); }
  TXMLNode* child(std::size_t index) const { return m_children[index].get(); }

  void SETVALUE(const std::string& text);
  void SETNAME(const std::string& text);
  TXMLNode* ADDNODE(const std::string& name, const std::string& value);
  TXMLNode* ADDNODEEX(std::string_view tag_text, const std::string& value);
  TXMLAttribute* ADDATTRIBUTE(const std::string& name, const std::string& value);
  TXMLNode* ADDCOMMENT(const std::string& text);
  TXMLNode* GETNAMEDNODE(std::string_view name) const;
  TXMLAttribute* GETNAMEDATTRIBUTE(std::string_view name) const;
  TXMLNode* NEXTSIBLING() const;
  TXMLNode* PREVIOUSSIBLING() const;
  TXMLNode* REMOVECHILDNODE(TXMLNode* child);
  void CLEARNODES();
  void CLEARATTRIBUTES();
  void SETCHANGED();
  std::string DOCUMENT(int level) const;

  // Path queries (xml_filter.cpp).
  bool MATCHFILTER(const TXMLFilter& filter) const;
  TXMLNode* SELECTSINGLENODE(std::string_view path) const;
  void SELECTNODES(std::string_view path, std::vector<TXMLNode*>& list) const;

  // Appends the subtree's text to out; no recursion, so any depth is safe.
  void write_document(std::string& out, int level) const;

 protected:
  // Called on the top node of a changed tree; only a document records it.
  virtual void note_changed() {}

  // Structural edits that mark nothing, for the parser.
  TXMLNode* append_child(std::unique_ptr<TXMLNode> node);
  void append_attribute_raw(std::string name, std::string value);
  void set_value_raw(std::string value) { m_value = std::move(value); }
  void set_name_raw(std::string name) { m_name = std::move(name); }
  void clear_raw();
  static TXMLNode* make_element(TXMLNode* parent, std::string_view tag_text);
  static void free_list(NodeList& list);

 private:
  friend class TXMLDoc;
  std::string m_name;
  std::string m_value;
  NodeList m_children;
  AttributeList m_attributes;
  TXMLNode* m_parent;
  TXMLNode* m_top;  // the node at the top of the parent chain, so marking a change is O(1)
  std::size_t m_index = 0;  // position in the parent's child list
  TXMLValueType m_value_type = TXMLValueType::xvtString;
};

// Trimmed (codes <= 32 at both ends); every blank, "&", "<" and ">" becomes "_".
std::string MAKEVALIDTAGNAME(std::string_view text);

// ASCII-only case folding used for every name comparison of the model and the filters.
bool xml_same_name(std::string_view a, std::string_view b);

// Element text for output: the four markup characters as entities, and the characters the
// reader would fold away (tab, CR, LF anywhere, any other code 1 to 32 at either end) as
// character references.
std::string xml_escape_text(std::string_view text);
// Attribute value for output: "&", "<", ">", the double quote, tab, CR and LF escaped.
std::string xml_escape_attribute(std::string_view text);
// Decodes &lt; &gt; &amp; &quot; &apos; (any letter case) and numeric character references;
// anything else stays as written.
std::string xml_decode_entities(std::string_view text);
// Decodes the entity that starts at text[amp] (an "&") onto out and returns its length, or 0
// when it is not one the reader knows (out is then unchanged).
std::size_t xml_entity_at(std::string_view text, std::size_t amp, std::string& out);

}  // namespace zrn
