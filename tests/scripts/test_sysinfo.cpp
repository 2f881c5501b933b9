// @SYSINFO in a packed application: every field answers, and the answers are sane for the
// machine and the offscreen screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

bool is_number(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// One line per keyword; screen values come from the toolkit's primary screen, the rectangle
// from the same size, memory and uptime from the system.
TEST(SysInfoScripts, FieldsPresentAndSane) {
  const std::vector<std::string> words = {
      "WINVER", "SCREENWIDTH", "SCREENHEIGHT", "WIN32", "PIXPERIN", "FREEMEM", "QVVER",
      "WINBOOT", "THEMED", "LANGUAGE", "ISNT", "WININFO", "SCREENRECT", "DESKTOPRECT", "INIDE",
      "MACHINEID"};
  std::string source;
  for (const std::string& w : words) source += "WRITELINE CONSOLE,[@SYSINFO(" + w + ")]\n";
  RunOptions options;
  options.env = {{"LANGUAGE", "fr"}};
  const ScriptRun r = run_script(source, options);
  ASSERT_TRUE(r.packed) << r.pack_output;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> v;
  for (size_t at = 0, end; (end = r.out.find("]\r\n", at)) != std::string::npos; at = end + 3)
    v.push_back(r.out.substr(at + 1, end - at - 1));
  ASSERT_EQ(v.size(), words.size()) << r.out;

  EXPECT_FALSE(v[0].empty()) << "WINVER";
  EXPECT_NE(v[0].find('.'), std::string::npos) << v[0];
  ASSERT_TRUE(is_number(v[1]) && is_number(v[2])) << v[1] << " " << v[2];
  EXPECT_GT(std::stoi(v[1]), 0);
  EXPECT_GT(std::stoi(v[2]), 0);
  EXPECT_EQ(v[3], "1");
  EXPECT_EQ(v[4], "96") << "offscreen screens are fixed at 96 dpi";
  ASSERT_TRUE(is_number(v[5])) << v[5];
  EXPECT_GT(std::stoll(v[5]), 0);
  EXPECT_EQ(v[6], "6.1");
  EXPECT_GT(std::stod(v[7]), 0.0) << v[7];
  EXPECT_LT(std::stod(v[7]), 36500.0) << v[7];
  EXPECT_EQ(v[8], "");
  EXPECT_EQ(v[9], "$0C");
  EXPECT_EQ(v[10], "");
  EXPECT_EQ(v[11], "");
  EXPECT_EQ(v[12], "0|0|" + v[1] + "|" + v[2]);
  EXPECT_EQ(v[13], "0|0|0|0");
  EXPECT_EQ(v[14], "");
  EXPECT_EQ(v[15].size(), 64u);
  EXPECT_EQ(v[15].find_first_not_of("0123456789abcdef"), std::string::npos) << v[15];
}

}  // namespace
}  // namespace zrn::test
