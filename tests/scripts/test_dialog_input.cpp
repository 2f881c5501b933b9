// The dialog and input @functions in a packed application run without anyone to answer: each
// box writes its line to standard error and answers its default, each chooser is cancelled,
// and the pointer functions answer from the toolkit without waiting.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// Boxes echo "title: text" (the script's title by default) and answer the default button or
// an empty confirmed input; the folder chooser echoes and is cancelled.
TEST(DialogInputScripts, BoxesAnswerWithoutAWindow) {
  const ScriptRun r = run_script(
      "WRITELINE CONSOLE,[@MSGBOX(Save changes?,Editor,YESNOCANCEL,QUESTION,DEF2)]\n"
      "WRITELINE CONSOLE,[@MSGBOX(Done)]\n"
      "WRITELINE CONSOLE,[@INPUT(Your name,Bob)][@OK()]\n"
      "WRITELINE CONSOLE,[@DIRDLG(Pick a folder,/tmp)][@OK()]\n"
      "WRITELINE CONSOLE,[@KEY(F2)]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[7]\r\n[1]\r\n[][1]\r\n[][]\r\n[\x1Fq]\r\n");
  EXPECT_NE(r.err.find("Editor: Save changes?\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": Done\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": Your name\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Pick a folder: /tmp\n"), std::string::npos) << r.err;
}

// With the application object in place the cursor position is two integers and no button is
// down; the event parameters start at 0.
TEST(DialogInputScripts, PointerAndEventState) {
  const ScriptRun r = run_script(
      "WRITELINE CONSOLE,[@MOUSEDOWN(LMR)][@MSGPARAMS()]\n"
      "WRITELINE CONSOLE,@MOUSEPOS()\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.out.rfind("[][0|0]\r\n", 0), 0u) << r.out;
  const std::string pos = r.out.substr(9);
  const size_t bar = pos.find('|');
  ASSERT_NE(bar, std::string::npos) << pos;
  EXPECT_NE(pos.find_first_of("0123456789"), std::string::npos) << pos;
}

}  // namespace
}  // namespace zrn::test
