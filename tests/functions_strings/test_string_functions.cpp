// The text @functions as scripts call them, run in-process: each row evaluates one expression
// between brackets and compares what WRITELINE printed and the error it left.
#include <string>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

struct Row {
  const char* label;
  std::string expr;     // one expression; %P holds "%", %Q a double quote
  std::string out;      // the bracketed value, without the line break
  int32_t error = 0;
};

// Runs one expression; the prologue gives the row "%" and '"', which a line cannot write as
// plain text.
RunResult eval(const std::string& expr, const std::string& prologue = {}) {
  return run("%P = @CHR(37)\n%Q = @CHR(34)\n" + prologue + "WRITELINE CONSOLE,[" + expr + "]\n");
}

void check(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Row& row = rows[i];
    const RunResult r = eval(row.expr);
    EXPECT_EQ(r.errno_value, row.error) << row.label;
    if (row.error == 0) {
      EXPECT_EQ(r.out, "[" + row.out + "]\r\n") << row.label;
    }
  }
}

template <size_t N>
void check(const Row (&rows)[N]) {
  check(rows, N);
}

// @POS answers a character position (not a byte position), "0" when nothing is found; ASCII
// letters fold unless EXACT; the last start option counts, 0 counts as 1, a negative start finds
// nothing.
TEST(StringFunctions, Pos) {
  const Row rows[] = {
      {"fold.default", "@POS(b,ABCb)", "2"},
      {"fold.exact", "@POS(b,ABCb,EXACT)", "4"},
      {"fold.exact_any_case", "@POS(b,ABCb,exact)", "4"},
      {"fold.ascii_only", "@POS(é,aÉé)", "3"},
      {"chars.after_accent", "@POS(é,aé)", "2"},
      {"chars.after_two_accents", "@POS(x,ééx)", "3"},
      {"start.skips_first", "@POS(a,abca,2)", "4"},
      {"start.counted_in_characters", "@POS(a,éaéa,3)", "4"},
      {"start.zero_is_one", "@POS(a,abc,0)", "1"},
      {"start.negative", "@POS(b,abc,-1)", "0"},
      {"start.beyond_end", "@POS(a,abc,9)", "0"},
      {"start.last_wins", "@POS(a,abca,9,2)", "4"},
      {"start.with_exact", "@POS(A,aAaA,3,EXACT)", "4"},
      {"start.not_a_number_is_one", "@POS(a,abca,x)", "1"},
      {"missing.empty_substring", "@POS(,abc)", "0"},
      {"missing.not_found", "@POS(z,abc)", "0"},
      {"missing.empty_text", "@POS(a,)", "0"},
      {"bytes.nul_inside", "@POS(b,@FILL(2,,Z)ab)", "4"},
  };
  check(rows);
}

// @STRSLICE cuts between a start marker and the next end marker from the unchanged text.
TEST(StringFunctions, StrSlice) {
  const Row rows[] = {
      {"basic", "@STRSLICE(<a>x</a>,<a>,</a>)", "x"},
      {"end.empty_runs_to_end", "@STRSLICE(<a>x</a>,<a>,)", "x</a>"},
      {"end.not_found", "@STRSLICE(<a>x,<a>,</a>)", ""},
      {"end.right_at_begin", "@STRSLICE(<a></a>,<a>,</a>)", ""},
      {"start.not_found", "@STRSLICE(<a>x</a>,<b>,</a>)", ""},
      {"fold.cut_from_original", "@STRSLICE(<A>xY</A>,<a>,</a>)", "xY"},
      {"fold.exact", "@STRSLICE(<A>x</A><a>y</a>,<a>,</a>,EXACT)", "y"},
      {"start.character", "@STRSLICE(é[a]é[b],[,],4)", "b"},
      {"start.negative", "@STRSLICE([a],[,],-1)", ""},
      {"text.empty", "@STRSLICE(,[,])", ""},
      {"missing.start_marker", "@STRSLICE(abc,,c)", "", 11},
  };
  check(rows);
}

// @STRREP replaces the first (ALL: every) occurrence, scanning on behind each replacement;
// without EXACT the comparison folds letters of every script, character by character, and cuts
// the original text at its own character boundaries.
TEST(StringFunctions, StrRep) {
  const Row rows[] = {
      {"first.only", "@STRREP(aAa,a,b)", "bAa"},
      {"all.folded", "@STRREP(aAa,a,b,ALL)", "bbb"},
      {"all.exact", "@STRREP(aAa,a,b,EXACT,ALL)", "bAb"},
      {"all.options_any_case", "@STRREP(aAa,a,b,all,exact)", "bAb"},
      {"all.replacement_holds_search", "@STRREP(aa,a,aa,ALL)", "aaaa"},
      {"all.replacement_empty", "@STRREP(a-a-a,-,,ALL)", "aaa"},
      {"options.unknown_ignored", "@STRREP(aA,A,b,FOO,ALL)", "bb"},
      {"none.found", "@STRREP(abc,x,y)", "abc"},
      {"fold.accented", "@STRREP(Ärger,ä,X)", "Xrger"},
      {"fold.greek", "@STRREP(xσy,Σ,s)", "xsy"},
      {"fold.capital_sharp_s", "@STRREP(Maße,ẞ,ss)", "Masse"},
      {"fold.sharp_s_is_one_character", "@STRREP(Maße,SS,x)", "Maße"},
      {"fold.exact_keeps_accents_apart", "@STRREP(Ärger,ä,X,EXACT)", "Ärger"},
      // Folding these changes their byte length: cuts must stay on the original's boundaries.
      {"length.dotless_i", "@STRREP(ıx,X,y)", "ıy"},
      {"length.dotless_i_matches_i", "@STRREP(aıb,I,-)", "a-b"},
      {"length.ligature_before", "@STRREP(ﬀab,B,c)", "ﬀac"},
      {"length.kelvin_all", "@STRREP(\xE2\x84\xAA-k-K,k,x,ALL)", "x-x-x"},
      {"text.empty", "@STRREP(,a,b)", ""},
      {"missing.search", "@STRREP(abc,,b)", "abc", 11},
  };
  check(rows);
  // The unchanged text stays the result when the search text is missing.
  EXPECT_EQ(run("OPTION ERRORTRAP,T\n%A = @STRREP(abc,,b)\n:T\nWRITELINE CONSOLE,%A\n").out,
            "abc\r\n");
}

// @SUBSTR, @STRDEL and @STRINS count characters; negative positions count from the end; a first
// position of 0 or less leaves the text unchanged.
TEST(StringFunctions, SubstrDelIns) {
  const Row rows[] = {
      {"sub.range", "@SUBSTR(abcdef,2,4)", "bcd"},
      {"sub.one", "@SUBSTR(abcdef,3)", "c"},
      {"sub.first_zero", "@SUBSTR(abcdef,0)", "abcdef"},
      {"sub.first_missing", "@SUBSTR(abcdef)", "abcdef"},
      {"sub.first_not_a_number", "@SUBSTR(abcdef,x)", "abcdef"},
      {"sub.first_negative", "@SUBSTR(abcdef,-2)", "d"},
      {"sub.first_negative_too_far", "@SUBSTR(abcdef,-9,2)", "abcdef"},
      {"sub.last_negative", "@SUBSTR(abcdef,2,-1)", "bcde"},
      {"sub.last_before_first", "@SUBSTR(abcdef,4,2)", ""},
      {"sub.last_beyond_end", "@SUBSTR(abcdef,5,99)", "ef"},
      {"sub.last_huge", "@SUBSTR(abcdef,5,9223372036854775807)", "ef"},
      {"sub.first_beyond_end", "@SUBSTR(abc,9,12)", ""},
      {"sub.last_not_a_number", "@SUBSTR(abcdef,2,x)", "b"},
      {"sub.characters", "@SUBSTR(aéb€c,2,4)", "éb€"},
      {"sub.nul_bytes_kept", "@LEN(@SUBSTR(a@FILL(3,,Z)b,2,4),B)", "3"},
      {"del.range", "@STRDEL(abcdef,2,3)", "adef"},
      {"del.one", "@STRDEL(abcdef,1)", "bcdef"},
      {"del.to_end", "@STRDEL(abcdef,3,99)", "ab"},
      {"del.last_before_first", "@STRDEL(abcdef,4,2)", "abcdef"},
      {"del.first_zero", "@STRDEL(abc,0,2)", "abc"},
      {"del.characters", "@STRDEL(aéb,2)", "ab"},
      {"ins.middle", "@STRINS(abc,2,X)", "aXbc"},
      {"ins.front", "@STRINS(abc,1,X)", "Xabc"},
      {"ins.beyond_end", "@STRINS(abc,9,X)", "abcX"},
      {"ins.negative", "@STRINS(abc,-1,X)", "aXbc"},
      {"ins.zero", "@STRINS(abc,0,X)", "abc"},
      {"ins.characters", "@STRINS(éé,2,X)", "éXé"},
  };
  check(rows);
}

// @FILL pads to a width in characters (L, R, C) or gives pad NUL bytes (Z); a text at least as
// wide is cut and the mode is not looked at.
TEST(StringFunctions, Fill) {
  const Row rows[] = {
      {"mode.default_left", "@FILL(5,ab)", "ab   "},
      {"mode.left", "@FILL(5,ab,l)", "ab   "},
      {"mode.right", "@FILL(5,ab,R)", "   ab"},
      {"mode.centre_pad4", "@FILL(6,ab,C)", " ab   "},
      {"mode.centre_pad3", "@FILL(5,ab,C)", "ab   "},
      {"mode.centre_pad6", "@FILL(8,ab,CENTER)", "  ab    "},
      {"mode.zero_bytes", "@LEN(@FILL(5,ab,Z),B)|@VAL(@FILL(5,ab,Z))", "3|0"},
      {"mode.unknown", "@FILL(5,ab,X)", "", 13},
      {"width.characters", "@FILL(3,é)", "é  "},
      {"cut.ignores_mode", "@FILL(2,abcd,X)", "ab"},
      {"cut.characters", "@FILL(2,éèà)", "éè"},
      {"cut.exact_width", "@FILL(2,ab,X)", "ab"},
      {"width.zero", "@FILL(0,ab)", "", 13},
      {"width.negative", "@FILL(-3,ab)", "", 13},
      {"width.not_a_number", "@FILL(x,ab)", "", 13},
      // A width the memory cannot hold is an error, never the end of the process.
      {"width.huge_left", "@FILL(2147483647,ab)", "", 29},
      {"width.huge_zero_bytes", "@FILL(2147483647,,Z)", "", 29},
  };
  check(rows);
}

// @VAL reads up to 8 bytes little-endian as a signed number; @BINARY writes 1, 2, 4 or 8 bytes,
// the size chosen by where the word first occurs in its packed table. Together they round-trip.
TEST(StringFunctions, ValAndBinary) {
  const Row rows[] = {
      {"val.two_bytes", "@VAL(@CHR(1)@CHR(2))", "513"},
      {"val.minus_one", "@VAL(@BINARY(QWORD,-1))", "-1"},
      {"val.seven_ff_is_positive", "@VAL(@SUBSTR(@BINARY(QWORD,-1),1,7))", "72057594037927935"},
      {"val.nul_bytes", "@VAL(@FILL(4,,Z)@CHR(1))", "4294967296"},
      {"val.nine_bytes", "@VAL(@FILL(9,,Z))", "", 13},
      {"val.empty", "@VAL()", "", 13},
      {"binary.word", "@LEN(@BINARY(WORD,258),B)|@ASC(@BINARY(WORD,258))|@ASC(@SUBSTR(@BINARY(WORD,258),2))", "2|2|1"},
      {"binary.byte_wraps", "@ASC(@BINARY(BYTE,300))", "44"},
      {"binary.int_inside_largeint", "@LEN(@BINARY(int,1),B)", "4"},
      {"binary.dword", "@VAL(@BINARY(DWORD,-2))", "4294967294"},
      {"binary.word_prefix_d", "@LEN(@BINARY(D,1),B)", "4"},
      {"binary.prefix_l", "@LEN(@BINARY(L,1),B)", "8"},
      {"binary.prefix_b", "@LEN(@BINARY(B,1),B)", "1"},
      {"binary.largeint_hex", "@VAL(@BINARY(LARGEINT,$FFFFFFFFFF))", "1099511627775"},
      {"binary.largeint_octal", "@VAL(@BINARY(LARGEINT,&17))", "15"},
      {"binary.largeint_binary", "@VAL(@BINARY(LARGEINT,%P101))", "5"},
      {"binary.largeint_negative", "@VAL(@BINARY(LARGEINT,-9223372036854775808))", "-9223372036854775808"},
      {"binary.largeint_invalid_is_zero", "@VAL(@BINARY(LARGEINT,12x))", "0"},
      {"binary.dword_out_of_range_is_zero", "@VAL(@BINARY(DWORD,99999999999))", "0"},
      {"binary.dword_hex_pattern", "@VAL(@BINARY(DWORD,$FFFFFFFF))", "4294967295"},
      {"binary.inside_word", "@BINARY(ARGE,1)", "", 13},
      {"binary.empty_word", "@BINARY(,1)", "", 13},
      {"binary.unknown_word", "@BINARY(SHORT,1)", "", 13},
  };
  check(rows);
}

// @URLENCODE writes the encoding set, "+" included, as %XX; @URLDECODE reads %XX and "+" back.
// A "%" needs two hexadecimal digits behind it: otherwise it stays, error 25 is set and decoding
// goes on behind it.
TEST(StringFunctions, UrlCodes) {
  const Row rows[] = {
      {"enc.blank", "@URLENCODE(a b&c)", "a%20b&c"},
      {"enc.plus", "@URLENCODE(1+1=2)", "1%2B1=2"},
      {"enc.set", "@URLENCODE(%Q#%P<>[\\]^`{|}~)", "%22%23%25%3C%3E%5B%5C%5D%5E%60%7B%7C%7D%7E"},
      {"enc.kept", "@URLENCODE(!$&'*-./:;=?_aZ09)", "!$&'*-./:;=?_aZ09"},
      {"enc.utf8_bytes", "@URLENCODE(é)", "%C3%A9"},
      {"enc.nul_and_tab", "@URLENCODE(@FILL(1,,Z)@CHR(9))", "%00%09"},
      {"enc.empty", "@URLENCODE()", ""},
      {"dec.plus_and_code", "@URLDECODE(a+b%P41)", "a bA"},
      {"dec.round_trip_plus", "@URLDECODE(@URLENCODE(1+1 2))", "1+1 2"},
      {"dec.lower_hex", "@URLDECODE(%Pc3%Pa9)", "é"},
      {"dec.not_again", "@URLDECODE(%P2541)", "%41"},
      {"dec.short_tail", "@URLDECODE(ab%P4)", "ab%4"},
      {"dec.nul", "@LEN(@URLDECODE(a%P00b),B)", "3"},
      {"dec.not_hex", "@URLDECODE(%PG1x)", "", 25},
      {"dec.sign_not_hex", "@URLDECODE(%P-1x)", "", 25},
      {"dec.blank_not_hex", "@URLDECODE(%P 1x)", "", 25},
  };
  check(rows);
  // The partly decoded text stays the result after error 25, and decoding went on behind it.
  EXPECT_EQ(run("OPTION ERRORTRAP,T\n%P = @CHR(37)\n%A = @URLDECODE(%PG1+%P%P41)\n:T\n"
                "WRITELINE CONSOLE,%A\n")
                .out,
            "%G1 %A\r\n");
}

// @ASC gives the first character's code (Windows-1252 punctuation as its single byte); @ADDR
// the address of a frame variable's text, named in quotes.
TEST(StringFunctions, AscAndAddr) {
  const Row rows[] = {
      {"asc.ascii", "@ASC(AB)", "65"},
      {"asc.latin", "@ASC(é)", "233"},
      {"asc.euro_as_cp1252", "@ASC(€)", "128"},
      {"asc.other", "@ASC(Ω)", "937"},
      {"asc.empty", "@ASC()", "", 11},
      {"addr.unquoted_value", "@ADDR(%P)", "", 13},
      {"addr.zero", "@ADDR(\"%0\")", "", 13},
      {"addr.long", "@ADDR(\"%AB\")", "", 13},
      {"addr.not_a_variable", "@ADDR(AB)", "", 13},
  };
  check(rows);
  // Two empty variables share one address; a set variable has its own, stable until assigned.
  const RunResult r = run("%A = xyz\n"
                          "%B = @ADDR(\"%A\")\n"
                          "%C = @ADDR(\"%a\")\n"
                          "WRITELINE CONSOLE,@EQUAL(%B,%C)|@EQUAL(@ADDR(\"%Y\"),@ADDR(\"%Z\"))|"
                          "@EQUAL(%B,@ADDR(\"%Y\"))|@GREATER(%B,0)\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "1|1||1\r\n");
}

}  // namespace
}  // namespace zrn::test
