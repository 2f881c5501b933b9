// The script's four XML documents. A slot's current node always points into its own tree or is
// none: loading clears it, and nothing else removes nodes.
#pragma once

#include <array>
#include <memory>

#include "support/xml/xml_doc.h"

namespace zrn {

class TZRNXMLDoc : public TXMLDoc {
 public:
  TXMLNode* current = nullptr;
};

constexpr int kXmlDocSlots = 4;
extern std::array<std::unique_ptr<TZRNXMLDoc>, kXmlDocSlots> XMLDOC;

void xmldoc_reset_slots();

}  // namespace zrn
