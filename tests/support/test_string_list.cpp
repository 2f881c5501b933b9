#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_stream.h"
#include "support/streams.h"
#include "support/zrn_string_list.h"
#include "tests/common/test_files.h"

using namespace zrn;

namespace {

using CS = TTextStreamCharSet;

std::vector<std::string> items_of(const StringList& l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l.count(); ++i) v.push_back(l.get(i));
  return v;
}

int sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The list's order: at the first difference a blank or punctuation sorts before a digit or a
// letter; then texts compare with accents and ASCII case folded; equal folds fall back to the
// lower-cased bytes, so accents decide last.
TEST(StringListCompare, Order) {
  struct {
    const char* label;
    std::string a, b;
    int expected;
  } const cases[] = {
      {"case.ascii_equal", "abc", "ABC", 0},
      {"class.hyphen_before_letter", "-a", "a", -1},
      {"class.blank_before_letter", "a b", "ab", -1},
      {"digits.bytewise", "a10", "a9", -1},
      {"accent.e_before_e_acute", "e", "\xC3\xA9", -1},
      {"accent.e_acute_before_f", "\xC3\xA9", "f", -1},
      {"accent.A_before_AE", "A", "\xC3\x86", -1},
      {"accent.AE_before_B", "\xC3\x86", "B", -1},
      {"accent.case_equal", "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0},
      {"accent.split_unit", "\xC3\xA9", "\xC3\xAA", -1},
      {"accent.after_prefix", "x\xC3\xA9z", "xez", 1},
      {"accent.ext_a", "\xC5\xA0" "a", "sb", -1},  // S caron folds to S
      {"accent.sharp_s", "s", "\xC3\x9F", -1},
      {"times.after_hyphen", "-", "\xC3\x97", -1},
      {"times.before_a", "\xC3\x97", "a", -1},
      {"greek.bytes_decide", "\xCE\xA9", "\xCF\x89", -1},
      {"prefix.shorter_first", "ab", "abc", -1},
      {"prefix.empty_first", "", "a", -1},
      {"empty.equal", "", "", 0},
      {"dotted_I.after_I", "I", "\xC4\xB0", -1},
      {"y_diaeresis.case_equal", "\xC5\xB8", "\xC3\xBF", 0},
      {"malformed.lead_alone", "\xC3", "\xC3" "a", -1},
      {"blank.before_digit", "a 1", "a1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sign(zrn_compare_text(c.a, c.b)), c.expected);
    EXPECT_EQ(sign(zrn_compare_text(c.b, c.a)), -c.expected);
  }
  EXPECT_EQ(FOLDACCENTS("\xC3\x80l\xC3\xA8ve \xC5\x93 \xC3\x97"), "Aleve o *");
  EXPECT_EQ(CHARCLASS('5'), 1);
  EXPECT_EQ(CHARCLASS('z'), 2);
  EXPECT_EQ(CHARCLASS(0x80), 2);
  EXPECT_EQ(CHARCLASS(' '), 0);
}

// The list's quicksort keeps text and object together and, on this data, leaves every neighbour
// in order.
TEST(StringListSort, RandomTextsEndOrdered) {
  const std::vector<std::string> alphabet = {"a", "A", "b", "e", "\xC3\xA9", "\xC3\x89", "f", "1", "9",
                                             " ", "-", "\xC3\x97", "\xCE\xA9", "z", "\xC3\x86", "0"};
  std::mt19937 rng(5);
  TZRNStringList l;
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    for (int k = static_cast<int>(rng() % 6); k >= 0; --k) s += alphabet[rng() % alphabet.size()];
    texts.push_back(s);
    l.add_object(s, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
  }
  l.SORT();
  ASSERT_EQ(l.count(), 3000);
  for (int32_t i = 0; i + 1 < l.count(); ++i) {
    ASSERT_LE(l.DOCOMPARETEXT(l.get(i), l.get(i + 1)), 0) << i;
  }
  for (int32_t i = 0; i < l.count(); ++i) {
    intptr_t id = reinterpret_cast<intptr_t>(l.object(i));
    ASSERT_EQ(texts[static_cast<std::size_t>(id - 1)], l.get(i));
  }
  EXPECT_EQ(l.count(), 3000);
}

// The order is not transitive (e- < e× < é× < e-: the class rule and the folded bytes disagree
// about "-" against "×"), so the sort must stay inside the list and only permute it whatever
// cycles the data holds.
TEST(StringListSort, CyclicOrderStaysAPermutation) {
  ASSERT_LT(zrn_compare_text("e-", "e\xC3\x97"), 0);
  ASSERT_LT(zrn_compare_text("e\xC3\x97", "\xC3\xA9\xC3\x97"), 0);
  ASSERT_LT(zrn_compare_text("\xC3\xA9\xC3\x97", "e-"), 0);
  const std::vector<std::string> pieces = {"e", "\xC3\xA9", "-", "\xC3\x97", "_", "Z", "a", "\xC3\xA0"};
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    TZRNStringList l;
    std::vector<std::string> texts;
    const int n = 2 + static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i) {
      std::string s;
      for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) s += pieces[rng() % pieces.size()];
      texts.push_back(s);
      l.add(s);
    }
    l.SORT();
    std::vector<std::string> got = items_of(l);
    std::sort(got.begin(), got.end());
    std::sort(texts.begin(), texts.end());
    ASSERT_EQ(got, texts) << "round " << round;
  }
}

TEST(StringListSort, NamedOrderAndFlags) {
  TZRNStringList l;
  l.set_text("f\r\n\xC3\xA9\r\ne\r\na9\r\na10\r\nb\r\n a\r\n");
  l.SORT();
  EXPECT_EQ(items_of(l), (std::vector<std::string>{" a", "a10", "a9", "b", "e", "\xC3\xA9", "f"}));

  // SORT does nothing on a list that is already flagged sorted.
  TZRNStringList s;
  s.set_sorted(true);
  s.add("b");
  s.add("a");
  EXPECT_EQ(items_of(s), (std::vector<std::string>{"a", "b"}));
  int changes = 0;
  s.on_change = [&](StringList&) { ++changes; };
  s.SORT();
  EXPECT_EQ(changes, 0);
}

// Reversing keeps the sorted flag: the list stays flagged sorted, in reverse order.
TEST(StringListReverse, KeepsSortedFlag) {
  TZRNStringList l;
  l.set_text("b\r\nc\r\na\r\n");
  l.set_sorted(true);
  ASSERT_EQ(items_of(l), (std::vector<std::string>{"a", "b", "c"}));
  l.REVERSEITEMS();
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(l.sorted());
  EXPECT_FALSE(l.sort_suppressed());

  const struct {
    const char* text;
    std::vector<std::string> reversed;
  } cases[] = {
      {"", {}},
      {"x\r\n", {"x"}},
      {"1\n2\n3\n4\n", {"4", "3", "2", "1"}},
      {"1\n2\n3\n4\n5\n", {"5", "4", "3", "2", "1"}},
  };
  for (const auto& c : cases) {
    TZRNStringList u;
    u.set_text(c.text);
    u.REVERSEITEMS();
    EXPECT_EQ(items_of(u), c.reversed) << c.text;
    EXPECT_FALSE(u.sorted());
  }
}

// Sorted mode places each text by binary search and handles duplicates as told; the list's
// comparison decides what a duplicate is.
TEST(StringListSorted, DuplicatesAndFind) {
  TZRNStringList l;
  l.set_sorted(true);
  EXPECT_EQ(l.add("m"), 0);
  EXPECT_EQ(l.add("c"), 0);
  EXPECT_EQ(l.add("x"), 2);
  EXPECT_EQ(l.add("M"), 1);  // equal to m: dropped, its index returned
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"c", "m", "x"}));
  int32_t idx = -1;
  EXPECT_TRUE(l.find("X", idx));
  EXPECT_EQ(idx, 2);
  EXPECT_FALSE(l.find("d", idx));
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(l.index_of("C"), 0);
  EXPECT_EQ(l.index_of("q"), -1);
  EXPECT_THROW(l.insert(0, "a"), EStringListError);
  EXPECT_THROW(l.put(0, "a"), EStringListError);

  l.set_duplicates(TDuplicates::dupError);
  EXPECT_THROW(l.add("c"), EStringListError);
  l.set_duplicates(TDuplicates::dupAccept);
  l.add("C");
  l.add("c");
  EXPECT_EQ(l.count(), 5);
  EXPECT_TRUE(l.find("c", idx));
  EXPECT_EQ(idx, 0);  // the first of the equal items

  TZRNStringList u;
  u.set_text("b\r\nB\r\na\r\n");
  EXPECT_EQ(u.index_of("B"), 0);  // unsorted: first equal item by the list's comparison
  EXPECT_EQ(u.index_of("c"), -1);
}

TEST(StringListItems, BoundsObjectsExchange) {
  TZRNStringList l;
  int a = 1, b = 2;
  l.add_object("a", &a);
  l.add_object("b", &b);
  l.insert(0, "z");
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"z", "a", "b"}));
  l.exchange(0, 2);
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"b", "a", "z"}));
  EXPECT_EQ(l.object(0), &b);
  EXPECT_EQ(l.object(2), nullptr);
  l.put(1, "q");
  EXPECT_EQ(l.object(1), &a);
  l.delete_item(1);
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"b", "z"}));
  for (int32_t bad : {-1, 2}) {
    EXPECT_THROW(l.get(bad), EStringListError);
    EXPECT_THROW(l.delete_item(bad), EStringListError);
    EXPECT_THROW(l.exchange(0, bad), EStringListError);
  }
  EXPECT_THROW(l.insert(3, "x"), EStringListError);
  l.insert(2, "end");
  EXPECT_EQ(l.get(2), "end");
  try {
    l.get(7);
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index (7) out of bounds");
    EXPECT_EQ(e.class_name(), "EStringListError");
  }
}

// Text assignment splits at CR LF, lone CR and lone LF, and the text form ends every item with
// CR LF.
TEST(StringListText, SplitAndJoin) {
  const struct {
    const char* label;
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"no_final_break", "a\r\nb", {"a", "b"}},
      {"lone_cr", "a\rb\r", {"a", "b"}},
      {"lone_lf", "a\nb", {"a", "b"}},
      {"empty_lines", "a\r\n\r\nb\n\n", {"a", "", "b", ""}},
      {"cr_then_crlf", "a\r\r\n", {"a", ""}},
      {"lf_cr", "a\n\rb", {"a", "", "b"}},
      {"only_break", "\n", {""}},
      {"empty", "", {}},
      {"nul_kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TZRNStringList l;
    l.set_text(c.text);
    EXPECT_EQ(items_of(l), c.items);
  }
  TZRNStringList l;
  l.set_text("x\ny");
  EXPECT_EQ(l.text(), "x\r\ny\r\n");
}

// A bulk change is announced once: begin_update notifies the start, the last end_update the end.
TEST(StringListNotify, BracketsAndSingleChanges) {
  TZRNStringList l;
  int changing = 0, changed = 0;
  l.on_changing = [&](StringList&) { ++changing; };
  l.on_change = [&](StringList&) { ++changed; };
  l.add("a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  l.set_text("a\nb\nc\n");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  l.begin_update();
  l.begin_update();
  l.add("d");
  l.exchange(0, 1);
  l.end_update();
  EXPECT_EQ(changed, 2);
  l.end_update();
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
  l.REVERSEITEMS();  // public exchanges notify one by one
  EXPECT_EQ(changed, 5);
  TMemoryStream m(std::string("q\r\nr\r\n"));
  l.LOADFROMSTREAM(m);
  EXPECT_EQ(changed, 6);
}

struct LoadCase {
  const char* label;
  std::string bytes;
  CS charset;
  std::vector<std::string> items;
};

// The charset comes from the byte-order mark; UTF-16 in either byte order and UTF-8 with a mark
// are decoded, anything else is taken byte for byte.
TEST(StringListStream, LoadDetectsCharset) {
  const LoadCase cases[] = {
      {"empty", "", CS::csAnsi, {}},
      {"one_byte", "x", CS::csAnsi, {"x"}},
      {"two_bytes_no_mark", "ab", CS::csAnsi, {"ab"}},
      {"utf8_mark_cut", "\xEF\xBB", CS::csAnsi, {"\xEF\xBB"}},
      {"ansi_bytes_kept", "caf\xE9\r\n", CS::csAnsi, {"caf\xE9"}},
      {"le_mark_only", "\xFF\xFE", CS::csUnicode, {}},
      {"le_odd_byte_dropped", std::string("\xFF\xFE" "A\0B\0C", 7), CS::csUnicode, {"AB"}},
      {"be_two_items", std::string("\xFE\xFF\0A\0\n\0B", 8), CS::csUnicodeSwapped, {"A", "B"}},
      {"le_surrogate_pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), CS::csUnicode, {"\xF0\x9F\x98\x80"}},
      {"le_lone_surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), CS::csUnicode, {"\xEF\xBF\xBD" "a"}},
      {"utf8_e_acute", "\xEF\xBB\xBF\xC3\xA9", CS::csUtf8, {"\xC3\xA9"}},
      {"utf8_mark_only", "\xEF\xBB\xBF", CS::csUtf8, {}},
      // Regression: a character beyond U+FFFF, or one malformed byte, emptied the whole list.
      {"utf8_four_byte", "\xEF\xBB\xBF" "a\xF0\x9F\x98\x80\nb", CS::csUtf8, {"a\xF0\x9F\x98\x80", "b"}},
      {"utf8_malformed_keeps_rest", "\xEF\xBB\xBF" "a\xC3\nb\r\nc", CS::csUtf8, {"a\xEF\xBF\xBD", "b", "c"}},
      {"utf8_ends_in_lead", "\xEF\xBB\xBF\xC3", CS::csUtf8, {"\xEF\xBF\xBD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TZRNStringList l;
    l.set_charset(CS::csUtf8);
    TMemoryStream m(c.bytes);
    l.LOADFROMSTREAM(m);
    EXPECT_EQ(l.charset(), c.charset);
    EXPECT_EQ(items_of(l), c.items);
  }
}

TEST(StringListStream, LoadStartsAtStreamPosition) {
  TMemoryStream m(std::string("junk\xFF\xFE" "A\0", 8));
  m.set_position(4);
  TZRNStringList l;
  l.LOADFROMSTREAM(m);
  EXPECT_EQ(l.charset(), CS::csUnicode);
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"A"}));
  TMemoryStream n(std::string("xy" "ab"));
  n.set_position(2);
  EXPECT_EQ(DETECTCHARSET(n), CS::csAnsi);
  EXPECT_EQ(n.position(), 2);
}

// Saving writes the bytes for csAnsi and UTF-16 little-endian with FF FE for every other
// charset, each item followed by CR LF.
TEST(StringListStream, SaveEncodings) {
  TZRNStringList l;
  TMemoryStream in(std::string("\xFE\xFF\0A\0\n\0B", 8));
  l.LOADFROMSTREAM(in);
  TMemoryStream out;
  l.SAVETOSTREAM(out);
  EXPECT_EQ(out.bytes(), std::string("\xFF\xFE" "A\0\r\0\n\0B\0\r\0\n\0", 14));

  TZRNStringList u;
  TMemoryStream in8(std::string("\xEF\xBB\xBF\xC3\xA9\xF0\x9F\x98\x80"));
  u.LOADFROMSTREAM(in8);
  TMemoryStream out8;
  u.SAVETOSTREAM(out8);
  EXPECT_EQ(out8.bytes(), std::string("\xFF\xFE\xE9\0\x3D\xD8\x00\xDE\r\0\n\0", 12));

  u.set_charset(CS::csAnsi);
  TMemoryStream outa;
  u.SAVETOSTREAM(outa);
  EXPECT_EQ(outa.bytes(), "\xC3\xA9\xF0\x9F\x98\x80\r\n");
}

class StringListFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_dir.empty()); }
  static std::string slurp(const std::string& path) { return zrn::test::read_file(path); }
  zrn::test::TempDir m_tmp{"zrn_strlist_"};
  std::string m_dir = m_tmp.path();
};

// Regression: a UTF-8 file with a character beyond U+FFFF loaded as an empty list, and saving the
// list then destroyed the file. Loading and saving now keep every line.
TEST_F(StringListFile, Utf8FileSurvivesLoadAndSave) {
  const std::string path = m_dir + "/notes.txt";
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" "one \xF0\x9F\x98\x80\r\ntwo\r\n";
  TZRNStringList l;
  l.LOADFROMFILE(path);
  ASSERT_EQ(items_of(l), (std::vector<std::string>{"one \xF0\x9F\x98\x80", "two"}));
  l.SAVETOFILE(path);
  TZRNStringList again;
  again.LOADFROMFILE(path);
  EXPECT_EQ(again.charset(), CS::csUnicode);
  EXPECT_EQ(items_of(again), items_of(l));
}

TEST_F(StringListFile, ScriptNamesAndErrors) {
  ASSERT_EQ(::mkdir((m_dir + "/Sub").c_str(), 0700), 0);
  std::ofstream(m_dir + "/Sub/List.TXT", std::ios::binary) << "a\nb";
  TZRNStringList l;
  l.LOADFROMFILE(m_dir + "\\sub\\list.txt");  // a name as a script writes it
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"a", "b"}));
  l.SAVETOFILE(m_dir + "\\SUB\\LIST.txt");
  EXPECT_EQ(slurp(m_dir + "/Sub/List.TXT"), "a\r\nb\r\n");

  const std::string missing = m_dir + "/nope.txt";
  try {
    l.LOADFROMFILE(missing);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.class_name(), "EFOpenError");
    EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + missing + "\": No such file or directory");
  }
  EXPECT_EQ(items_of(l), (std::vector<std::string>{"a", "b"}));
  const std::string no_dir = m_dir + "/no/dir/x.txt";
  try {
    l.SAVETOFILE(no_dir);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.class_name(), "EFCreateError");
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + no_dir + "\": No such file or directory");
  }
}

}  // namespace

namespace {

TEST_F(StringListFile, FolderNameRaisesOpenError) {
  TZRNStringList l;
  l.add("kept");
  EXPECT_THROW(l.LOADFROMFILE(m_dir), EFOpenError);
  EXPECT_EQ(l.count(), 1);
}

}  // namespace

namespace {

// Loading many lines into a sorted list sorts them once and merges them in; the result must be
// the one adding them one by one gives, for every duplicates rule, with items already present,
// and with many texts that compare equal (case variants) whose order the binary search decides.
// Two alphabets: accented letters with blank, digit and "-"; and ASCII with "_", which sorts
// before letters at a first difference but after them in the folded walk. (Mixed, the two make
// the comparison intransitive, e_ < ea < éa < e_, and no sort can agree with every insertion.)
TEST(StringListSorted, BulkLoadEqualsAddingOneByOne) {
  const std::vector<std::vector<const char*>> alphabets = {
      {"a", "A", "b", "B", "\xc3\xa9", "\xc3\x89", " ", "1", "-"},
      {"a", "A", "b", "z", "Z", "_", "~", " ", "1", "-"}};
  std::mt19937 rng(27);
  const std::vector<const char*>* units = &alphabets[0];
  auto random_text = [&] {
    std::string s;
    // Up to 11 units: longer than the 8 bytes of a sort key.
    const int n = std::uniform_int_distribution<int>(0, 1)(rng)
                      ? std::uniform_int_distribution<int>(0, 3)(rng)
                      : std::uniform_int_distribution<int>(6, 11)(rng);
    const int last = static_cast<int>(units->size()) - 1;
    for (int i = 0; i < n; ++i) s += (*units)[std::uniform_int_distribution<int>(0, last)(rng)];
    return s;
  };
  const TDuplicates rules[] = {TDuplicates::dupAccept, TDuplicates::dupIgnore,
                               TDuplicates::dupError};
  for (int set = 0; set < 6; ++set) {
    units = &alphabets[static_cast<size_t>(set / 3)];
    const TDuplicates dup = rules[set % 3];
    for (int round = 0; round < 400; ++round) {
      std::vector<std::string> present, lines;
      for (int i = std::uniform_int_distribution<int>(0, 6)(rng); i > 0; --i)
        present.push_back(random_text());
      for (int i = std::uniform_int_distribution<int>(0, 40)(rng); i > 0; --i)
        lines.push_back(random_text());
      TZRNStringList one, bulk;
      for (TZRNStringList* l : {&one, &bulk}) {
        l->set_sorted(true);
        l->set_duplicates(TDuplicates::dupAccept);
        for (const std::string& p : present) l->add(p);
        l->set_duplicates(dup);
      }
      bool one_threw = false, bulk_threw = false;
      one.begin_update();
      try {
        for (const std::string& t : lines) one.add(t);
      } catch (const EStringListError&) {
        one_threw = true;
      }
      one.end_update();
      try {
        bulk.add_all(lines);
      } catch (const EStringListError&) {
        bulk_threw = true;
      }
      ASSERT_EQ(one_threw, bulk_threw) << "round " << round;
      ASSERT_EQ(items_of(one), items_of(bulk)) << "round " << round << " rule "
                                               << static_cast<int>(dup);
    }
  }
}

}  // namespace
