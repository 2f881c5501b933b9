// OPTION: each option word by its position in the packed table, its value rules and defaults,
// the refusals, and the separators reaching number conversion.
#include <functional>

#include "engine/run/rt_strings.h"
#include "support/format_settings.h"
#include "support/numbers.h"
#include "support/run_options.h"
#include "tests/events/events_test_util.h"

namespace zrn::test {
namespace {

// Runs short scripts of OPTION lines through run_events and compares the error number, the output
// and the global settings with expected values. Settings such as SLEEPTIME and MSGID are read in
// the callback handed to run_events, which is called before the run's tear-down; errors and output
// are read from the returned result. FORMATSETTINGS() is state shared by all runs in the process,
// so the tests put it back to a default-constructed value themselves, between runs that depend on
// it and after each test.
class Option : public testing::Test {
 protected:
  // Runs even when an assertion in the test failed, so a changed separator or date format does not
  // reach the next test.
  void TearDown() override { FORMATSETTINGS() = TFormatSettings(); }
};

// Each row: lines, the error of the run, and a check of the settings before the run ends.
TEST_F(Option, SettingsAndErrors) {
  // Rows named for a default mostly set another value first, so that the bare second line has
  // something to undo: SLEEPTIME goes to 7, then back to 50. In sleeptime.low_32_bits the number
  // is 2^32 + 100, of which the low 32 bits leave 100.
  struct Case {
    const char* label;
    const char* source;
    int32_t error;
    // Receives the row's label so that a failed expectation names its row; nullptr where the error
    // number alone is tested.
    std::function<void(const char*)> check;
  } cases[] = {
      {"fieldsep.first_character", "OPTION FIELDSEP,;;", 0,
       [](const char* l) { EXPECT_EQ(FIELDSEP, ';') << l; }},
      {"fieldsep.default_bar", "OPTION FIELDSEP,;\nOPTION FIELDSEP", 0,
       [](const char* l) { EXPECT_EQ(FIELDSEP, '|') << l; }},
      {"fieldsep.non_ascii_refused", "OPTION FIELDSEP,\xc3\xa9", 14,
       [](const char* l) { EXPECT_EQ(FIELDSEP, '|') << l; }},
      {"decimalsep.non_ascii_refused", "OPTION DECIMALSEP,\xe2\x80\xa2", 14,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().decimal_separator, '.') << l; }},
      {"timesep.set", "OPTION TIMESEP,h", 0,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().time_separator, 'h') << l; }},
      // A digit as separator would make the date readers disagree on "0002".
      {"timesep.digit_refused", "OPTION TIMESEP,5", 14,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().time_separator, ':') << l; }},
      {"datesep.digit_refused", "OPTION DATESEP,0", 14,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().date_separator, '-') << l; }},
      {"date.finds_datesep", "OPTION DATE,/", 0,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().date_separator, '/') << l; }},
      {"dateformat.abbreviated", "OPTION DATEF,yyyy-mm-dd\n", 0,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().short_date_format, "yyyy-mm-dd") << l; }},
      {"dateformat.default_restores", "OPTION DATEFORMAT,x\nOPTION DATEFORMAT", 0,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().short_date_format, "d/m/y") << l; }},
      {"time.inside_sleeptime_refused", "OPTION TIME,5", 14, nullptr},
      {"unknown.refused", "OPTION COLOUR", 14, nullptr},
      {"name.missing", "OPTION", 2, nullptr},
      {"sleeptime.text_is_zero", "OPTION SLEEPTIME,abc", 0,
       [](const char* l) { EXPECT_EQ(SLEEPTIME, 0) << l; }},
      {"sleeptime.negative_clamped", "OPTION SLEEPTIME,-20", 0,
       [](const char* l) { EXPECT_EQ(SLEEPTIME, 0) << l; }},
      {"sleeptime.default", "OPTION SLEEPTIME,7\nOPTION SLEEPTIME", 0,
       [](const char* l) { EXPECT_EQ(SLEEPTIME, 50) << l; }},
      {"sleeptime.low_32_bits", "OPTION SLEEPTIME,4294967396", 0,
       [](const char* l) { EXPECT_EQ(SLEEPTIME, 100) << l; }},
      {"scale.default", "OPTION SCALE", 0, [](const char* l) { EXPECT_EQ(DLGSCALE, 96) << l; }},
      {"scale.negative_refused", "OPTION SCALE,-1", 14,
       [](const char* l) { EXPECT_EQ(DLGSCALE, 0) << l; }},
      {"centurywindow.out_of_range", "OPTION CENTURYWINDOW,100", 14,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().two_digit_year_century_window, 80) << l; }},
      {"centurywindow.default_zero", "OPTION CENTURYWINDOW", 0,
       [](const char* l) { EXPECT_EQ(FORMATSETTINGS().two_digit_year_century_window, 0) << l; }},
      {"regkey.set", "OPTION REGKEY,Acme\\Tool", 0,
       [](const char* l) { EXPECT_EQ(DEFAULTREGKEY, "Software\\Acme\\Tool") << l; }},
      {"regkey.empty_restores", "OPTION REGKEY,x\nOPTION REGKEY", 0,
       [](const char* l) {
         EXPECT_EQ(DEFAULTREGKEY, run_start_registry_key(SCRIPTFILE)) << l;
         // With start position 0, rfind can match only at index 0, so a result of 0 means the key
         // begins with this prefix.
         EXPECT_EQ(DEFAULTREGKEY.rfind("Software\\Kardwel\\ZRN\\UserScripts\\", 0), 0u) << l;
       }},
      {"colordlg.words", "OPTION COLORDLG,HEXONLY\nOPTION COLORDLG,NOCUSTOM", 0,
       [](const char* l) {
         // The second OPTION line sets only the custom-colour word; the mode chosen by the first
         // line has to survive it.
         EXPECT_EQ(COLORDLGMODE, "HEXONLY") << l;
         EXPECT_EQ(COLORDLGCUSTOM, "NOCUSTOM") << l;
       }},
      {"colordlg.standard_resets", "OPTION COLORDLG,webonly\nOPTION COLORDLG", 0,
       [](const char* l) {
         EXPECT_EQ(COLORDLGMODE, "NORMAL") << l;
         EXPECT_EQ(COLORDLGCUSTOM, "AUTO") << l;
       }},
      {"colordlg.unknown", "OPTION COLORDLG,PINK", 14, nullptr},
      {"fontdlg.extended", "OPTION FONTDLG,EXTENDED", 0,
       [](const char* l) { EXPECT_TRUE(FONTDLGEXTENDED) << l; }},
      {"fontdlg.unknown", "OPTION FONTDLG,BIG", 14, nullptr},
      {"language.french", "OPTION LANGUAGE,12", 0, [](const char* l) { EXPECT_EQ(LANGID, 12) << l; }},
      {"shutdown.default", "OPTION SHUT,BYE\nOPTION SHUTDOWN", 0,
       [](const char* l) { EXPECT_EQ(SHTDNLABEL, "CLOSE") << l; }},
      {"tip.finds_tiptime_bad_value", "OPTION TIP,x", 0,
       [](const char* l) { EXPECT_EQ(HINTHIDEPAUSE, 3000) << l; }},
      {"tipwidth.set", "OPTION TIPWIDTH,500", 0, [](const char* l) { EXPECT_EQ(TIPWIDTH, 500) << l; }},
      {"skdelay.default", "OPTION SKDELAY", 0, [](const char* l) { EXPECT_EQ(SKDELAY, 10) << l; }},
      {"regbuf.set", "OPTION REGBUF,1024", 0, [](const char* l) { EXPECT_EQ(REGBUFSIZE, 1024) << l; }},
      {"filename.short", "OPTION FILENAME,short", 0,
       [](const char* l) { EXPECT_TRUE(SHORTFILENAMES) << l; }},
  };
  for (const Case& c : cases) {
    const EventRun r = run_events(c.source, {}, [&] {
      // An empty std::function throws when called, hence the test for rows without a check.
      if (c.check) c.check(c.label);
    });
    EXPECT_EQ(r.errno_value, c.error) << c.label;
    // TearDown runs once for the whole table, so each row needs its own reset: timesep.set leaves
    // 'h', while the next row expects ':'.
    FORMATSETTINGS() = TFormatSettings();
  }
}

// Four message events fill the four slots; a fifth is error 29 and changes none; a bad id or a
// missing name is error 14.
TEST_F(Option, MessageEventSlots) {
  // Copies taken inside the callback, because the comparison happens only after the run has ended.
  std::array<int32_t, 4> ids{};
  std::array<bool, 4> handled{};
  const EventRun r = run_events(
      "OPTION MSGEVENT,100,A\nOPTION MSGEVENT,$200,B,1\nOPTION MSGEVENT,300,C\n"
      "OPTION MSGEVENT,400,D\nOPTION MSGEVENT,500,E",
      {}, [&] {
        ids = MSGID;
        handled = MSGHANDLED;
      });
  // The slots fill in script order, and $200 is hexadecimal, 2 * 256 = 512. The refused 500 must
  // not appear in any slot.
  EXPECT_EQ(ids, (std::array<int32_t, 4>{100, 512, 300, 400}));
  // Only the second line passes the extra 1; leaving it out gives false.
  EXPECT_EQ(handled, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(r.errno_value, 29);
  // Script lines count from 1, so 5 is the line with id 500.
  EXPECT_EQ(r.error_line, 5);
  for (const char* bad : {"OPTION MSGEVENT,0,A", "OPTION MSGEVENT,-3,A", "OPTION MSGEVENT,7",
                          "OPTION MSGEVENT,x,A"}) {
    // Each bad line gets a run of its own, so the error can come only from that line.
    EXPECT_EQ(run_events(bad).errno_value, 14) << bad;
  }
}

// OPTION ERRORTRAP sets the current level's trap: an error jumps to it.
TEST_F(Option, ErrorTrapBelongsToTheLevel) {
  // Timer number 0 is out of range and raises the error. The jump to :T passes over EXIT, which
  // would otherwise end the script before anything is written.
  const EventRun r = run_events("OPTION ERRORTRAP,T\nTIMER START,0,CTDOWN,1\nEXIT\n:T\nWRITELINE CONSOLE,trapped");
  EXPECT_EQ(r.out, "trapped\r\n");
}

// The separators reach number formatting and parsing until OPTION restores the run-start ones.
TEST_F(Option, DecimalSeparatorChangesNumbers) {
  std::string formatted, restored;
  double parsed = 0;
  // The quotes make the comma a value; bare, it would separate parameters.
  run_events("OPTION DECIMALSEP,\",\"", {}, [&] {
    formatted = ZRNFLOATG(1.5);
    parsed = ZRNSTRTOFLOAT("2,25");
  });
  EXPECT_EQ(formatted, "1,5");
  EXPECT_DOUBLE_EQ(parsed, 2.25);
  // The second run has to start from '.', otherwise the comma left by the first could be what the
  // bare OPTION line restores.
  FORMATSETTINGS() = TFormatSettings();
  run_events("OPTION DECIMALSEP,\",\"\nOPTION DECIMALSEP", {},
             [&] { restored = ZRNFLOATG(1.5); });
  EXPECT_EQ(restored, "1.5");
}

}  // namespace
}  // namespace zrn::test
