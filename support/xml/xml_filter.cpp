// Filter parsing, matching and the two path walks. The walks keep their own stacks, so neither
// a deep tree nor a path of many segments can exhaust the call stack.
#include "support/xml/xml_filter.h"

#include <memory>

#include "support/ascii.h"
#include "support/numbers.h"
#include "support/xml/xml_node.h"

namespace zrn {

namespace {

// Folds ASCII letters only. Bytes from 128 up stay as they are, so accented letters in UTF-8 match
// only in the same case. The unsigned result makes them sort after ASCII.
unsigned char upper(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

// Orders by the first differing byte after folding; if one text is a prefix of the other, the
// shorter comes first, so "ab" is below "ABC".
int compare_ci(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int d = upper(a[i]) - upper(b[i]);
    if (d) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool starts_with_ci(std::string_view v, std::string_view c) {
  return v.size() >= c.size() && compare_ci(v.substr(0, c.size()), c) == 0;
}

bool contains_ci(std::string_view v, std::string_view c) {
  if (c.empty()) return true;
  // Adding the pattern length on the left avoids an unsigned wrap when the pattern is longer than
  // the text.
  for (std::size_t i = 0; i + c.size() <= v.size(); ++i) {
    if (compare_ci(v.substr(i, c.size()), c) == 0) return true;
  }
  return false;
}

// The runtime's own number reader (locale-independent, the run's decimal separator). Texts
// that cannot start a number are refused before it, so plain words cost no exception.
bool text_to_float(std::string_view s, double& out) {
  s = trim_view(s);
  if (s.empty()) return false;
  char c = s.front();
  // A comma may open a number because the decimal separator can be one.
  if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ',')) return false;
  try {
    out = ZRNSTRTOFLOAT(s);
    return true;
  } catch (const std::exception&) {
    // A failed read is no error here: COMPAREVALUE then compares the two sides as text.
    return false;
  }
}

// An optionally signed decimal 32-bit integer, nothing else.
bool text_to_int(std::string_view s, long long& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Checked after each digit, so v cannot overflow however long the text is. 2147483648 passes
    // this point because it is valid with a minus sign; the test after the sign refuses it as a
    // positive number.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = v;
  return true;
}

}  // namespace

// Removes at most one quote from each end, and the two need not be the same kind. Blanks are
// trimmed only outside the quotes, so those within stay part of the value.
std::string UNQUOTE(std::string_view text) {
  text = trim_view(text);
  if (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
  if (!text.empty() && (text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
  return std::string(text);
}

bool PARSECONDITION(std::string_view text, TXMLFilterAtom& atom) {
  // Tried in this order, not by position in the text, so longer operators must precede the ones
  // they contain. With ">" ahead of ">=", "a>=5" would get the value "=5".
  static constexpr std::pair<std::string_view, TXMLFilterOperator> kOperators[] = {
      {"==", TXMLFilterOperator::xfoEEQ}, {"{}", TXMLFilterOperator::xfoCT}, {"{=", TXMLFilterOperator::xfoSW},
      {"<>", TXMLFilterOperator::xfoNE},  {">=", TXMLFilterOperator::xfoGE}, {">", TXMLFilterOperator::xfoGT},
      {"<=", TXMLFilterOperator::xfoLE},  {"<", TXMLFilterOperator::xfoLT},  {"=", TXMLFilterOperator::xfoEQ}};
  for (const auto& [word, op] : kOperators) {
    std::size_t at = text.find(word);
    if (at == std::string_view::npos) continue;
    atom.name = std::string(trim_view(text.substr(0, at)));
    atom.value = UNQUOTE(text.substr(at + word.size()));
    atom.op = op;
    // An empty name or value makes the condition invalid, and the TXMLFilter constructor stops
    // reading there.
    return !atom.name.empty() && !atom.value.empty();
  }
  // Without an operator the condition is a position if it reads as an integer, such as "3", and
  // otherwise a test that the named item exists, such as "price".
  long long n = 0;
  atom.name = std::string(text);
  atom.value.clear();
  atom.op = text_to_int(text, n) ? TXMLFilterOperator::xfoIDX : TXMLFilterOperator::xfoNOP;
  return true;
}

TXMLFilter::TXMLFilter(std::string_view text) {
  std::size_t bracket = text.find('[');
  if (bracket == std::string_view::npos) {
    name = std::string(text);
    return;
  }
  name = std::string(text.substr(0, bracket));
  std::string_view rest = text.substr(bracket);
  // Reads one bracket pair per round. An unclosed, empty or invalid condition ends the loop, and
  // the atoms collected before it stay in effect.
  do {
    rest = trim_view(rest);
    std::size_t open = rest.find('[');
    if (open == std::string_view::npos) break;
    std::size_t close = rest.find(']', open + 1);
    if (close == std::string_view::npos) break;
    std::string_view condition = rest.substr(open + 1, close - open - 1);
    rest.remove_prefix(close + 1);
    if (condition.empty()) break;
    TXMLFilterAtom atom;
    if (condition.front() == '@') {
      atom.attribute = true;
      condition.remove_prefix(1);
    }
    if (!PARSECONDITION(condition, atom)) break;
    conditions.push_back(std::move(atom));
  } while (!rest.empty());
}

bool COMPAREVALUE(const TXMLFilterAtom& atom, std::string_view v) {
  using Op = TXMLFilterOperator;
  const std::string& c = atom.value;
  double a = 0, b = 0;
  // Both sides must read as numbers for a numeric comparison; a and b may be used only when this
  // returns true. "10" against "9" is then greater, though as text it would sort lower.
  auto numeric = [&]() { return text_to_float(v, a) && text_to_float(c, b); };
  switch (atom.op) {
    case Op::xfoNOP: return true;
    // The text fallback here is case-sensitive, unlike that of the plain "=".
    case Op::xfoEEQ: return numeric() ? a == b : v == c;
    case Op::xfoSW: return starts_with_ci(v, c);
    case Op::xfoCT: return contains_ci(v, c);
    // Reached by an attribute atom whose name is a number, as in [@5]; positions apply to nodes,
    // so it never matches.
    case Op::xfoIDX: return false;
    default: break;
  }
  int cmp = 0;
  if (numeric()) cmp = a < b ? -1 : a > b ? 1 : 0;
  else cmp = compare_ci(v, c);
  switch (atom.op) {
    case Op::xfoEQ: return cmp == 0;
    case Op::xfoNE: return cmp != 0;
    case Op::xfoGT: return cmp > 0;
    case Op::xfoLT: return cmp < 0;
    case Op::xfoGE: return cmp >= 0;
    case Op::xfoLE: return cmp <= 0;
    default: return false;
  }
}

// Without conditions the name decides; with them all atoms must hold, and the first that fails
// ends the test.
bool TXMLNode::MATCHFILTER(const TXMLFilter& filter) const {
  if (filter.conditions.empty()) return xml_same_name(m_name, filter.name);
  for (const TXMLFilterAtom& atom : filter.conditions) {
    bool ok = false;
    if (atom.attribute && atom.name == "*") {
      for (const auto& attr : m_attributes) {
        // For "@*" one fitting attribute is enough, and without an operator having any attribute
        // at all suffices.
        if (COMPAREVALUE(atom, attr->value)) {
          ok = true;
          break;
        }
      }
    } else if (atom.attribute) {
      const TXMLAttribute* attr = GETNAMEDATTRIBUTE(atom.name);
      ok = attr && COMPAREVALUE(atom, attr->value);
    } else if (atom.op == TXMLFilterOperator::xfoIDX) {
      long long n = -1;
      if (!text_to_int(atom.name, n)) n = -1;
      // The position is 0-based and counts all children of the parent, whatever their names, so
      // [2] is the third child. A node without a parent has no position and fails.
      ok = m_parent && n >= 0 && static_cast<std::size_t>(n) < m_parent->m_children.size() &&
           m_parent->m_children[static_cast<std::size_t>(n)].get() == this;
    } else {
      const TXMLNode* kid = GETNAMEDNODE(atom.name);
      ok = kid && COMPAREVALUE(atom, kid->m_value);
    }
    if (!ok) return false;
  }
  return true;
}

// Depth-first search with backtracking that returns the first full match in document order. For
// "a/b", if the first "a" has no "b" below it, the search goes on with the next "a".
TXMLNode* TXMLNode::SELECTSINGLENODE(std::string_view path) const {
  if (m_children.empty() || path.empty()) return nullptr;
  std::vector<std::string_view> segments;
  for (std::size_t start = 0;;) {
    std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (segments.back().empty()) return nullptr;  // a path ending in "/" finds nothing
  // Each segment's filter is built on first use and then shared by all nodes tested at that level;
  // segments never reached are not parsed.
  std::vector<std::unique_ptr<TXMLFilter>> filters(segments.size());
  auto filter_at = [&](std::size_t k) -> const TXMLFilter& {
    if (!filters[k]) filters[k] = std::make_unique<TXMLFilter>(segments[k]);
    return *filters[k];
  };
  struct Frame {
    const TXMLNode* node;
    std::size_t segment;
    std::size_t next;
  };
  std::vector<Frame> stack{{this, 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const TXMLNode* node = top.node;
    if (top.next >= node->m_children.size()) {
      // This node's children are used up, so the frame below resumes at its next child.
      stack.pop_back();
      continue;
    }
    // next must advance before the push below, which may move the stack's storage and leave top
    // dangling.
    const TXMLNode* kid = node->m_children[top.next++].get();
    if (!kid->MATCHFILTER(filter_at(top.segment))) continue;
    if (top.segment + 1 == segments.size()) return const_cast<TXMLNode*>(kid);
    if (!kid->m_children.empty()) stack.push_back({kid, top.segment + 1, 0});
  }
  return nullptr;
}

// Results are added to list, which is not cleared first.
void TXMLNode::SELECTNODES(std::string_view path, std::vector<TXMLNode*>& list) const {
  // A pending step is either a node to append or a (node, path) search; steps are taken in
  // document order from the back of the stack.
  struct Step {
    const TXMLNode* node;
    bool append;
    std::string path;
  };
  std::vector<Step> stack;
  stack.push_back({this, false, std::string(path)});
  std::vector<Step> level;
  while (!stack.empty()) {
    // Moved out before anything is pushed, because p points into step.path and must outlive
    // changes to the stack.
    Step step = std::move(stack.back());
    stack.pop_back();
    if (step.append) {
      list.push_back(const_cast<TXMLNode*>(step.node));
      continue;
    }
    std::string_view p = step.path;
    if (step.node->m_children.empty() || p.empty()) continue;
    bool deep = false;
    if (p.substr(0, 2) == "//") {
      p.remove_prefix(2);
      deep = true;
    }
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    std::size_t slash = p.find('/');
    std::string_view segment = p.substr(0, slash);
    std::string rest;
    if (slash != std::string_view::npos) {
      // A double slash is kept so that the next step searches deep: "a//b" leaves "//b", while
      // "a/b" leaves "b".
      rest = (slash + 1 < p.size() && p[slash + 1] == '/') ? std::string(p.substr(slash)) : std::string(p.substr(slash + 1));
    }
    TXMLFilter filter(segment);
    std::string deeper = deep ? "//" + std::string(p) : std::string();
    level.clear();
    for (const auto& kid : step.node->m_children) {
      if (kid->MATCHFILTER(filter)) {
        if (slash == std::string_view::npos) level.push_back({kid.get(), true, std::string()});
        else level.push_back({kid.get(), false, rest});
      } else if (deep && !kid->m_children.empty()) {
        // Only a child that does not match is searched further with the same deep path.
        level.push_back({kid.get(), false, deeper});
      }
    }
    // Pushed in reverse so the first child is taken first. For "//b" over a child x holding b1,
    // followed by a sibling b2, the search of x runs before b2 is appended, giving b1, b2.
    for (auto it = level.rbegin(); it != level.rend(); ++it) stack.push_back(std::move(*it));
  }
}

}  // namespace zrn
