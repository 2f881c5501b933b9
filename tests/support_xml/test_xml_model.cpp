// The XML document model: reading, the exact written form, the changed flag, and the faults
// that once lost data on a save and reload.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/settings/atomic_file.h"
#include "support/xml/xml_doc.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zrn_xml_XXXXXX";
    m_path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(m_path); }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

std::string round_trip(const std::string& text) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM(text);
  return doc.GETTEXT();
}

bool xmllint_accepts(const std::string& path) {
  std::string cmd = "xmllint --noout '" + path + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

std::string utf16le(const std::string& ascii) {
  std::string out("\xFF\xFE", 2);
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

const char kSample[] = "<a x=\"1\" y=\"2\">hi &amp; bye<b/></a>";
const char kSampleBody[] = "<a x=\"1\" y=\"2\">hi &amp; bye\r\n  <b />\r\n</a>\r\n";

// The sample document is read into a with two attributes, a value and an empty child, and
// written back byte for byte in both charsets.
TEST(XmlModel, SampleRoundTripsToExactBytes) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM(kSample);
  ASSERT_EQ(doc.child_count(), 1u);
  const TXMLNode* a = doc.child(0);
  EXPECT_EQ(a->name(), "a");
  EXPECT_EQ(a->value(), "hi & bye");
  ASSERT_EQ(a->attributes().size(), 2u);
  EXPECT_EQ(a->attributes()[1]->name, "y");
  EXPECT_EQ(a->attributes()[1]->value, "2");
  ASSERT_EQ(a->child_count(), 1u);
  EXPECT_EQ(a->child(0)->name(), "b");

  EXPECT_EQ(doc.save_bytes(false), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n") + kSampleBody);
  EXPECT_EQ(doc.save_bytes(true), utf16le(std::string("<?xml version=\"1.0\" ?>\r\n") + kSampleBody));

  TempDir dir;
  for (bool unicode : {false, true}) {
    std::string path = dir.file(unicode ? "u.xml" : "p.xml");
    doc.SAVETOFILE(path, unicode);
    EXPECT_TRUE(xmllint_accepts(path)) << path;
    TXMLDoc back;
    back.LOADFROMFILE(path);
    EXPECT_EQ(back.ansi_charset(), !unicode);
    EXPECT_EQ(back.GETTEXT(), doc.GETTEXT());
  }
}

// Reading rules: text pieces join with one blank, comments and declarations keep their raw
// text, CDATA keeps its content, single quotes make no attribute, stray end tags are ignored.
TEST(XmlModel, ReadsLenientDocuments) {
  struct Case {
    const char* label;
    const char* input;
    const char* body;  // GETTEXT without the declaration line; "" for an empty document
  };
  const Case cases[] = {
      {"comment.kept", "<!-- note --><a/>", "<!-- note -->\r\n<a />\r\n"},
      {"doctype.kept", "<!DOCTYPE x><x/>", "<!DOCTYPE x>\r\n<x />\r\n"},
      {"text.joined", "<a>one<b/>two</a>", "<a>one two\r\n  <b />\r\n</a>\r\n"},
      {"text.blanks_folded", "<a>\r\n  x\t y\r\n\r\nz  </a>", "<a>x  y z</a>\r\n"},
      {"cdata.kept", "<a><![CDATA[x<y]]></a>", "<a><![CDATA[x<y]]></a>\r\n"},
      {"cdata.lines", "<a><![CDATA[l1\nl2]]></a>", "<a><![CDATA[l1\r\nl2]]></a>\r\n"},
      {"tag.br", "<br/>", "<br />\r\n"},
      {"tag.single_quotes", "<p a='1'>t</p>", "<p>t</p>\r\n"},
      {"end.before_start", "</x><y/>", "<y />\r\n"},
      {"end.missing", "<a><b>t", "<a>\r\n  <b>t</b>\r\n</a>\r\n"},
      {"decl.only", "<?xml version=\"1.0\"?>", ""},
      {"entity.unknown_kept", "<a>&nbsp;&amp;</a>", "<a>&amp;nbsp;&amp;</a>\r\n"},
      {"lt.unfinished", "<a>x <y", "<a>x y</a>\r\n"},
      {"text.escaped", "<a>&lt;&gt;&quot;'</a>", "<a>&lt;&gt;&quot;'</a>\r\n"},
  };
  for (const Case& c : cases) {
    std::string got = round_trip(c.input);
    std::string want = *c.body ? std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n") + c.body : "";
    EXPECT_EQ(got, want) << c.label;
  }
  TXMLDoc doc;
  doc.LOADFROMSTREAM("<a><![CDATA[x<y]]></a><!-- c -->");
  EXPECT_EQ(doc.child(0)->value_type(), TXMLValueType::xvtCDATA);
  EXPECT_EQ(doc.child(1)->value_type(), TXMLValueType::xvtComment);
  EXPECT_EQ(doc.child(1)->value(), "-- c --");
  EXPECT_EQ(doc.name(), "root");
}

// An empty document writes nothing: an empty plain file, or just the mark for UTF-16.
TEST(XmlModel, EmptyDocumentSavesEmptyFile) {
  TXMLDoc doc;
  EXPECT_EQ(doc.GETTEXT(), "");
  EXPECT_EQ(doc.save_bytes(false), "");
  EXPECT_EQ(doc.save_bytes(true), std::string("\xFF\xFE", 2));
}

// Regression: a CDATA text holding a backslash followed by n or t came back as a line break or
// a tab after a save and a reload.
TEST(XmlModel, CdataBackslashSurvivesRoundTrip) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM("<a><![CDATA[C:\\new\\temp \\\\n\r\nnext\tx]]></a>");
  const std::string value = doc.child(0)->value();
  EXPECT_EQ(value, "C:\\new\\temp \\\\n\r\nnext\tx");
  TXMLDoc back;
  back.LOADFROMSTREAM(doc.save_bytes(false));
  EXPECT_EQ(back.child(0)->value(), value);
  EXPECT_EQ(back.child(0)->value_type(), TXMLValueType::xvtCDATA);
}

// Regression: attribute values were written unescaped and entities decoded before the tag was
// split, so a value holding a quote, "<" or ">" was cut on reload. Every value, and every
// element text a script sets, must read back unchanged; numeric references and &apos; decode.
TEST(XmlModel, ValuesSurviveSaveAndReload) {
  const std::string values[] = {
      "say \"hi\"", "a<b>c", "x & y", "&amp; literal", "tab\there", "line1\r\nline2", "lone\nlf",
      " lead and trail ", "  ", "'single'", "caf\xC3\xA9 \xF0\x9F\x98\x80",
  };
  TempDir dir;
  for (bool unicode : {false, true}) {
    TXMLDoc doc;
    TXMLNode* root = doc.ADDNODE("r", "");
    for (const std::string& v : values) {
      TXMLNode* n = root->ADDNODE("v", v);
      n->ADDATTRIBUTE("k", v);
    }
    std::string path = dir.file(unicode ? "v16.xml" : "v8.xml");
    doc.SAVETOFILE(path, unicode);
    EXPECT_TRUE(xmllint_accepts(path));
    TXMLDoc back;
    back.LOADFROMFILE(path);
    const TXMLNode* r = back.child(0);
    ASSERT_EQ(r->child_count(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
      EXPECT_EQ(r->child(i)->value(), values[i]) << "text." << i << " unicode=" << unicode;
      ASSERT_EQ(r->child(i)->attributes().size(), 1u);
      EXPECT_EQ(r->child(i)->attributes()[0]->value, values[i]) << "attribute." << i;
    }
  }
  TXMLDoc refs;
  refs.LOADFROMSTREAM("<a t=\"&#65;&#x42;&apos;&QUOT;\">&#x1F600;&apos;&#0;</a>");
  EXPECT_EQ(refs.child(0)->attributes()[0]->value, "AB'\"");
  EXPECT_EQ(refs.child(0)->value(), "\xF0\x9F\x98\x80'&#0;");
}

// Regression (found by fuzzing): the reader trims every code up to 32 at both ends of a text,
// but only blanks there were written as references, so other control codes at the ends were
// lost on reload.
TEST(XmlModel, ControlCodesAtTextEndsSurvive) {
  const std::string values[] = {"\x01start", "end\x1F", "\x0B", "\x7F kept raw \x02"};
  for (const std::string& v : values) {
    TXMLDoc doc;
    doc.ADDNODE("v", v);
    TXMLDoc back;
    back.LOADFROMSTREAM(doc.save_bytes(false));
    ASSERT_EQ(back.child_count(), 1u);
    EXPECT_EQ(back.child(0)->value(), v);
  }
}

// Regression: deep nesting. A file of a million unclosed elements fails with a named error
// instead of overflowing the stack; a deep tree built by calls is written, searched and freed
// without recursion.
TEST(XmlModel, DeepNestingNeverOverflowsTheStack) {
  std::string deep;
  for (int i = 0; i < 1000000; ++i) deep += "<e>";
  TXMLDoc doc;
  try {
    doc.LOADFROMSTREAM(deep);
    FAIL() << "no error";
  } catch (const ZrnError& e) {
    EXPECT_EQ(e.class_name(), "EXMLError");
  }
  EXPECT_EQ(doc.child_count(), 0u);

  std::string capped;
  for (int i = 0; i < TXMLDoc::kMaxDepth; ++i) capped += "<e>";
  doc.LOADFROMSTREAM(capped);
  EXPECT_EQ(doc.child_count(), 1u);

  auto built = std::make_unique<TXMLDoc>();
  TXMLNode* n = built.get();
  for (int i = 0; i < 300000; ++i) n = n->ADDNODE("e", "");
  n->ADDNODE("leaf", "x");
  std::vector<TXMLNode*> found;
  built->SELECTNODES("//leaf", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->value(), "x");
  std::string path;
  for (int i = 0; i < 300000; ++i) path += "e/";
  EXPECT_EQ(built->SELECTSINGLENODE(path + "leaf"), found[0]);
  built.reset();

  // The indented text grows with the square of the depth, so the writer is shown on a smaller chain.
  TXMLDoc chain;
  n = &chain;
  for (int i = 0; i < 3000; ++i) n = n->ADDNODE("e", "");
  n->SETVALUE("x");
  std::string text = chain.GETTEXT();
  EXPECT_NE(text.find(std::string(2 * 2999, ' ') + "<e>x</e>\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 6), "</e>\r\n");
}

// The changed flag follows every change of the tree (not an assignment of the same text) and
// is cleared by loading and saving.
TEST(XmlModel, ChangedFlag) {
  TXMLDoc doc;
  EXPECT_FALSE(doc.changed());
  doc.LOADFROMSTREAM("<a v=\"1\"><b>x</b></a>");
  EXPECT_FALSE(doc.changed());
  TXMLNode* b = doc.child(0)->child(0);
  b->SETVALUE("x");
  EXPECT_FALSE(doc.changed()) << "same value";
  b->SETVALUE("y");
  EXPECT_TRUE(doc.changed());
  doc.save_bytes(false);
  doc.set_changed(false);
  b->SETNAME("b");
  EXPECT_FALSE(doc.changed());
  struct Op {
    const char* label;
    void (*apply)(TXMLNode& a);
  };
  const Op ops[] = {
      {"addnode", [](TXMLNode& a) { a.ADDNODE("c", ""); }},
      {"addattribute", [](TXMLNode& a) { a.ADDATTRIBUTE("v", "1"); }},
      {"addcomment", [](TXMLNode& a) { a.ADDCOMMENT("hi"); }},
      {"remove", [](TXMLNode& a) { a.REMOVECHILDNODE(a.child(0)); }},
      {"clearnodes.empty", [](TXMLNode& a) { a.child(0)->CLEARNODES(); }},
      {"clearattributes", [](TXMLNode& a) { a.CLEARATTRIBUTES(); }},
      {"setname", [](TXMLNode& a) { a.SETNAME("z"); }},
  };
  for (const Op& op : ops) {
    doc.LOADFROMSTREAM("<a v=\"1\"><b>x</b></a>");
    op.apply(*doc.child(0));
    EXPECT_TRUE(doc.changed()) << op.label;
  }
  TXMLNode loose("n", "", nullptr);
  loose.ADDNODE("c", "");  // belongs to no document: marks nothing, must not fail
}

// Node operations: comments, siblings, removal of foreign nodes, names matched ignoring ASCII case.
TEST(XmlModel, NodeOperations) {
  TXMLDoc doc;
  TXMLNode* a = doc.ADDNODE("a", "");
  a->ADDCOMMENT("hi");
  TXMLNode* b = a->ADDNODE("B", "1");
  TXMLNode* c = a->ADDNODE("c", "2");
  EXPECT_EQ(doc.GETTEXT(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<a>\r\n  <!-- hi -->\r\n  <B>1</B>\r\n  <c>2</c>\r\n</a>\r\n");
  EXPECT_EQ(a->GETNAMEDNODE("b"), b);
  EXPECT_EQ(b->NEXTSIBLING(), c);
  EXPECT_EQ(c->NEXTSIBLING(), nullptr);
  EXPECT_EQ(doc.PREVIOUSSIBLING(), nullptr);
  EXPECT_EQ(doc.REMOVECHILDNODE(b), nullptr) << "not a direct child";
  EXPECT_EQ(a->REMOVECHILDNODE(b), a);
  EXPECT_EQ(c->PREVIOUSSIBLING(), a->child(0));
  a->ADDATTRIBUTE("K", "1");
  a->ADDATTRIBUTE("k", "2");
  EXPECT_EQ(a->GETNAMEDATTRIBUTE("k")->value, "1");
  EXPECT_EQ(MAKEVALIDTAGNAME(" my key&x "), "my_key_x");
  EXPECT_EQ(MAKEVALIDTAGNAME("\t<a>\r\n"), "_a_");
}

// Charsets: a UTF-16 file (either byte order) or a UTF-8 file with its mark is declared
// without an encoding until the next save picks the charset again.
TEST(XmlModel, CharsetFollowsTheFile) {
  TXMLDoc doc;
  doc.LOADFROMSTREAM(std::string("\xFE\xFF\0<\0a\0/\0>", 10));
  ASSERT_EQ(doc.child_count(), 1u);
  EXPECT_FALSE(doc.ansi_charset());
  EXPECT_EQ(doc.GETTEXT(), "<?xml version=\"1.0\" ?>\r\n<a />\r\n");
  doc.LOADFROMSTREAM("\xEF\xBB\xBF<a>\xC3\xA9</a>");
  EXPECT_FALSE(doc.ansi_charset());
  EXPECT_EQ(doc.child(0)->value(), "\xC3\xA9");
  EXPECT_EQ(doc.save_bytes(false).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", 0), 0u);
}

// Whatever a document's bytes, reading never fails and what is written once reads back to the
// same text: a second save gives the same bytes as the first (random markup fragments).
TEST(XmlModel, WrittenTextIsStable) {
  const char* fragments[] = {"<a>", "</a>", "<b x=\"1\">", "</b>", "<c/>", "text", " ", "\r\n", "\n", "&amp;",
                             "&lt;", "&#65;", "&bogus;", "<![CDATA[", "]]>", "<!--", "-->", "<?pi", "?>", "<",
                             ">", "\"", "=", "'", "\t", "<d k=\"a&quot;b\" j=\"&#10;\">", "\\n", "\xC3\xA9"};
  unsigned seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    int count = 1 + static_cast<int>(next() % 40);
    for (int i = 0; i < count; ++i) input += fragments[next() % std::size(fragments)];
    TXMLDoc first;
    first.LOADFROMSTREAM(input);
    const std::string once = first.save_bytes(false);
    TXMLDoc second;
    second.LOADFROMSTREAM(once);
    ASSERT_EQ(second.save_bytes(false), once) << "input: " << input;
  }
}

// A file that cannot be opened raises EFOpenError with the name as given; the tree is cleared.
TEST(XmlModel, MissingFileRaisesOpenError) {
  TXMLDoc doc;
  doc.ADDNODE("a", "");
  try {
    doc.LOADFROMFILE("/nonexistent/zrn/x.xml");
    FAIL();
  } catch (const ZrnError& e) {
    EXPECT_EQ(e.class_name(), "EFOpenError");
    EXPECT_STREQ(e.what(), "Unable to open file \"/nonexistent/zrn/x.xml\": No such file or directory");
  }
  EXPECT_EQ(doc.child_count(), 0u);
  try {
    doc.SAVETOFILE("/nonexistent/zrn/x.xml", false);
    FAIL();
  } catch (const ZrnError& e) {
    EXPECT_EQ(e.class_name(), "EFCreateError");
  }
}

}  // namespace
}  // namespace zrn
