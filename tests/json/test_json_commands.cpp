// The JSON and AI commands and their @functions as scripts use them, run in-process.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/ai/ai_client.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

std::string lines_of(const RunResult& r) { return r.out; }

// A document in a file the script loads (quotes inside parameters are the scanner's).
std::string doc_file(const std::string& text) {
  static int n = 0;
  const std::string path =
      std::filesystem::temp_directory_path() / ("zrnjsondoc" + std::to_string(::getpid()) + "_" +
                                                std::to_string(n++) + ".json");
  std::ofstream(path) << text;
  return path;
}

// Sub-commands and @JSON keywords on one document; each row prints one value between brackets.
TEST(JsonCommands, ScriptResults) {
  const std::string file = doc_file(R"({"a":1,"b":[true,1.5,{"c":null}]})");
  const RunResult r = run(
      "JSON LOADFILE,1," + file + "\n"
      "WRITELINE CONSOLE,[@JSON(VALUE,1,b[0])][@JSON(VALUE,1,b[1])][@JSON(VALUE,1,b.2)]\n"
      "WRITELINE CONSOLE,[@JSON(COUNT,1,b)][@JSON(COUNT,1,missing)][@OK()]\n"
      "WRITELINE CONSOLE,[@JSON(KEYS,1,)][@JSON(TYPE,1,b[2].c)][@JSON(TYPE,1,zz)][@JSON(EXISTS,1,a)]\n"
      "JSON SET,1,a,3\n"
      "JSON SETRAW,1,n,12\n"
      "JSON ADD,1,tags,red\n"
      "WRITELINE CONSOLE,[@JSON(STRING,1,)]\n"
      "WRITELINE CONSOLE,[@JSON(VALUES,1,,n,a,nope,)][@JSON(TYPE,1,n)][@JSON(TYPE,1,a)][@JSON(VALUES,1,,nope,n)]\n"
      "WRITELINE CONSOLE,[@JSON(VALUE,1,missing)][@OK()]\n"
      "WRITELINE CONSOLE,[@JSON(VALUE,9,a)][@OK()][@JSON(VALUE,x,a)][@JSON(VALUE,2,a)]\n"
      "JSON PARSE,1,not json\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z][@JSON(VALUE,1,a)]\n"
      "JSON DELETE,1,q.r\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]\n"
      "JSON CLEAR,1\n"
      "WRITELINE CONSOLE,[@JSON(STRING,1,,PRETTY)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(lines_of(r),
            "[1][1.5][{\"c\":null}]\r\n"
            "[3][0][1]\r\n"
            "[a|b][null][][1]\r\n"
            "[{\"b\":[true,1.5,{\"c\":null}],\"a\":\"3\",\"n\":12,\"tags\":[\"red\"]}]\r\n"
            "[12|3|][number][string][|12]\r\n"
            "[][]\r\n"
            "[][][][]\r\n"
            "[][3]\r\n"
            "[]\r\n"
            "[{}]\r\n");
  std::filesystem::remove(file);
  // Quote characters come from a variable: the scanner takes quotes in the line as its own.
  const RunResult q = run("%Q = @CHR(34)\n"
                          "JSON PARSE,1,{%Qk%Q:\"[1,2]\"}\n"
                          "WRITELINE CONSOLE,[@JSON(STRING,1,)]\n");
  EXPECT_EQ(q.out, "[{\"k\":[1,2]}]\r\n");
}

// Error numbers: 2 for a missing parameter, 14 for a bad slot or keyword or path, 43 for an
// empty slot; each row is its own run.
TEST(JsonCommands, ErrorNumbers) {
  struct Row {
    const char* label;
    const char* script;
    int32_t error;
  } rows[] = {
      {"keyword.missing", "JSON", 2},
      {"slot.zero", "JSON CLEAR,0", 14},
      {"slot.word", "JSON CLEAR,x", 14},
      {"slot.empty", "JSON SET,3,a,b", 43},
      {"keyword.unknown.empty_slot", "JSON FOO,3,a", 43},
      {"parse.no_text", "JSON PARSE,1", 2},
      {"set.no_path", "JSON PARSE,1,{}\nJSON SET,1", 2},
      {"keyword.unknown", "JSON PARSE,1,{}\nJSON FOO,1,a", 14},
      {"set.bad_index", "JSON PARSE,1,[1]\nJSON SET,1,[x],y", 14},
      {"setraw.bad", "JSON PARSE,1,{}\nJSON SETRAW,1,a,{", 14},
      {"add.not_array", "JSON PARSE,1,\"[1]\"\nJSON ADD,1,[0],x", 14},
      {"function.keyword", "JSON PARSE,1,{}\nWRITELINE CONSOLE,@JSON(FOO,1,a)", 14},
  };
  for (const Row& row : rows) EXPECT_EQ(run(row.script).errno_value, row.error) << row.label;
}

// SAVEFILE and LOADFILE through script paths; a missing file is OK false without an error.
TEST(JsonCommands, SaveAndLoadFile) {
  char tmpl[] = "/tmp/zrnjsoncmdXXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const RunResult r = run("JSON PARSE,1,\"[1,[]]\"\n"
                          "JSON SAVEFILE,1," + dir + "/p.json,pretty\n"
                          "JSON LOADFILE,2," + dir + "/p.json\n"
                          "%Z = @OK()\n"
                          "WRITELINE CONSOLE,[%Z][@JSON(STRING,2,)]\n"
                          "JSON LOADFILE,3," + dir + "/none.json\n"
                          "%Z = @OK()\n"
                          "WRITELINE CONSOLE,[%Z]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[1][[1,[]]]\r\n[]\r\n");
  std::ifstream in(dir + "/p.json");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "[\n  1,\n  [\n  ]\n]\n");
  std::filesystem::remove_all(dir);
}

// The AI command's settings and errors as a script sees them (no transport on this platform).
TEST(AiCommands, ScriptResults) {
  for (const char* v : {"AI_PROVIDER", "ANTHROPIC_MODEL", "ANTHROPIC_API_KEY", "ZRNIA_ENDPOINT"})
    ::unsetenv(v);
  GAICONFIGURED = false;
  GAIKEY.clear();
  GAIMODEL.clear();
  const RunResult r = run(
      "WRITELINE CONSOLE,[@AI(hello)][@OK()][@AI(ERROR)]\n"
      "AI KEY,abc\n"
      "WRITELINE CONSOLE,[@AI(hello)][@AI(error)]\n"
      "AI CONFIG,anthropic,some-model\n"
      "WRITELINE CONSOLE,[@AI(ASK,status)][@AI(ERROR)][@AI(STATUS)][@AI(STREAMING)][@AI(CHUNK)]\n"
      "AI STREAM,hi,EVENT\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z][@AI(ERROR)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out,
            "[][][cle API absente (ANTHROPIC_API_KEY ou: ai key,...)]\r\n"
            "[][modele non defini (ai config,anthropic,<modele>)]\r\n"
            "[][HTTPS interne non disponible sur cette plateforme][0][0][]\r\n"
            "[][streaming IA non disponible sur cette plateforme]\r\n");
  EXPECT_EQ(run("AI JSON,prompt,9").errno_value, 14);
  EXPECT_EQ(run("AI SYSTEMSEALED").errno_value, 14);
  EXPECT_EQ(run("AI NOPE").errno_value, 14);
  EXPECT_EQ(run("AI").errno_value, 2);
  GAIKEY.clear();
  GAIMODEL.clear();
  GAICONFIGURED = false;
  GAIPROVIDER = "anthropic";
}

}  // namespace
}  // namespace zrn::test
