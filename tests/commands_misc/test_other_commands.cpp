// The other commands run in-process: their errors and OK as scripts see them, the position
// reader, and ICOTOBMP leaving its target alone.
#include <filesystem>
#include <fstream>

#include "tests/commands_misc/misc_test_util.h"

namespace zrn::test {
namespace {

// A missing verb or required parameter is error 2; a verb at no table position error 14; DDE and
// HOTKEY need a dialog (error 22) and a complete DDE command is error 22 too.
TEST(OtherCommands, Errors) {
  check_script_rows({
      {"clipboard.no_verb", "CLIPBOARD", "", 2},
      {"clipboard.inside_clear", "CLIPBOARD E", "", 14},
      {"clipboard.unknown", "CLIPBOARD PASTE,x", "", 14},
      {"console.no_verb", "CONSOLE", "", 2},
      {"console.unknown", "CONSOLE SHOW", "", 14},
      {"dde.no_dialog", "DDE TERMINATE", "", 22},
      {"dde.terminate", "DIALOG\nDDE TERMINATE", "", 22},
      {"dde.link_one_parameter", "DIALOG\nDDE LINK,a", "", 2},
      {"dde.link_complete", "DIALOG\nDDE LINK,a,b", "", 22},
      {"dde.execute_none", "DIALOG\nDDE EXECUTE", "", 2},
      {"dde.execute_one", "DIALOG\nDDE EXECUTE,a", "", 22},
      {"dde.unknown_reads_two", "DIALOG\nDDE Z,a", "", 2},
      {"dde.x_inside_execute", "DIALOG\nDDE X,a", "", 22},
      {"dde.no_verb", "DIALOG\nDDE", "", 2},
      {"font.add", "FONT ADD,x.ttf", "", 14},
      {"font.no_verb", "FONT", "", 14},
      {"hotkey.no_dialog", "HOTKEY a,b", "", 22},
      {"hotkey.one_parameter", "DIALOG\nHOTKEY a", "", 2},
      {"htmlhelp.no_file", "HTMLHELP", "", 2},
      {"link.not_create", "LINK MAKE,a,b,c", "", 14},
      {"link.too_few", "LINK CREATE,a,b", "", 2},
      {"winhelp.no_file", "WINHELP", "", 2},
      {"icotobmp.nothing", "ICOTOBMP", "", 14},
      {"icotobmp.missing_icon", "ICOTOBMP /tmp/x.bmp,/nonexistent/zrn.ico", "", 14},
  });
}

// OK after each command (kept in %O before WRITELINE sets it): FONT clears it before its error;
// the commands with no counterpart report failure; CONSOLE sets it only when the flag changes.
TEST(OtherCommands, OkFlag) {
  check_script_rows({
      {"font.ok_false", "OPTION ERRORTRAP,T\nFONT REMOVE,x\n:T\n%O = @OK()\nWRITELINE CONSOLE,[%O][@ERROR()]",
       "[][14]\r\n", 0},
      {"hotkey.ok_false", "DIALOG\nHOTKEY a,b\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"htmlhelp.ok_false", "HTMLHELP x.chm,topic\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"link.ok_false", "LINK CREATE,a,b,c,d,e,f,7\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"winhelp.ok_false", "WINHELP x.hlp\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"android.ok_false", "ANDROID a,b,@UPPER(c),d\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"android.no_parameters", "ANDROID\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
      {"console.open_twice",
       "CONSOLE OPEN\n%O = @OK()\nWRITELINE CONSOLE,[%O]\nANDROID\nCONSOLE OPEN\n%O = @OK()\nWRITELINE CONSOLE,[%O]\n"
       "CONSOLE CLOSE\n%O = @OK()\nWRITELINE CONSOLE,[%O]",
       "[1]\r\n[]\r\n[1]\r\n", 0},
      {"console.close_when_closed", "ANDROID\nCONSOLE CLOSE\n%O = @OK()\nWRITELINE CONSOLE,[%O]", "[]\r\n", 0},
  });
}

// Each of the four positions is its number cut to 32 bits, or -1 when empty or not a number.
TEST(OtherCommands, PositionReader) {
  check_script_rows({
      {"pos.partial", "WINDOW 10,x", "10 -1 -1 -1\n", 0},
      {"pos.all", "WINDOW 1,-2,$10,4", "1 -2 16 4\n", 0},
      {"pos.empty_middle", "WINDOW ,5,,7", "-1 5 -1 7\n", 0},
      {"pos.cut_to_32_bits", "WINDOW 4294967297", "1 -1 -1 -1\n", 0},
      {"pos.none", "WINDOW", "-1 -1 -1 -1\n", 0},
  });
}

// No icon is converted on this platform: an existing icon file gives OK false and the target
// keeps its contents (it used to be overwritten by an empty image reported as success).
TEST(OtherCommands, IcoToBmpLeavesTargetAlone) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zrn_icotobmp_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string icon = (dir / "app.ico").string();
  const std::string target = (dir / "out.bmp").string();
  std::ofstream(icon) << "not really an icon";
  std::ofstream(target) << "keep me";
  const RunResult r = run_misc("ICOTOBMP " + target + "," + icon + ",0,32\n%O = @OK()\nWRITELINE CONSOLE,[%O]");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[]\r\n");
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  const RunResult fresh = run_misc("ICOTOBMP " + (dir / "new.bmp").string() + "," + icon);
  EXPECT_EQ(fresh.errno_value, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.bmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zrn::test
