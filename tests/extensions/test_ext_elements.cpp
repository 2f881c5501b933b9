// Extension element types in dialogs: the DIALOG messages and queries the runtime sends, byte
// for byte as the test extension logs them, and how their statuses and answers are used.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

const std::string kExtDir = ZRN_TEST_EXTENSION_DIR;

std::string hex(const std::string& bytes) { return hex_bytes(bytes); }

// The log's entries of one kind, as bytes.
std::vector<std::string> entries(const std::string& log, const std::string& kind) {
  std::vector<std::string> out;
  size_t pos = 0;
  const std::string prefix = "- " + kind + " ";
  while (pos < log.size()) {
    size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(pos, end - pos);
    if (line.rfind(prefix, 0) == 0) {
      const std::string h = line.substr(prefix.size());
      std::string bytes;
      for (size_t i = 0; i + 1 < h.size(); i += 2) bytes += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
      out.push_back(bytes);
    }
    pos = end + 1;
  }
  return out;
}

std::string block(std::initializer_list<std::string> items, int extra_nuls) {
  std::string b;
  for (const std::string& i : items) { b += i; b += '\0'; }
  b.append(static_cast<size_t>(extra_nuls), '\0');
  return b;
}

struct ExtRun {
  ScriptRun run;
  std::string log;
};

ExtRun run_with_extension(const std::string& body, std::vector<std::pair<std::string, std::string>> env = {}) {
  auto dir = std::make_shared<TempDir>();
  for (const char* f : {"zrn64exttest.so", "zrn64exttest.so.sig"})
    write_file(dir->path() + "/" + f, read_file(kExtDir + "/" + f));
  RunOptions o;
  o.cwd = dir->path();
  env.emplace_back("ZRNEXTTEST_LOG", dir->path() + "/ext.log");
  o.env = env;
  o.pack_options = {"--runtime", ZRN_TEST_RUNTIME_TESTKEY};
  ExtRun r;
  r.run = run_script("EXTERNAL zrnexttest,XCMD|~KNOB\nDIALOG CREATE,Main,-1,0,300,200\n" + body, o);
  r.log = read_file(dir->path() + "/ext.log");
  return r;
}

// The element's whole conversation: SETPARENT, ADD with the script's items and four NULs, the
// tip query, SET, the two queries, the two SETPOS of a script SETPOS, REMOVE; DETACH is refused
// before it reaches the extension.
TEST(ExtElements, MessagesByteForByte) {
  const ExtRun r = run_with_extension(
      "DIALOG ADD,knob,K1,10,20,50,60,Gain,RED\n"
      "DIALOG SET,K1,42\n"
      "WRITELINE CONSOLE,[@DLGTEXT(K1)][@DLGPOS(K1,TLWHI)]\n"
      "DIALOG SETPOS,K1,30,-1,-1,-1\n"
      "OPTION ERRORTRAP,E\nDIALOG DETACH,K1\n:E\nOPTION ERRORTRAP,\n"
      "WRITELINE CONSOLE,[@ERROR(E)][@DLGTEXT(K1)]\n"
      "DIALOG REMOVE,K1\n",
      {{"ZRNEXTTEST_ANS_DLGTEXT", "hello"}, {"ZRNEXTTEST_ANS_DLGPOS", "1|2|3|4|5000000000"},
       {"ZRNEXTTEST_ANS_GETTIP", "tip"}});
  ASSERT_TRUE(r.run.packed) << r.run.pack_output;
  EXPECT_EQ(r.run.out, "[hello][1|2|3|4|%5000000000]\r\n[42][hello]\r\n") << r.run.err;
  const std::vector<std::string> d = entries(r.log, "D");
  ASSERT_EQ(d.size(), 6u) << r.log;
  EXPECT_EQ(d[0].rfind(std::string("DIALOG\0SETPARENT\0", 17), 0), 0u);
  EXPECT_EQ(d[0].substr(d[0].size() - 2), std::string("\0\0", 2));  // no DESIGN, then the end
  EXPECT_EQ(hex(d[1]), hex(block({"DIALOG", "ADD", "knob", "K1", "10", "20", "50", "60", "Gain", "RED"}, 4)));
  EXPECT_EQ(hex(d[2]), hex(block({"DIALOG", "SET", "K1", "42"}, 1)));
  EXPECT_EQ(hex(d[3]), hex(block({"DIALOG", "SETPOS", "K1", "30", "20", "50", "60"}, 1)));
  EXPECT_EQ(hex(d[4]), hex(d[3]));
  EXPECT_EQ(hex(d[5]), hex(block({"DIALOG", "REMOVE", "K1"}, 1)));
  const std::vector<std::string> f = entries(r.log, "F");
  ASSERT_GE(f.size(), 3u) << r.log;
  EXPECT_EQ(hex(f[0]), hex(block({"GETTIP"}, 1)));
  EXPECT_EQ(hex(f[1]), hex(block({"DLGTEXT", "K1"}, 1)));
  EXPECT_EQ(hex(f[2]), hex(block({"DLGPOS", "K1"}, 1)));
}

// ADD's status: positive is the error and the element stays; negative clears OK; a raise is 27.
// REMOVE's negative status clears OK without an error.
TEST(ExtElements, StatusRules) {
  struct Case { const char* label; const char* status; const char* expected; };
  const Case cases[] = {
      {"add.positive", "5", "[5][x][1]"},
      {"add.negative", "-1", "[0][][1]"},
      {"add.raises", "throw", "[27][x][1]"},
  };
  for (const Case& c : cases) {
    const ExtRun r = run_with_extension(
        "%K = x\nOPTION ERRORTRAP,E\nDIALOG ADD,KNOB,K1,10,20,50,60\n%K = @OK()\n:E\n"
        "WRITELINE CONSOLE,[@ERROR(E)][%K][@DLGTEXT(K1)]\n",
        {{"ZRNEXTTEST_DLG_ADD", c.status}, {"ZRNEXTTEST_ANS_DLGTEXT", "1"}});
    EXPECT_EQ(r.run.out, std::string(c.expected) + "\r\n") << c.label << r.run.err;
  }
  const ExtRun removed = run_with_extension(
      "DIALOG ADD,KNOB,K1,10,20,50,60\nDIALOG REMOVE,K1\n%K = @OK()\nWRITELINE CONSOLE,[%K][@ERROR(E)]\n",
      {{"ZRNEXTTEST_DLG_REMOVE", "-2"}});
  EXPECT_EQ(removed.run.out, "[][0]\r\n") << removed.run.err;
}

}  // namespace
}  // namespace zrn::test
