// The list layer on internal lists and on list-type elements of a fake dialog, the encoding
// guess and the file-item filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dialog_services.h"
#include "engine/lists/file_items.h"
#include "engine/lists/list_element.h"
#include "engine/lists/string_lists.h"
#include "engine/run/run_state.h"
#include "support/find_files.h"

namespace zrn {
namespace {

// One fake element for every kind: items are table rows (a list-box item is a caption).
class FakeElement : public ListElement {
 public:
  FakeElement(ListKind kind, bool multi = false, bool sorted = false)
      : m_kind(kind), m_multi(multi), m_sorted(sorted) {}

  ListKind kind() const override { return m_kind; }
  int32_t count() const override { return static_cast<int32_t>(rows.size()); }
  std::string item(int32_t i) const override { return rows.at(static_cast<size_t>(i)).caption; }
  void put_item(int32_t i, const std::string& t) override {
    if (m_sorted) throw EStringListError("sorted");
    rows.at(static_cast<size_t>(i)).caption = t;
  }
  int32_t add_item(const std::string& t) override {
    rows.push_back({t, -1, {}});
    sel.push_back(false);
    return count() - 1;
  }
  void insert_item(int32_t i, const std::string& t) override { insert_row(i, {t, -1, {}}); }
  void delete_item(int32_t i) override {
    check(i, count() - 1);
    rows.erase(rows.begin() + i);
    sel.erase(sel.begin() + i);
    if (index >= count()) index = -1;
  }
  void clear() override {
    rows.clear();
    sel.clear();
    index = -1;
  }
  void set_items_text(const std::string& text) override {
    clear();
    for_each_line(text, [&](std::string_view l) { add_item(std::string(l)); });
  }
  bool sorted() const override { return m_sorted; }
  int32_t item_index() const override {
    if (m_kind != ListKind::kTable) return index;
    for (int32_t i = 0; i < count(); ++i)
      if (sel[static_cast<size_t>(i)]) return i;
    return -1;
  }
  void set_item_index(int32_t i) override { index = i; }
  bool multi_select() const override { return m_multi; }
  int32_t selected_count() const override {
    if (!m_multi && m_kind != ListKind::kTable) return index >= 0 ? 1 : 0;
    int32_t n = 0;
    for (bool b : sel) n += b;
    return n;
  }
  bool selected(int32_t i) const override {
    if (!m_multi && m_kind != ListKind::kTable) return i == index;
    return sel.at(static_cast<size_t>(i));
  }
  void set_selected(int32_t i, bool v) override { sel.at(static_cast<size_t>(i)) = v; }
  int32_t ADDITEM(const std::string& t, int32_t image) override {
    rows.push_back({t, image, {}});
    sel.push_back(false);
    return count() - 1;
  }
  void INSERTITEM(int32_t i, const std::string& t, int32_t image) override {
    insert_row(i, {t, image, {}});
  }
  void PUTITEM(int32_t i, const std::string& t, int32_t image) override {
    rows.at(static_cast<size_t>(i)) = {t, image, {}};
  }
  TableRow row(int32_t i) const override { return rows.at(static_cast<size_t>(i)); }
  void insert_row(int32_t i, const TableRow& r) override {
    check(i, count());
    rows.insert(rows.begin() + i, r);
    sel.insert(sel.begin() + i, false);
  }
  void set_row(int32_t i, const TableRow& r) override { rows.at(static_cast<size_t>(i)) = r; }
  void custom_sort(int32_t column) override {
    sorted_column = column;
    sorted_reversed = SORTREV;
  }

  std::vector<TableRow> rows;
  std::vector<bool> sel;
  int32_t index = -1;
  int32_t sorted_column = -99;
  bool sorted_reversed = false;

 private:
  static void check(int32_t i, int32_t limit) {
    if (i < 0 || i > limit) throw EStringListError("List index (" + std::to_string(i) + ") out of bounds");
  }
  ListKind m_kind;
  bool m_multi;
  bool m_sorted;
};

// Components in order; a nullptr element stands for a component that is no list.
class FakeDialog : public ScriptDialog {
 public:
  std::vector<std::pair<std::string, std::unique_ptr<FakeElement>>> components;

  FakeElement& add(const std::string& name, std::unique_ptr<FakeElement> e) {
    components.emplace_back(name, std::move(e));
    return *components.back().second;
  }
  int32_t component_index(std::string_view name) override {
    for (size_t i = 0; i < components.size(); ++i) {
      const std::string& n = components[i].first;
      if (n.size() == name.size() &&
          std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
            return (a | 0x20) == (b | 0x20);
          }))
        return static_cast<int32_t>(i);
    }
    return -1;
  }
  ListElement* list_element(int32_t i) override {
    if (i < 0 || i >= static_cast<int32_t>(components.size())) return nullptr;
    return components[static_cast<size_t>(i)].second.get();
  }
  void PARSEIMAGEINDEXFROMTEXT(std::string_view text, std::string& item, int32_t& image) override {
    const size_t bar = text.find('|');
    item.assign(text.substr(0, bar));
    image = bar == std::string_view::npos ? -1 : 7;
  }
};

class ListLayer : public testing::Test {
 protected:
  void SetUp() override {
    ERRNO = 0;
    OK = true;
    free_string_lists();
  }
  void TearDown() override {
    free_all_dialogs();
    free_string_lists();
    ERRNO = 0;
  }
  FakeDialog& show_dialog() {
    DIALOG.push_back(std::make_unique<FakeDialog>());
    ACTIVEDLG = 0;
    DLGSHOWING = true;
    return static_cast<FakeDialog&>(*DIALOG.back());
  }
  ListHandle handle(std::string_view ref) {
    ListHandle h;
    EXPECT_TRUE(RESOLVELIST(ref, h)) << ref;
    return h;
  }
};

// Numbers 1 to 32 are internal lists whether or not they exist; names resolve only to list
// kinds of the current dialog, in any letter case; nothing else resolves.
TEST_F(ListLayer, ResolveReferences) {
  ListHandle h;
  EXPECT_FALSE(RESOLVELIST("0", h));
  EXPECT_FALSE(RESOLVELIST("33", h));
  EXPECT_FALSE(RESOLVELIST("Names", h));
  ASSERT_TRUE(RESOLVELIST("7", h));
  EXPECT_TRUE(h.internal);
  EXPECT_EQ(h.number, 7);

  FakeDialog& d = show_dialog();
  d.components.emplace_back("OKBUTTON", nullptr);
  d.add("Names", std::make_unique<FakeElement>(ListKind::kCombo));
  ASSERT_TRUE(RESOLVELIST("NAMES", h));
  EXPECT_FALSE(h.internal);
  EXPECT_EQ(h.number, 1);
  EXPECT_FALSE(RESOLVELIST("okbutton", h));
  EXPECT_FALSE(RESOLVELIST("Names!", h));
  EXPECT_FALSE(RESOLVELIST("0", h));
}

// The current index of an internal list has no bound: past the end it is simply not valid.
// Deleting moves the current item onto the item that moved up, or the new last one.
TEST_F(ListLayer, InternalIndexAndDelete) {
  TZRNStringList& l = create_string_list(1, false);
  l.set_text("a\nb\nc\n");
  const ListHandle h = handle("1");
  LISTSETINDEX(h, 2);
  LISTNEXT(h);
  EXPECT_EQ(LISTGETINDEX(h), 3);
  EXPECT_FALSE(LISTVALIDINDEX(h));
  EXPECT_EQ(GETSTR(h, 0), "");
  EXPECT_FALSE(OK);

  LISTSETINDEX(h, 2);
  LISTDELETE(h);
  EXPECT_EQ(LISTGETINDEX(h), 1);
  EXPECT_EQ(l.text(), "a\r\nb\r\n");
  CLEARLIST(h);
  LISTADD(h, "x", true);
  LISTDELETE(h);
  EXPECT_EQ(LISTCOUNT(h), 0);
  LISTDELETE(h);
  EXPECT_EQ(ERRNO, 19);
}

// A handle to an empty slot or a vanished element never reads through a missing list.
TEST_F(ListLayer, MissingListIsNamedException) {
  const ListHandle h = handle("5");
  try {
    LISTCOUNT(h);
    FAIL() << "no exception";
  } catch (const ZrnError& e) {
    EXPECT_EQ(e.class_name(), "EListError");
  }
  const ListHandle gone{3, false};
  EXPECT_THROW(LISTADD(gone, "x", true), EListError);
}

// Table rows: caption up to the first TAB, then one sub-item per TAB part while the rest is not
// blank; columns read by number, -1 joins them all.
TEST_F(ListLayer, TableRows) {
  FakeDialog& d = show_dialog();
  FakeElement& t = d.add("T", std::make_unique<FakeElement>(ListKind::kTable));
  const ListHandle h = handle("t");
  LISTADD(h, "a\tb\tc", true);
  LISTADD(h, "p\tq\t |img", true);
  ASSERT_EQ(t.count(), 2);
  EXPECT_EQ(t.rows[1].caption, "p");
  EXPECT_EQ(t.rows[1].image_index, 7);
  EXPECT_EQ(t.rows[1].sub_items, std::vector<std::string>{"q"});
  LISTSETINDEX(h, 0);
  EXPECT_EQ(GETSTR(h, -1), "a\tb\tc");
  EXPECT_EQ(GETSTR(h, 0), "a");
  EXPECT_EQ(GETSTR(h, 2), "c");
  EXPECT_EQ(GETSTR(h, 3), "");

  // PUT replaces sub-items in turn and keeps those beyond the new parts.
  LISTPUT(h, "A\tB");
  EXPECT_EQ(GETSTR(h, -1), "A\tB\tc");
  EXPECT_EQ(LISTGETTEXT(h), "A\tB\tc\rp\tq\r");
  EXPECT_EQ(LISTGETINDEX(h), 1);  // the last row stays selected

  LISTSORT(h, 3);
  EXPECT_EQ(t.sorted_column, 2);
  EXPECT_FALSE(t.sorted_reversed);
  LISTREVERSE(h, 0);
  EXPECT_EQ(t.sorted_column, 0);
  EXPECT_TRUE(t.sorted_reversed);
}

// Selection by kind: a combo's index is cleared past the end; a multi-select list deselects the
// old item and deletes every selected item; the selected texts end with CR.
TEST_F(ListLayer, ElementSelection) {
  FakeDialog& d = show_dialog();
  FakeElement& c = d.add("C", std::make_unique<FakeElement>(ListKind::kCombo));
  FakeElement& m = d.add("M", std::make_unique<FakeElement>(ListKind::kList, true));
  const ListHandle hc = handle("C");
  const ListHandle hm = handle("M");

  SETTEXT(hc, "x\ny");
  EXPECT_EQ(LISTGETINDEX(hc), 0);
  LISTSETINDEX(hc, 5);
  EXPECT_EQ(c.index, -1);
  EXPECT_EQ(LISTSELCOUNT(hc), 0);
  SETTEXT(hc, "");
  EXPECT_EQ(LISTCOUNT(hc), 0);
  EXPECT_EQ(LISTGETINDEX(hc), -1);
  EXPECT_EQ(LISTSELTEXT(hc), "");
  EXPECT_EQ(ERRNO, 4);
  ERRNO = 0;

  SETTEXT(hm, "a\nb\nc\nd");
  LISTSETINDEX(hm, 1);
  LISTSETINDEX(hm, 3);  // deselects b
  m.set_selected(0, true);
  EXPECT_EQ(LISTSELCOUNT(hm), 2);
  EXPECT_EQ(LISTSELTEXT(hm), "a\rd\r");
  LISTDELETE(hm);
  EXPECT_EQ(LISTGETTEXT(hm), "b\nc\n");
  EXPECT_EQ(MACPROGSEL, 0);

  // Sorting is for internal lists and tables only.
  LISTSORT(hm, 0);
  EXPECT_EQ(ERRNO, 4);
}

// Sorted list elements place an added text behind its equals; a refused PUT becomes delete and
// add; INSERT on a single-select list makes the new item current.
TEST_F(ListLayer, ElementAddAndPut) {
  FakeDialog& d = show_dialog();
  d.add("S", std::make_unique<FakeElement>(ListKind::kList, false, true));
  FakeElement& l = d.add("L", std::make_unique<FakeElement>(ListKind::kList));
  FakeElement& b = d.add("B", std::make_unique<FakeElement>(ListKind::kBitCombo));
  const ListHandle hs = handle("S"), hl = handle("L"), hb = handle("B");
  for (const char* t : {"f", "e", "é", "a9", "a10"}) LISTADD(hs, t, true);
  EXPECT_EQ(LISTGETTEXT(hs), "a10\na9\ne\né\nf\n");
  LISTSETINDEX(hs, 0);
  LISTPUT(hs, "g");
  EXPECT_EQ(LISTGETTEXT(hs), "a9\ne\né\nf\ng\n");

  SETTEXT(hl, "a\nc");
  LISTSETINDEX(hl, 1);
  LISTADD(hl, "b", false);
  EXPECT_EQ(LISTGETTEXT(hl), "a\nb\nc\n");
  EXPECT_EQ(l.index, 1);

  LISTADD(hb, "pic|x", true);
  LISTSETINDEX(hb, 0);
  LISTPUT(hb, "new|y");
  EXPECT_EQ(b.rows[0].caption, "new");
  EXPECT_EQ(b.rows[0].image_index, 7);
}

// Loading: lists and combos have their items replaced, other kinds get the lines added behind
// theirs; item 0 becomes current. Saving a table writes its rows as TAB-joined lines.
TEST_F(ListLayer, ElementLoadAndSave) {
  const std::string dir = testing::TempDir();
  const std::string file = dir + "/zrn_list_layer_load.txt";
  {
    TZRNStringList src;
    src.set_text("caf\xE9\nb\n");  // ISO 8859-1 bytes
    src.SAVETOFILE(file);
  }
  FakeDialog& d = show_dialog();
  FakeElement& c = d.add("C", std::make_unique<FakeElement>(ListKind::kCombo));
  FakeElement& b = d.add("B", std::make_unique<FakeElement>(ListKind::kBitList));
  d.add("T", std::make_unique<FakeElement>(ListKind::kTable));
  const ListHandle hc = handle("C"), hb = handle("B"), ht = handle("T");
  c.add_item("old");
  b.add_item("old");
  LISTLOAD(hc, file);
  LISTLOAD(hb, file);
  EXPECT_TRUE(OK);
  EXPECT_EQ(LISTGETTEXT(hc), "caf\xC3\xA9\nb\n");
  EXPECT_EQ(LISTGETTEXT(hb), "old\ncaf\xC3\xA9\nb\n");
  EXPECT_EQ(c.index, 0);

  LISTADD(ht, "r1\tx", true);
  LISTADD(ht, "r2", true);
  LISTSAVE(ht, dir + "/zrn_list_layer_table.txt", false);
  EXPECT_TRUE(OK);
  TZRNStringList saved;
  saved.LOADFROMFILE(dir + "/zrn_list_layer_table.txt");
  EXPECT_EQ(saved.text(), "r1\tx\r\nr2\r\n");
  EXPECT_EQ(LISTGETINDEX(ht), 0);

  LISTLOAD(hc, dir + "/zrn_list_layer_missing.txt");
  EXPECT_FALSE(OK);
  EXPECT_EQ(c.count(), 2);
}

// The encoding guess: marks removed, UTF-16 both ways, a declared encoding, valid UTF-8 kept,
// anything else read as ISO 8859-1.
TEST(GuessToUtf8, Table) {
  struct Row {
    const char* label;
    std::string in;
    std::string out;
  } rows[] = {
      {"empty", "", ""},
      {"bom.utf8", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
      {"bom.utf16le", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
      {"bom.utf16be", std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
      {"utf8.valid", "caf\xC3\xA9\r\nx", "caf\xC3\xA9\r\nx"},
      {"latin1", "caf\xE9", "caf\xC3\xA9"},
      {"latin1.c1", "\x80", "\xC2\x80"},
      {"declared.cp1252", "{%encoding cp1252}\n\x80", "{%encoding cp1252}\n\xE2\x82\xAC"},
  };
  for (const Row& r : rows) EXPECT_EQ(GUESSTOUTF8(r.in), r.out) << r.label;
}

// Attribute letters: folder letters select folders, output letters pick the fields; without
// time, size or long name the name is the one field.
TEST(FileItems, FilterAndItemText) {
  TSearchRec rec;
  rec.Name = "a.txt";
  rec.Size = 10;
  rec.Attr = 1;
  rec.Time = 86400;  // 2 January 1970, UTC
  EXPECT_EQ(SETFILEFILTER("tz"), 0);
  EXPECT_FALSE(FILEFILTER.with_name);
  const std::string item = FILEITEMTEXT("dir\\", rec);
  ASSERT_EQ(item.substr(0, 3), "10|");
  EXPECT_EQ(item.substr(3, 4), "2557");  // 25570.x days since 30 December 1899, local time

  EXPECT_EQ(SETFILEFILTER(""), 0);
  EXPECT_TRUE(FILEFILTER.with_name);
  EXPECT_EQ(FILEITEMTEXT("dir\\", rec), "dir\\a.txt");

  EXPECT_EQ(SETFILEFILTER("*fy"), 16);
  EXPECT_TRUE(FILEFILTER.recursive);
  EXPECT_EQ(FILEITEMTEXT("", rec), "");  // no folder
  rec.Attr = 16 | 2;
  EXPECT_EQ(FILEITEMTEXT("", rec), "a.txt|HD");

  EXPECT_EQ(SETFILEFILTER("Rh"), 3);
  rec.Attr = 1;
  EXPECT_EQ(FILEITEMTEXT("", rec), "a.txt");
  rec.Attr = 32;
  EXPECT_EQ(FILEITEMTEXT("", rec), "");
}

}  // namespace
}  // namespace zrn
