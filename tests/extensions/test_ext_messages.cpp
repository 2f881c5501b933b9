// The services the dialog code uses for extension elements, in-process: the element type's
// extension, message blocks to CommandProc, queries through FuncProc and StatProc. This
// program's PLGPUB is the extension test key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ext/ext_host.h"
#include "tests/engine/engine_test_util.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn {
namespace {

const std::string kExtDir = ZRN_TEST_EXTENSION_DIR;

struct Seen {
  std::vector<std::string> front_labels;
  int32_t gauge = -2, unknown = -2;
  bool sent = false, sent_out_of_range = true, queried = false;
  int32_t status = 99, query_status = 99;
  std::string answer;
} g_seen;

// Stands in for the dialog code while the run holds the extension.
void probe(Level&) {
  for (size_t i = 0; i < 14 && i < LABELINDEX.size(); ++i)
    g_seen.front_labels.push_back(LABELINDEX[i].name);
  g_seen.gauge = ext_for_element_type("T13");
  g_seen.unknown = ext_for_element_type("NONE");
  g_seen.sent = ext_send_message(g_seen.gauge, {"DIALOG", "SET", "G1", "42"}, g_seen.status);
  int32_t unused = 0;
  g_seen.sent_out_of_range = ext_send_message(7, {"DIALOG", "CLEAR", "G1"}, unused);
  g_seen.queried = ext_send_query(g_seen.gauge, {"DLGTEXT", "G1"}, g_seen.answer,
                                  &g_seen.query_status);
}
constexpr CommandEntry kProbe[] = {{'0', probe}};  // BEEP's opcode

TEST(ExtMessages, ElementMessagesReachTheExtension) {
  test::TempDir dir;
  for (const char* f : {"zrn64exttest.so", "zrn64exttest.so.sig"})
    test::write_file(dir.path() + "/" + f, test::read_file(kExtDir + "/" + f));
  const std::string log = dir.path() + "/ext.log";
  ::setenv("ZRNEXTTEST_LOG", log.c_str(), 1);
  ::setenv("ZRNEXTTEST_ANS_DLGTEXT", "R:G1", 1);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);

  register_builtin_handlers();
  install_group(HandlerGroup{"probe", kProbe, {}});
  SCRIPT = test::compile(
      "EXTERNAL zrnexttest,XCMD|~T1|~T2|~T3|~T4|~T5|~T6|~T7|~T8|~T9|~T10|~T11|~T12|~T13\n"
      "BEEP\n");
  STARTRUN({});
  const int32_t err = ERRNO;
  ENDRUN();
  ASSERT_EQ(err, 0);

  // Names enter the label index in front, one after the other: the last one ends up first.
  ASSERT_EQ(g_seen.front_labels.size(), 14u);
  EXPECT_EQ(g_seen.front_labels[0], "~T13");
  EXPECT_EQ(g_seen.front_labels[12], "~T1");
  EXPECT_EQ(g_seen.front_labels[13], "XCMD");
  EXPECT_EQ(g_seen.gauge, 0);
  EXPECT_EQ(g_seen.unknown, -1);
  EXPECT_TRUE(g_seen.sent);
  EXPECT_EQ(g_seen.status, 0);
  EXPECT_FALSE(g_seen.sent_out_of_range);
  EXPECT_TRUE(g_seen.queried);
  EXPECT_EQ(g_seen.answer, "R:G1");
  EXPECT_EQ(g_seen.query_status, 0);
  // Element messages carry their own first text whatever the block form.
  const std::string text = test::read_file(log);
  // "DIALOG" "SET" "G1" "42" and "DLGTEXT" "G1", each text and the block NUL-terminated.
  EXPECT_NE(text.find("- D 4449414c4f4700" "53455400" "473100" "343200" "00\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("- F 444c4754455854" "00" "473100" "00\n"), std::string::npos) << text;
}

// "*" items fill the free window-message slots in order ("!" anywhere in the event part marks
// the message handled and is removed); once all four are taken further items change nothing.
TEST(ExtMessages, MessageHookItemsFillFreeSlots) {
  test::TempDir dir;
  for (const char* f : {"zrn64exttest.so", "zrn64exttest.so.sig"})
    test::write_file(dir.path() + "/" + f, test::read_file(kExtDir + "/" + f));
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  register_builtin_handlers();
  install_group(HandlerGroup{"probe", kProbe, {}});
  SCRIPT = test::compile("EXTERNAL zrnexttest,*$10.EV1|*0x11.E!V2|XCMD|*12.EV3!|*13.EV4|*14.EV5\n");
  STARTRUN({});
  const int32_t err = ERRNO;
  const std::array<int32_t, 4> ids = MSGID;
  const std::array<std::string, 4> events = MSGEVENT;
  const std::array<bool, 4> handled = MSGHANDLED;
  ENDRUN();
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ids, (std::array<int32_t, 4>{16, 17, 12, 13}));
  EXPECT_EQ(events, (std::array<std::string, 4>{"EV1", "EV2", "EV3", "EV4"}));
  EXPECT_EQ(handled, (std::array<bool, 4>{false, true, true, false}));
}

}  // namespace
}  // namespace zrn
