// XMLDOC and @XMLDOC as scripts use them: building at paths, reading back, the current node,
// saving and loading, and the slot and keyword errors.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// ADD always creates; WRITE finds the first existing node; conditions in a created segment
// become an attribute or a child element (a literal "@" is quoted: it would start a call); the
// root's "/" is removed before a search, so a deep search from the root is "///name"; the saved
// file has the model's exact form.
TEST(XmlDocScripts, BuildReadAndSave) {
  const ScriptRun r = run_script(R"(
XMLDOC CREATE,1
XMLDOC ADD,1,"/config/item[@id=7]",x
WRITELINE CONSOLE,@XMLDOC(VALUE,1,"@id")/@XMLDOC(VALUE,1)/@XMLDOC(CHANGED,1)
XMLDOC ADD,1,"/config/item[@id=8]",z
XMLDOC WRITE,1,/config/item,y
XMLDOC WRITE,1,/a/b[c==1],v
XMLDOC WRITEATTRIBUTE,1,/a/b,k,1
XMLDOC WRITEATTRIBUTE,1,/a/b,k,2
XMLDOC WRITECOMMENT,1,/a,note
WRITELINE CONSOLE,@XMLDOC(VALUES,1,/a/b,"@k",c,missing,"@k")
WRITELINE CONSOLE,@XMLDOC(COUNT,1,/config)/@XMLDOC(COUNT,1,//item)/@XMLDOC(COUNT,1,///item)/@XMLDOC(COUNT,1)
XMLDOC SAVEFILE,1,out.xml
WRITELINE CONSOLE,[@XMLDOC(CHANGED,1)]
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "7/x/1\r\n1|1||1\r\n2/0/2/1\r\n[]\r\n");
  EXPECT_EQ(r.read_file("out.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
            "<config>\r\n  <item id=\"7\">y</item>\r\n</config>\r\n"
            "<config>\r\n  <item id=\"8\">z</item>\r\n</config>\r\n"
            "<a>\r\n  <b k=\"1\" k=\"2\">v\r\n    <c>1</c>\r\n  </b>\r\n  <!-- note -->\r\n</a>\r\n");
}

// The current node: SEEK with FIRST, LAST or an index among the nodes found, and the sibling
// moves. Regression: after LOADFILE the current node no longer points into the freed tree.
TEST(XmlDocScripts, CurrentNodeAndSiblings) {
  TempDir work;
  write_file(work.path() + "/in.xml", "<r><i n=\"1\"/><i n=\"2\"/><i n=\"3\"/></r>");
  RunOptions options;
  options.cwd = work.path();
  const ScriptRun r = run_script(R"(
%A = @NEW(XMLDOC)
XMLDOC LOADFILE,%A,in.xml
WRITELINE CONSOLE,@XMLDOC(SEEK,%A,/r/i,LAST)@XMLDOC(VALUE,%A,"@n")[@XMLDOC(ISLAST,%A)][@XMLDOC(NEXT,%A)]
WRITELINE CONSOLE,@XMLDOC(S,%A,/r/i,1)@XMLDOC(VALUE,%A,"@n")[@XMLDOC(SEEK,%A,/r/i,-1)]
WRITELINE CONSOLE,@XMLDOC(F,%A)@XMLDOC(VALUE,%A,"@n")[@XMLDOC(ISFIRST,%A)][@XMLDOC(PREVIOUS,%A)]
WRITELINE CONSOLE,@XMLDOC(LAST,%A)@XMLDOC(PREVIOUS,%A)@XMLDOC(VALUE,%A,"@n")/@XMLDOC(COUNT,%A)
XMLDOC LOADFILE,%A,in.xml
WRITELINE CONSOLE,[@XMLDOC(VALUE,%A)][@OK()][@XMLDOC(NEXT,%A)][@XMLDOC(COUNT,%A)]
XMLDOC LOADFILE,%A,missing.xml
%Z = @OK()
WRITELINE CONSOLE,load=%Z
)", options);
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "13[1][]\r\n12[]\r\n11[1][]\r\n112/3\r\n[][][][0]\r\nload=\r\n");
}

// Errors: slot numbers, keywords found inside other words, relative paths without a current
// node, a SEEK index beyond the nodes found (a named exception, error 33).
TEST(XmlDocScripts, Errors) {
  struct Case {
    const char* label;
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"slot.range", "XMLDOC CREATE,5\n", "error  43"},
      {"slot.empty", "XMLDOC WRITE,1,/a,x\n", "error  43"},
      {"slot.in_use", "XMLDOC CREATE,1\nXMLDOC CREATE,1\n", "error  43"},
      {"command.ad", "XMLDOC CREATE,1\nXMLDOC AD,1\n", "error  14"},
      {"function.l", "XMLDOC CREATE,1\n%A = @XMLDOC(L,1)\n", "error  13"},
      {"relative.no_current", "XMLDOC CREATE,1\nXMLDOC WRITE,1,,v\n", "error  43"},
      {"seek.no_path", "XMLDOC CREATE,1\n%A = @XMLDOC(SEEK,1,)\n", "error   2"},
      {"seek.beyond", "XMLDOC CREATE,1\nXMLDOC ADD,1,/a/i,1\n%A = @XMLDOC(SEEK,1,/a/i,3)\n", "error  33"},
      {"keyword.missing", "XMLDOC\n", "error   2"},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run_script(c.source);
    ASSERT_TRUE(r.packed) << c.label << r.pack_output;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.label << ": " << r.err;
  }
}

}  // namespace
}  // namespace zrn::test
