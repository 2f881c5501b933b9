// The extension interface as the runtime drives it: Init's answer, the DIALOG messages and the
// queries with their statuses, through the library's exported C entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

// Before Init nothing is served; Init names the thirteen element types and asks for 12
// parameters per block.
TEST(FxInterface, InitAndBeforeInit) {
  FxLib lib;
  EXPECT_EQ(lib.dialog({"ADD", "VUMETER", "V", "0", "0", "100", "60"}), 1);
  EXPECT_STREQ(lib.func_proc(FxLib::block({"DLGTEXT", "V"}).c_str()), "");
  int32_t mp = -1, bs = -1;
  const std::string list = lib.init(0, nullptr, nullptr, &mp, &bs);
  EXPECT_EQ(list,
            "~VUMETER|~SLIDER|~BARGRAPH|~KNOB|~SEVENSEG|~POWER|~SWITCH|~KEY|~COUNTER|~CASSETTE|"
            "~LED|~JACK|~PLATE");
  EXPECT_EQ(mp, 12);
  EXPECT_EQ(bs, 0);
  EXPECT_EQ(lib.dialog({"ADD", "VUMETER", "V", "0", "0", "100", "60"}), 0);
}

// Every message in turn on one element list: rows are run in order, each giving the command's
// status (and, for queries, the answer and StatProc's status).
TEST(FxInterface, MessagesAndStatuses) {
  FxLib lib;
  lib.start();
  ScratchDir dir;
  const std::string media = dir.file("song.wav");
  std::ofstream(media) << "x";

  struct Row {
    const char* label;
    std::vector<std::string> items;  // a command after "DIALOG", or a query ("?" first)
    int32_t status;
    const char* answer;  // queries only
  };
  const std::vector<Row> rows = {
      {"add.meter", {"ADD", "vumeter", "v1", "10", "20", "100", "60", "50", "tip one"}, 0, ""},
      {"query.text", {"?", "DLGTEXT", "V1"}, 0, "50"},
      {"query.pos", {"?", "dlgpos", "v1"}, 0, "10|20|100|60|0"},
      {"add.unknown_type", {"ADD", "GAUGE", "G1", "0", "0", "10", "10"}, 14, ""},
      {"add.empty_name", {"ADD", "LED", "", "0", "0", "10", "10"}, 14, ""},
      {"add.value_clamped", {"ADD", "LED", "L1", "0", "0", "40", "40", "250"}, 0, ""},
      {"add.value_clamped.text", {"?", "DLGTEXT", "L1"}, 0, "100"},
      {"add.width_no_number", {"ADD", "LED", "L2", "-5", "3", "wide", "x"}, 0, ""},
      {"add.width_no_number.pos", {"?", "DLGPOS", "L2"}, 0, "-5|3|120|80|0"},
      {"add.outside_32_bits", {"ADD", "LED", "L3", "4294967296", "0", "99999999999", "40", "-9999999999"}, 0, ""},
      {"add.outside_32_bits.pos", {"?", "DLGPOS", "L3"}, 0, "0|0|120|40|0"},
      {"add.outside_32_bits.value", {"?", "DLGTEXT", "L3"}, 0, "0"},
      {"set.number", {"SET", "V1", "75"}, 0, ""},
      {"set.number.text", {"?", "DLGTEXT", "v1"}, 0, "75"},
      {"set.clamped", {"SET", "V1", "-20"}, 0, ""},
      {"set.clamped.text", {"?", "DLGTEXT", "V1"}, 0, "0"},
      {"set.speed_word", {"SET", "V1", "speed=3"}, 0, ""},
      {"set.file", {"SET", "V1", media}, 0, ""},
      {"set.folder", {"SET", "V1", dir.path()}, 14, ""},
      {"set.other_text", {"SET", "V1", "loud"}, 14, ""},
      {"set.outside_32_bits", {"SET", "V1", "4294967296"}, 14, ""},
      {"set.no_element", {"SET", "NOPE", "5"}, 18, ""},
      {"clear", {"CLEAR", "L1"}, 0, ""},
      {"clear.text", {"?", "DLGTEXT", "L1"}, 0, "0"},
      {"show", {"SHOW", "V1"}, 0, ""},
      {"hide", {"hide", "V1"}, 0, ""},
      {"enable", {"ENABLE", "V1"}, 0, ""},
      {"disable", {"DISABLE", "V1"}, 0, ""},
      {"focus", {"FOCUS", "V1"}, 0, ""},
      {"verb.unknown", {"DETACH", "V1"}, 14, ""},
      {"verb.unknown_name", {"DETACH", "NOPE"}, 18, ""},
      {"verb.empty", {""}, 14, ""},
      {"setpos", {"SETPOS", "V1", "5", "6", "70", "40"}, 0, ""},
      {"setpos.pos", {"?", "DLGPOS", "V1"}, 0, "5|6|70|40|0"},
      {"setpos.ignored", {"SETPOS", "V1", "-1", "6", "0", "x"}, 0, ""},
      {"setpos.outside_32_bits", {"SETPOS", "V1", "1", "1", "4294967297", "40"}, 0, ""},
      {"setpos.ignored.pos", {"?", "DLGPOS", "V1"}, 0, "5|6|70|40|0"},
      {"setparent", {"SETPARENT", "0", "77", ""}, 0, ""},
      {"plate", {"ADD", "PLATE", "P1", "0", "0", "200", "100"}, 0, ""},
      {"plate.set", {"SET", "P1", "5"}, 14, ""},
      {"remove", {"REMOVE", "L2"}, 0, ""},
      {"remove.gone", {"?", "DLGTEXT", "L2"}, 18, ""},
      {"remove.again", {"REMOVE", "L2"}, 18, ""},
      {"query.unknown", {"?", "DLGVALUE", "V1"}, 7, ""},
      {"query.no_element", {"?", "DLGPOS", "NOPE"}, 18, ""},
      {"not_dialog", {"!", "LIST", "ADD"}, 1, ""},
  };
  for (const Row& row : rows) {
    std::string b;
    const bool is_query = row.items.front() == "?";
    const bool is_raw = row.items.front() == "!";
    if (!is_query && !is_raw) b = std::string("DIALOG") + '\0';
    for (size_t i = (is_query || is_raw) ? 1 : 0; i < row.items.size(); ++i) {
      b += row.items[i];
      b += '\0';
    }
    b.append(5, '\0');
    if (is_query) {
      EXPECT_EQ(std::string(lib.func_proc(b.c_str())), row.answer) << row.label;
      EXPECT_EQ(lib.stat_proc(), row.status) << row.label;
    } else {
      EXPECT_EQ(lib.command_proc(b.c_str()), row.status) << row.label;
      EXPECT_EQ(lib.stat_proc(), row.status) << row.label;
    }
  }
}

// A replacing ADD puts the new element last: GETTIP hands its tip out once, then empty.
TEST(FxInterface, ReplacingAddAndTips) {
  FxLib lib;
  lib.start();
  EXPECT_EQ(lib.query({"GETTIP"}), "");
  lib.dialog({"ADD", "LED", "A", "0", "0", "40", "40", "0", "first"});
  lib.dialog({"ADD", "LED", "B", "0", "0", "40", "40", "0", "second"});
  lib.dialog({"ADD", "KNOB", "a", "1", "2", "50", "50", "30", "third"});
  EXPECT_EQ(lib.query({"GETTIP"}), "third");
  EXPECT_EQ(lib.query({"GETTIP"}), "");
  EXPECT_EQ(lib.query({"DLGPOS", "A"}), "1|2|50|50|0");
  lib.dialog({"REMOVE", "A"});
  EXPECT_EQ(lib.query({"GETTIP"}), "second");
}

// COUNTER: tenths of any decimal, wrapped into 0..9999 with halves to even; "," is the decimal
// point; huge and infinite values never overflow, they wrap or count as no number.
TEST(FxInterface, CounterValues) {
  FxLib lib;
  lib.start();
  lib.dialog({"ADD", "COUNTER", "C", "0", "0", "90", "30", "42"});
  struct Row {
    const char* text;
    int32_t status;
    const char* shown;
  } rows[] = {
      {"", 0, "42.0"},  // the ADD value
      {"-0,5", 0, "999.5"},
      {"12.25", 0, "12.2"},
      {"0.75", 0, "0.8"},
      {"1234.5", 0, "234.5"},
      {"reset", 0, "0.0"},
      {"1e30", 0, nullptr},
      {"1e308", 14, nullptr},
      {"inf", 14, nullptr},
      {"nan", 14, nullptr},
      {"1,5,5", 14, nullptr},
      {"ten", 14, nullptr},
  };
  for (const Row& row : rows) {
    if (*row.text != '\0') {
      EXPECT_EQ(lib.dialog({"SET", "C", row.text}), row.status) << row.text;
    }
    const std::string shown = lib.query({"DLGTEXT", "C"});
    if (row.shown != nullptr) {
      EXPECT_EQ(shown, row.shown) << row.text;
    } else {
      const size_t dot = shown.find('.');
      ASSERT_NE(dot, std::string::npos) << row.text;
      EXPECT_LE(std::stoi(shown.substr(0, dot)), 999) << row.text;
    }
  }
  lib.dialog({"SET", "C", "12.5"});
  EXPECT_EQ(lib.dialog({"CLEAR", "C"}), 0);
  EXPECT_EQ(lib.query({"DLGTEXT", "C"}), "12.5");  // CLEAR leaves the drums alone
}

}  // namespace
}  // namespace zrn::fx::test
