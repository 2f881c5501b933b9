/*
 * Checks the step that turns readable script source into the compiled form, first line by line and
 * then for the complete keyword lists. Expected lines are built from opcode positions and function
 * codes. The last test also sends the translated lines through the packer and the unpacker, so the
 * bytes written here must survive the codec unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/compiled_script.h"
#include "engine/keywords/keywords.h"
#include "tools/zrnpack/translate.h"

namespace zrn::pack {
namespace {

// Takes the position in the command list, not the opcode: op(8) for ELSE is "_8".
std::string op(int k) { return std::string("_") + static_cast<char>(48 + k); }
// Takes the code itself. Codes above 127 may turn negative as char but still append exactly one
// byte, 0xC4 for 196.
std::string fn(int code) { return std::string("@_") + static_cast<char>(code); }

// Readable lines become compiled lines: commands by opcode, built-in calls by code byte outside
// double quotes; labels, variables, user commands and unknown names stay as written.
TEST(Translate, LineForms) {
  struct Row {
    const char* label;
    std::string in;
    std::string out;
  } rows[] = {
      {"command.params", "INFO Hello", "_H Hello"},
      {"command.alone", "stop", op(44)},
      {"command.indented", "    else", op(8)},
      {"command.tab", "INFO\tx", "_H x"},
      {"command.prefix_only", "INFOX a", "INFOX a"},
      {"user.command", "MYCMD a b", "MYCMD a b"},
      {"label.kept", ":start here", ":start here"},
      {"label.globals", ": @10", ": @10"},
      {"comment.hash", "  # note INFO", ""},
      {"empty.blank", "   ", ""},
      {"assign.function", "%A = @len(abc)", "%A = " + fn(113) + "(abc)"},
      {"assign.nested", "%A = @upper(@trim( x ))", "%A = " + fn(164) + "(" + fn(162) + "( x ))"},
      {"quoted.kept", "INFO \"@len(x)\" @len(y)", "_H \"@len(x)\" " + fn(113) + "(y)"},
      {"unknown.function", "INFO @mine(1)", "_H @mine(1)"},
      {"no.bracket", "INFO @len x", "_H @len x"},
      {"compiled.kept", "_H already", "_H already"},
      {"code.above_127", "%X = @reseal(1)", "%X = " + fn(196) + "(1)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // INFO is command 24, hence the 'H' (48 + 24 = 72) in the expected lines.
    EXPECT_EQ(translate_line(r.in), r.out);
  }
  // CR LF counts as one break. The byte-order mark is dropped only at the very start of the text;
  // later it is ordinary content.
  EXPECT_EQ(translate_source("a\r\nb\rc\n\xEF\xBB\xBF"), (std::vector<std::string>{"a", "b", "c", "\xEF\xBB\xBF"}));
  EXPECT_EQ(translate_source("\xEF\xBB\xBFINFO x\n"), std::vector<std::string>{"_H x"});
}

// Every command and every function code goes through translation, packing and unpacking intact.
TEST(Translate, EveryOpcodeAndFunctionCodeRoundTrips) {
  std::vector<std::string> source, expected;
  for (int k = 0; k < kCommandCount; ++k) {
    source.push_back(MAINWIN().command_name(k) + " p");
    expected.push_back(op(k) + " p");
  }
  for (int code = kFirstFunctionCode; code <= kLastFunctionCode; ++code) {
    // This code has no name, so the source line would hold a bare "@(1)" with nothing to
    // translate.
    if (code == kUnassignedFunctionCode) continue;
    source.push_back("%A = @" + function_name_of_code(code) + "(1)");
    expected.push_back("%A = " + fn(code) + "(1)");
  }
  std::string text;
  for (const std::string& l : source) text += l + "\n";
  std::vector<std::string> compiled = translate_source(text);
  // Stops before packing, so a failure further down points to the codec and not to the
  // translation.
  ASSERT_EQ(compiled, expected);
  std::vector<std::string> back;
  ASSERT_EQ(codec::unpack_compiled_script(codec::pack_compiled_script(compiled), back), codec::ScriptCheck::kOk);
  EXPECT_EQ(back, expected);
}

}  // namespace
}  // namespace zrn::pack
