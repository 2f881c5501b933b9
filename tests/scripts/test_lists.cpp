// String lists in a packed application: inline text blocks, text resources of the container,
// and the runtime's sort order.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// LOADTEXT takes the quoted lines behind it raw: no variable or function is evaluated, and the
// first line that is no data line runs next.
TEST(Lists, LoadTextDataLinesRaw) {
  const ScriptRun r = run_script(
      "%A = 5\n"
      "LIST CREATE,1\n"
      "LIST LOADTEXT,1\n"
      "\"%A and @UPPER(x)\n"
      "\"  two, with commas\"\n"
      "WRITELINE CONSOLE,@COUNT(1)\n"
      "WRITELINE CONSOLE,@ITEM(1,0)\n"
      "%B = @ITEM(1,1)\n"
      "WRITELINE CONSOLE,[%B]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "2\r\n%A and @UPPER(x)\r\n[  two, with commas\"]\r\n");
}

// "#name" loads the container's TEXT resource of that name (extension dropped, any letter
// case); a missing one is error 37 and leaves the list alone.
TEST(Lists, ResourceListFromContainer) {
  RunOptions o;
  o.resources.push_back({"TEXT", "names", "anna\r\nbert\xE9\r\n"});
  const ScriptRun r = run_script(
      "LIST CREATE,1\n"
      "LIST LOADFILE,1,#NAMES.txt\n"
      "WRITELINE CONSOLE,@COUNT(1):@ITEM(1,1)\n"
      "LIST LOADFILE,1,#other.txt\n"
      "WRITELINE CONSOLE,not reached\n",
      o);
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "2:bert\xC3\xA9\r\n");
  EXPECT_NE(r.err.find("Run time error  37"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("at line   4"), std::string::npos) << r.err;
}

// Sorted lists, SORT and REVERSE use the accent-folding order: punctuation first, accents and
// case folded, digits compared one by one.
TEST(Lists, SortedAndReversedOrder) {
  const ScriptRun r = run_script(
      "LIST CREATE,1,SORTED\n"
      "LIST CREATE,2\n"
      "LIST CREATE,3\n"
      "LIST LOADTEXT,3\n"
      "\"Zoé\n"
      "\"zoe\n"
      "\"été\n"
      "\"Eva\n"
      "\"b10\n"
      "\"b9\n"
      "\"(b)\n"
      "LIST ASSIGN,1,3\n"
      "LIST ASSIGN,2,3\n"
      "LIST SORT,2\n"
      "WRITELINE CONSOLE,@TEXT(1)\n"
      "WRITELINE CONSOLE,@TEXT(2)\n"
      "LIST REVERSE,2\n"
      "WRITELINE CONSOLE,@TEXT(2)\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  const std::string sorted = "(b)\r\nb10\r\nb9\r\nété\r\nEva\r\nzoe\r\nZoé\r\n";
  EXPECT_EQ(r.out, sorted + "\r\n" + sorted + "\r\n" +
                       "Zoé\r\nzoe\r\nEva\r\nété\r\nb9\r\nb10\r\n(b)\r\n\r\n");
}

// COPY puts the list's text on the clipboard; PASTE replaces another list's items by it.
TEST(Lists, CopyAndPasteThroughClipboard) {
  const ScriptRun r = run_script(
      "LIST CREATE,1\n"
      "LIST ADD,1,a\n"
      "LIST ADD,1,b\n"
      "LIST COPY,1\n"
      "LIST CREATE,2\n"
      "LIST ADD,2,old\n"
      "LIST PASTE,2\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,%Z[@TEXT(2)]@INDEX(2)\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "1[a\r\nb\r\n]0\r\n");
}

}  // namespace
}  // namespace zrn::test
