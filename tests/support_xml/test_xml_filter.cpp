// Path segments with conditions and the two path walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xml/xml_doc.h"
#include "support/xml/xml_filter.h"

namespace zrn {
namespace {

// One condition against nodes of a small document: numbers compare numerically, other texts
// ignoring ASCII case; "==" is exact for texts; a position counts comments among siblings.
TEST(XmlFilter, MatchesConditions) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM(
      "<r><!-- c --><item id=\"05\" k=\"X\"><price>12</price><name>Apple</name><title/></item>"
      "<entry><price>9</price></entry><entry><price>abc</price></entry><ITEM/></r>");
  const TXMLNode* r = doc.child(0);
  const TXMLNode* item = r->child(1);
  const TXMLNode* cheap = r->child(2);
  const TXMLNode* word = r->child(3);
  const TXMLNode* upper = r->child(4);
  struct Case {
    const char* label;
    const char* filter;
    const TXMLNode* node;
    bool match;
  };
  const Case cases[] = {
      {"attr.numeric", "x[@id=5]", item, true},
      {"attr.numeric_float", "[@id=5.0]", item, true},
      {"attr.missing", "[@id=5]", upper, false},
      {"name.case", "item", upper, true},
      {"name.other", "item", cheap, false},
      {"child.ge", "entry[price>=10]", item, true},
      {"child.ge_fails", "entry[price>=10]", cheap, false},
      {"child.ge_text", "entry[price>=10]", word, true},
      {"attr.any", "[@*=x]", item, true},
      {"attr.exists", "[@id]", item, true},
      {"attr.exists_not", "[@zz]", item, false},
      {"child.exists", "[title]", item, true},
      {"index.second", "[1]", item, true},
      {"index.other", "[2]", item, false},
      {"index.out_of_range", "[9]", item, false},
      {"index.on_attribute", "[@1]", item, false},
      {"value.empty_refused", "item[x=]", item, true},
      {"value.empty_refused_name", "item[x=]", cheap, false},
      {"contains", "[name{}ple]", item, true},
      {"starts", "[name{=ap]", item, true},
      {"exact.case", "[name==apple]", item, false},
      {"exact.same", "[name==Apple]", item, true},
      {"equal.case", "[name=apple]", item, true},
      {"not_equal", "[name<>apple]", item, false},
      {"quoted", "[name='apple\"]", item, true},
      {"two.both", "[price>10][name=apple]", item, true},
      {"two.second_fails", "[price>10][name=pear]", item, false},
      {"lt", "[price<12.5]", item, true},
      {"le", "[price<=11]", item, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->MATCHFILTER(TXMLFilter(c.filter)), c.match) << c.label;
  }
}

// Parsing: operators are found in a fixed order, so [x=a{}b] is the name x=a containing b;
// a refused condition ends the list but keeps what came before.
TEST(XmlFilter, ParsesSegments) {
  TXMLFilter f("x[x=a{}b]");
  ASSERT_EQ(f.conditions.size(), 1u);
  EXPECT_EQ(f.conditions[0].name, "x=a");
  EXPECT_EQ(f.conditions[0].op, TXMLFilterOperator::xfoCT);
  EXPECT_EQ(f.conditions[0].value, "b");
  TXMLFilter g("n [a=1] junk [b=] [c=3]");
  EXPECT_EQ(g.name, "n ");
  ASSERT_EQ(g.conditions.size(), 1u);
  EXPECT_EQ(g.conditions[0].name, "a");
  TXMLFilter h("[@id]");
  ASSERT_EQ(h.conditions.size(), 1u);
  EXPECT_TRUE(h.conditions[0].attribute);
  EXPECT_EQ(h.conditions[0].op, TXMLFilterOperator::xfoNOP);
  EXPECT_EQ(TXMLFilter("[-3]").conditions[0].op, TXMLFilterOperator::xfoIDX);
  EXPECT_EQ(UNQUOTE(" 'abc\" "), "abc");
}

std::vector<std::string> values_of(const std::vector<TXMLNode*>& nodes) {
  std::vector<std::string> out;
  for (const TXMLNode* n : nodes) out.push_back(n->value());
  return out;
}

// SELECTNODES: "//" searches deep but not below a match; SELECTSINGLENODE backtracks to later
// siblings; a path ending in "/" finds nothing.
TEST(XmlFilter, SelectsPaths) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM(
      "<a><b>1<b>inner</b></b><c><b>2</b></c><b>3<b>inner</b></b></a>"
      "<a><x/></a><a><x>second</x></a>");
  std::vector<TXMLNode*> found;
  doc.child(0)->SELECTNODES("//b", found);
  EXPECT_EQ(values_of(found), (std::vector<std::string>{"1", "2", "3"}));
  found.clear();
  doc.SELECTNODES("a//b", found);
  EXPECT_EQ(values_of(found), (std::vector<std::string>{"1", "2", "3"}));
  found.clear();
  doc.SELECTNODES("/a/c/b", found);
  EXPECT_EQ(values_of(found), (std::vector<std::string>{"2"}));
  found.clear();
  doc.SELECTNODES("a", found);
  EXPECT_EQ(found.size(), 3u);

  const TXMLNode* x = doc.SELECTSINGLENODE("a/x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x, doc.child(1)->child(0));
  // With conditions the segment's name is not compared: x[0] is any first child.
  EXPECT_EQ(doc.SELECTSINGLENODE("a/x[0]"), doc.child(0)->child(0));
  EXPECT_EQ(doc.SELECTSINGLENODE("a/c/b")->value(), "2");
  EXPECT_EQ(doc.SELECTSINGLENODE("a/"), nullptr);
  EXPECT_EQ(doc.SELECTSINGLENODE("/a"), nullptr);
  EXPECT_EQ(doc.SELECTSINGLENODE(""), nullptr);
  EXPECT_EQ(doc.SELECTSINGLENODE("a/c/b/zz"), nullptr);
}

}  // namespace
}  // namespace zrn
