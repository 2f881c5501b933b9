// Path segments with conditions, as in item[@id=5] or entry[price>=10][name{}apple]: one parsed
// segment is a TXMLFilter; the path walks themselves are TXMLNode::SELECT*.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

enum class TXMLFilterOperator : std::uint8_t {
  xfoNOP = 0,  // existence
  xfoEEQ,      // "=="
  xfoEQ,       // "="
  xfoSW,       // "{=" starts with
  xfoNE,       // "<>"
  xfoGE,       // ">="
  xfoLE,       // "<="
  xfoGT,       // ">"
  xfoLT,       // "<"
  xfoCT,       // "{}" contains
  xfoIDX,      // position among the siblings
};

struct TXMLFilterAtom {
  std::string value;
  std::string name;
  TXMLFilterOperator op = TXMLFilterOperator::xfoNOP;
  bool attribute = false;
};

class TXMLFilter {
 public:
  explicit TXMLFilter(std::string_view text);  // CREATE

  std::string name;
  std::vector<TXMLFilterAtom> conditions;
};

// Splits one condition at its operator; false when it is refused (empty name or value).
bool PARSECONDITION(std::string_view text, TXMLFilterAtom& atom);
std::string UNQUOTE(std::string_view text);
// The comparison of a condition against a found value (attribute or child element text).
bool COMPAREVALUE(const TXMLFilterAtom& atom, std::string_view v);

}  // namespace zrn
