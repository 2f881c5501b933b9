// The XML document: the root node of a tree, its reader (tokenizer and parser in one pass) and
// its writer in the fixed indented form with CR LF line breaks.
#pragma once

#include <string>
#include <string_view>

#include "support/xml/xml_node.h"

namespace zrn {

class TXMLDoc : public TXMLNode {
 public:
  // Elements nested deeper than this make a load fail instead of building a tree whose
  // indented text would grow with the square of its depth.
  static constexpr int kMaxDepth = 10000;

  explicit TXMLDoc(std::string name = {}, std::string value = {}, TXMLNode* parent = nullptr);
  ~TXMLDoc() override;

  bool changed() const { return m_changed; }
  void set_changed(bool changed) { m_changed = changed; }
  // The charset of the last load or save: plain bytes (declared UTF-8) or one of the
  // byte-order-marked forms, which are saved as UTF-16 and declared without an encoding.
  bool ansi_charset() const { return m_ansi; }
  void set_ansi_charset(bool ansi) { m_ansi = ansi; }

  // Raises EFOpenError when the file cannot be read; the tree is cleared first.
  void LOADFROMFILE(const std::string& file_name);
  // The bytes of a stream from its position on: a byte-order mark picks the charset.
  void LOADFROMSTREAM(std::string_view bytes);
  std::string GETTEXT() const;
  // Replaces the file atomically; raises EFCreateError when it cannot be written.
  void SAVETOFILE(const std::string& file_name, bool unicode);
  // The bytes SAVETOFILE writes (sets the charset from the flag and clears the changed flag).
  std::string save_bytes(bool unicode);

  // Rebuilds the tree from UTF-8 text (the reader's input after charset decoding).
  void PARSEXML(std::string_view text);

 protected:
  void note_changed() override { m_changed = true; }

 private:
  void load_bytes(std::string bytes);

  bool m_changed = false;
  bool m_ansi = true;
};

}  // namespace zrn
