#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/json/json_doc.h"
#include "commands/json/json_format.h"

namespace zrn {
namespace {

class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override { json_reset_slots(); }
  void TearDown() override { json_reset_slots(); }
  void load(const std::string& text) {
    JSON[0] = json_parse(text);
    ASSERT_TRUE(JSON[0]) << text;
  }
  std::string doc() { return json_format(*JSON[0], false); }
};

// The two text forms, exactly: " : ", two-blank steps, "{}" and a two-line empty array,
// short escapes and upper-case \u00XX, bytes from 128 and the slash unchanged.
TEST_F(JsonTest, FormsCompactAndPretty) {
  load(R"({"a":1,"b":[true,null,{"c":"x"}],"e":{},"f":[],"s":"q\"\\\/\b\t\n\f\r\u0001\u001fé"})");
  EXPECT_EQ(json_format(*JSON[0], false),
            R"({"a":1,"b":[true,null,{"c":"x"}],"e":{},"f":[],"s":"q\"\\/\b\t\n\f\r\u0001\u001Fé"})");
  EXPECT_EQ(json_format(*JSON[0], true),
            "{\n"
            "  \"a\" : 1,\n"
            "  \"b\" : [\n"
            "    true,\n"
            "    null,\n"
            "    {\n"
            "      \"c\" : \"x\"\n"
            "    }\n"
            "  ],\n"
            "  \"e\" : {},\n"
            "  \"f\" : [\n"
            "  ],\n"
            "  \"s\" : \"q\\\"\\\\/\\b\\t\\n\\f\\r\\u0001\\u001Fé\"\n"
            "}");
  EXPECT_EQ(json_format(JsonValue::array(), true), "[\n]");
  EXPECT_EQ(json_format(JsonValue::object(), true), "{}");
}

// Numbers: integers stay integers (64 bits, unsigned too), doubles read back as doubles,
// non-finite values (which JSON cannot hold) are null.
TEST_F(JsonTest, NumbersAndNonFinite) {
  load(R"([9223372036854775807,-9223372036854775808,18446744073709551615,1.5,2.0,1e300,-0.25])");
  EXPECT_EQ(doc(), "[9223372036854775807,-9223372036854775808,18446744073709551615,1.5,2.0,1e+300,-0.25]");
  JsonValue v = JsonValue::array({std::numeric_limits<double>::infinity(), std::nan("")});
  EXPECT_EQ(json_format(v, false), "[null,null]");
}

// Deep documents: the formatter has no recursion limit; the parser refuses nesting past its cap.
TEST_F(JsonTest, DeepNesting) {
  JsonValue deep = JsonValue::array();
  JsonValue* cur = &deep;
  for (int i = 0; i < 100000; ++i) {
    cur->push_back(JsonValue::array());
    cur = &cur->back();
  }
  EXPECT_EQ(json_format(deep, false).size(), 200002u);
  const std::string ok_text = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  EXPECT_TRUE(json_parse(ok_text));
  EXPECT_FALSE(json_parse("[" + ok_text + "]"));
  EXPECT_TRUE(json_parse(R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])"));
  // A destructor or copy of the deep value built in code must not be what breaks either.
  JsonValue copy = JsonValue::array();
  copy.push_back(1);
  deep = JsonValue();
}

// Parse failures give nothing (never an exception): bad text, empty text, trailing garbage.
TEST_F(JsonTest, ParseFailures) {
  for (const char* text : {"", "   ", "{", "{\"a\":}", "[1,2] x", "nope", "{'a':1}"})
    EXPECT_FALSE(json_parse(text)) << text;
  EXPECT_TRUE(json_parse(" \"plain\" "));
  // A raw NUL ends nothing: the parser would stop there and accept what stands before it.
  using namespace std::string_literals;
  for (const std::string& text : {"{\"a\":1}\0{\"b\":2}"s, "[1]\0garbage"s, "[1]\0"s, "\"a\0b\""s})
    EXPECT_FALSE(json_parse(text)) << text.size();
}

// Paths: "[" reads as "." and "]" is dropped; lookups on objects by name, on arrays by index.
TEST_F(JsonTest, FindPath) {
  load(R"({"items":[{"name":"a"},{"name":"b"}],"n":1})");
  for (const char* p : {"items[1].name", "items.1.name", "items[1]name"})
    EXPECT_EQ(JSONVALUETEXT(JSONFINDPATH(1, p)), "b") << p;
  EXPECT_EQ(JSONFINDPATH(1, ""), JSON[0].get());
  for (const char* p : {"items[2]", "items[-1]", "items[x]", "n.x", "missing"})
    EXPECT_EQ(JSONFINDPATH(1, p), nullptr) << p;
  EXPECT_EQ(JSONFINDPATH(2, ""), nullptr);
  EXPECT_EQ(JSONFINDPATH(9, ""), nullptr);
}

// SET creates inner objects, moves a replaced member to the end, appends past an array's end,
// and refuses bad segments with error 14; SETRAW parses its value.
TEST_F(JsonTest, SetPath) {
  load("{}");
  EXPECT_EQ(JSONSETPATH(1, "a.b.c", "x", false).ok, true);
  EXPECT_EQ(doc(), R"({"a":{"b":{"c":"x"}}})");
  JSONSETPATH(1, "a.b", "y", false);
  EXPECT_EQ(doc(), R"({"a":{"b":"y"}})");
  load(R"({"a":1,"b":2})");
  JSONSETPATH(1, "a", "3", false);
  EXPECT_EQ(doc(), R"({"b":2,"a":"3"})");
  load(R"({"list":[1,2]})");
  JSONSETPATH(1, "list[5]", "x", false);
  JSONSETPATH(1, "list[-1]", "y", false);
  JSONSETPATH(1, "list[0]", "z", false);
  EXPECT_EQ(doc(), R"({"list":["z",2,"x","y"]})");
  struct Row {
    const char* label;
    const char* path;
    const char* value;
    bool raw;
    int error;
  } rows[] = {
      {"index.word", "list[x]", "y", false, 14},   {"inner.scalar", "list.1.q", "y", false, 14},
      {"empty.first", "[0]", "x", false, 14},      {"empty.inner", "a..b", "x", false, 14},
      {"raw.bad", "n", "not json", true, 14},
  };
  for (const Row& r : rows) {
    JsonResult res = JSONSETPATH(1, r.path, r.value, r.raw);
    EXPECT_FALSE(res.ok) << r.label;
    EXPECT_EQ(res.error, r.error) << r.label;
  }
  JSONSETPATH(1, "n", "12", true);
  EXPECT_TRUE(JSONFINDPATH(1, "n")->is_number_integer());
  JSONSETPATH(1, "s", "12", false);
  EXPECT_TRUE(JSONFINDPATH(1, "s")->is_string());
  EXPECT_EQ(JSONSETPATH(3, "a", "x", false).error, 43);
}

// DELETE: a missing inner step is OK false without an error; a missing last member is fine;
// an empty first segment on an array document is error 14.
TEST_F(JsonTest, DeletePath) {
  load(R"({"a":{"x":1},"l":[1,2,3]})");
  JsonResult r = JSONDELETEPATH(1, "q.b");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(JSONDELETEPATH(1, "a.b").ok);
  EXPECT_TRUE(JSONDELETEPATH(1, "l[1]").ok);
  EXPECT_TRUE(JSONDELETEPATH(1, "[0]").ok);  // object document: nothing to remove
  EXPECT_EQ(JSONDELETEPATH(1, "l[7]").error, 14);
  EXPECT_TRUE(JSONDELETEPATH(1, "a.x").ok);
  EXPECT_EQ(doc(), R"({"a":{},"l":[1,3]})");
  load("[1,2]");
  EXPECT_EQ(JSONDELETEPATH(1, "[0]").error, 14);
  EXPECT_EQ(JSONVALUETEXT(JSONFINDPATH(1, "[0]")), "1");
}

// ADD makes the array when the path finds nothing, appends strings, refuses non-arrays.
TEST_F(JsonTest, AddItem) {
  load(R"({"s":"str"})");
  EXPECT_TRUE(JSONADDITEM(1, "tags", "red").ok);
  EXPECT_TRUE(JSONADDITEM(1, "tags", "red").ok);
  EXPECT_TRUE(JSONADDITEM(1, "deep.list", "1").ok);
  EXPECT_EQ(doc(), R"({"s":"str","tags":["red","red"],"deep":{"list":["1"]}})");
  EXPECT_EQ(JSONADDITEM(1, "s", "x").error, 14);
}

// Value texts: booleans as 1/0, doubles by the runtime's float form, containers compact.
TEST_F(JsonTest, ValueText) {
  load(R"({"t":true,"f":false,"d":1.5,"i":-3,"z":null,"o":{"a":[1]},"s":"a\"b"})");
  struct Row {
    const char* path;
    const char* text;
  } rows[] = {{"t", "1"}, {"f", "0"}, {"d", "1.5"}, {"i", "-3"},
              {"z", ""},  {"o", R"({"a":[1]})"}, {"s", "a\"b"}, {"missing", ""}};
  for (const Row& r : rows) EXPECT_EQ(JSONVALUETEXT(JSONFINDPATH(1, r.path)), r.text) << r.path;
}

// A save onto a link writes the link's target, as every save of the runtime does.
TEST_F(JsonTest, SaveFileWritesThroughALink) {
  char tmpl[] = "/tmp/zrnjsonXXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::ofstream(dir + "/target.json") << "old";
  std::filesystem::create_symlink("target.json", dir + "/link.json");
  load("[1]");
  ASSERT_TRUE(json_save_file(*JSON[0], dir + "/link.json", false));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.json"));
  std::ifstream in(dir + "/target.json");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "[1]\n");
  std::filesystem::remove_all(dir);
}

// SAVEFILE writes the text and a line feed, replacing the file in one step; python reads
// back what we wrote equal to what we read.
TEST_F(JsonTest, SaveFileAndPythonReadsItBack) {
  char tmpl[] = "/tmp/zrnjsonXXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  load("{}");
  ASSERT_TRUE(json_save_file(*JSON[0], dir + "/e.json", true));
  std::ifstream e(dir + "/e.json");
  std::stringstream es;
  es << e.rdbuf();
  EXPECT_EQ(es.str(), "{}\n");
  const std::string input =
      R"({"name":"caf\u00e9 \"x\"","list":[1,-2,3.25,1e-7,true,false,null,[],{}],)"
      R"("nested":{"a":{"b":["\u0001\t\\/"]}},"big":12345678901234567})";
  std::ofstream(dir + "/in.json") << input;
  load(input);
  for (bool pretty : {false, true}) {
    const std::string out = dir + (pretty ? "/p.json" : "/c.json");
    ASSERT_TRUE(json_save_file(*JSON[0], out, pretty));
    const std::string cmd = "python3 -c 'import json,sys; a=json.load(open(sys.argv[1])); "
                            "b=json.load(open(sys.argv[2])); sys.exit(0 if a==b else 1)' " +
                            dir + "/in.json " + out;
    if (std::system("command -v python3 >/dev/null") == 0) {
      EXPECT_EQ(std::system(cmd.c_str()), 0) << out;
    }
  }
  EXPECT_FALSE(json_save_file(*JSON[0], dir + "/no/such/dir/x.json", false));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zrn
