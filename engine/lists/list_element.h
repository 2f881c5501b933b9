// A list-type dialog element as the list layer sees it: lists, bitmap lists, combo boxes, bitmap
// combo boxes and tables. The dialog code's element classes implement it; the list layer picks
// what it uses by kind, so an operation a kind does not have keeps its neutral default here.
// Item operations raise EStringListError (support/string_list.h) for a position the element
// refuses, as the toolkit's item lists do. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

enum class ListKind : uint8_t { kList, kBitList, kCombo, kBitCombo, kTable };

// One row of a table element.
struct TableRow {
  std::string caption;
  int32_t image_index = -1;
  std::vector<std::string> sub_items;  // columns 2 onwards
};

class ListElement {
 public:
  virtual ~ListElement() = default;

  virtual ListKind kind() const = 0;

  // ---- items (rows of a table) ----
  virtual int32_t count() const = 0;
  // Item text; a table's caption.
  virtual std::string item(int32_t index) const = 0;
  // Replaces an item; a sorted element refuses (EStringListError).
  virtual void put_item(int32_t index, const std::string& text) { (void)index; (void)text; }
  // Appends (a sorted element places the text itself); returns the new item's position.
  virtual int32_t add_item(const std::string& text) { (void)text; return -1; }
  // 0 <= index <= count.
  virtual void insert_item(int32_t index, const std::string& text) { (void)index; (void)text; }
  virtual void delete_item(int32_t index) = 0;
  virtual void clear() = 0;
  // Every item followed by the platform's line break.
  virtual std::string items_text() const {
    std::string t;
    for (int32_t i = 0; i < count(); ++i) (t += item(i)) += '\n';
    return t;
  }
  // Items replaced by the lines of the text.
  virtual void set_items_text(const std::string& text) { (void)text; }
  // Writes the items as text lines to an already translated path; raises on failure.
  virtual void save_items(const std::string& os_path) { (void)os_path; }
  virtual bool sorted() const { return false; }

  // ---- current item and selection ----
  // The item index of list boxes and combos; the selected row of a table; -1 for none.
  virtual int32_t item_index() const = 0;
  virtual void set_item_index(int32_t index) = 0;
  virtual bool multi_select() const { return false; }
  virtual int32_t selected_count() const { return item_index() >= 0 ? 1 : 0; }
  virtual bool selected(int32_t index) const { return index == item_index(); }
  virtual void set_selected(int32_t index, bool value) { (void)index; (void)value; }

  // ---- bitmap lists and bitmap combos: items with an image index ----
  virtual int32_t ADDITEM(const std::string& text, int32_t image_index) {
    (void)image_index; return add_item(text);
  }
  virtual void INSERTITEM(int32_t index, const std::string& text, int32_t image_index) {
    (void)image_index; insert_item(index, text);
  }
  virtual void PUTITEM(int32_t index, const std::string& text, int32_t image_index) {
    (void)image_index; put_item(index, text);
  }

  // ---- tables ----
  virtual TableRow row(int32_t index) const { return TableRow{item(index), -1, {}}; }
  // index == count appends.
  virtual void insert_row(int32_t index, const TableRow& row) { (void)index; (void)row; }
  virtual void set_row(int32_t index, const TableRow& row) { (void)index; (void)row; }
  // Hidden while the table is refilled.
  virtual void set_visible(bool value) { (void)value; }
  // The toolkit's custom sort with the dialog module's comparison (ZRNLISTVIEWSORT), which reads
  // SORTREV; column 0 compares captions, k sub-item k.
  virtual void custom_sort(int32_t column) { (void)column; }
};

}  // namespace zrn
