// The list layer's slots, reference resolution, counting, selection, reading and changing, for
// the internal lists and for each kind of list-type element.
#include "engine/lists/string_lists.h"

#include <algorithm>

#include "engine/dialog_services.h"
#include "engine/lists/list_element.h"
#include "engine/params/scanner.h"
#include "engine/run/run_state.h"

namespace zrn {

// Runs one set of list operations over two stores: the slots in STRLISTS and the list-type
// elements of the active dialog. RESOLVELIST turns a script's reference into a handle, and the
// operations branch on its internal flag and then, for elements, on the kind. A handle keeps a
// number and no pointer, so the list is looked up again on each use and a vanished one ends in
// EListError. Reading, replacing and deleting work on the current item, so the index left by one
// call steers the next.
std::array<std::unique_ptr<TZRNStringList>, kStringListSlots> STRLISTS;
int32_t MACPROGSEL = 0;

namespace {

bool is_list_box(ListKind k) { return k == ListKind::kList || k == ListKind::kBitList; }
bool is_combo(ListKind k) { return k == ListKind::kCombo || k == ListKind::kBitCombo; }
bool has_images(ListKind k) { return k == ListKind::kBitList || k == ListKind::kBitCombo; }

// ASCII letters, digits and underscore, with no digit in front: "A1" passes, "1A" and the empty
// string do not.
bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(s[0])) return false;
  for (char c : s.substr(1))
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// A handle that names nothing any more is the caller's fault or a vanished element; either way a
// named exception, so nothing reads through a missing list.
TZRNStringList& internal_list(const ListHandle& h) {
  TZRNStringList* l = list_of(h);
  if (!l) throw EListError("List " + std::to_string(h.number) + " does not exist");
  return *l;
}

// The reference is good for the current operation; do not keep it across anything that can close
// the dialog.
ListElement& element(const ListHandle& h) {
  ListElement* e = element_of(h);
  if (!e) throw EListError("List element not found");
  return *e;
}

// Raises MACPROGSEL for the lifetime of the guard, exceptions included.
struct ProgSelGuard {
  // Counting instead of setting a flag lets guards nest: when an inner one ends, the value drops
  // from 2 to 1 and stays raised for the outer one.
  ProgSelGuard() { ++MACPROGSEL; }
  ~ProgSelGuard() { --MACPROGSEL; }
  // A copied guard would lower the counter twice for one raise.
  ProgSelGuard(const ProgSelGuard&) = delete;
  ProgSelGuard& operator=(const ProgSelGuard&) = delete;
};

// Item text and image index of a bitmap element's or table's item text.
void parse_image(std::string_view text, std::string& item, int32_t& image) {
  if (ScriptDialog* d = active_dialog()) {
    d->PARSEIMAGEINDEXFROMTEXT(text, item, image);
  } else {
    // Without a dialog there is nothing to parse the image index, so the whole text becomes the
    // item and -1 stands for no image.
    item.assign(text);
    image = -1;
  }
}

// A table row's caption up to the first TAB; then, while the rest is not blank, the next
// TAB-separated part of the untrimmed rest.
void split_row(std::string_view text, std::string& caption, std::vector<std::string>& parts) {
  const size_t tab = text.find('\t');
  // Without a TAB the position is npos and substr takes the whole text as the caption.
  caption.assign(text.substr(0, tab));
  parts.clear();
  if (tab == std::string_view::npos) return;
  std::string_view rest = text.substr(tab + 1);
  // Trimming serves the test alone, so an empty part in front of a filled one keeps its column:
  // after caption A, "B\t\tC" gives B, an empty part and C.
  while (!trim_text(rest).empty()) {
    const size_t t = rest.find('\t');
    parts.emplace_back(rest.substr(0, t));
    rest = t == std::string_view::npos ? std::string_view() : rest.substr(t + 1);
  }
}

// Counterpart of split_row; the image index is not part of the text.
std::string row_text(const TableRow& row) {
  std::string t = row.caption;
  for (const std::string& s : row.sub_items) (t += '\t') += s;
  return t;
}

// Binary search with the runtime's comparison; the text goes behind every item comparing equal.
void SORTEDINSERT(ListElement& e, const std::string& text) {
  // Needs items already in zrn_compare_text order. For "b" in a, b, b, d the range 0..4 shrinks to
  // 3..4 and then to 3, so the new item lands behind both equal ones.
  int32_t low = 0, high = e.count();
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (zrn_compare_text(e.item(mid), text) <= 0) low = mid + 1; else high = mid;
  }
  try {
    e.insert_item(low, text);
  } catch (const EStringListError&) {
    // An element that refuses a given position gets the text without one and places it itself.
    e.add_item(text);
  }
}

void add_table_row(ListElement& e, const std::string& text, bool append, int32_t i) {
  std::string item;
  TableRow row;
  parse_image(text, item, row.image_index);
  split_row(item, row.caption, row.sub_items);
  // A position equal to the count appends, as insert_row defines it.
  e.insert_row(append ? e.count() : i, row);
}

}  // namespace

TZRNStringList* list_of(const ListHandle& h) {
  // The range test has to come before the array access, since number - 1 is converted to an
  // unsigned index.
  if (!h.internal || h.number < 1 || h.number > kStringListSlots) return nullptr;
  return STRLISTS[static_cast<size_t>(h.number - 1)].get();
}

ListElement* element_of(const ListHandle& h) {
  if (h.internal) return nullptr;
  // The position is looked up in whichever dialog is active now, which need not be the one the
  // handle was resolved in.
  ScriptDialog* d = active_dialog();
  return d ? d->list_element(h.number) : nullptr;
}

// The slot number is not checked here, so n must be 1 to 32. A list already in the slot is
// destroyed, and pointers to it from list_of become invalid.
TZRNStringList& create_string_list(int32_t n, bool sorted) {
  auto l = std::make_unique<TZRNStringList>();
  l->set_duplicates(TDuplicates::dupIgnore);
  l->set_sorted(sorted);
  l->set_item_index(0);
  auto& slot = STRLISTS[static_cast<size_t>(n - 1)];
  slot = std::move(l);
  return *slot;
}

void free_string_lists() {
  for (auto& slot : STRLISTS) slot.reset();
}

bool RESOLVELIST(std::string_view reference, ListHandle& handle) {
  // The default 99 lies outside the slots, so a reference that is no number goes on to the element
  // lookup. "7" is slot 7; "40" is neither a slot nor an identifier and fails.
  const int32_t n = TEXTTOINTDEF(reference, 99);
  handle.number = n;
  handle.internal = false;
  if (n >= 1 && n <= kStringListSlots) {
    handle.internal = true;
    // True says the number is a slot, not that the slot holds a list.
    return true;
  }
  if (!DLGSHOWING || !is_identifier(reference)) return false;
  // Handling messages can change the dialog, so the active dialog is fetched after this call and
  // not before.
  PUMPMESSAGES();
  ScriptDialog* d = active_dialog();
  if (!d) return false;
  const int32_t pos = d->component_index(reference);
  // A component that exists but is not a list-type element is refused too.
  if (pos < 0 || !d->list_element(pos)) return false;
  handle.number = pos;
  return true;
}

// ---- counting and the current item --------------------------------------------------------

int32_t LISTCOUNT(const ListHandle& h) {
  if (h.internal) return internal_list(h).count();
  return element(h).count();
}

int32_t LISTSELCOUNT(const ListHandle& h) {
  if (h.internal) return internal_list(h).item_index() >= 0 ? 1 : 0;
  ListElement& e = element(h);
  // Several selected items are counted for multi-select list boxes and tables; elsewhere the
  // answer is 0 or 1, depending on the current index.
  if ((is_list_box(e.kind()) || e.kind() == ListKind::kTable) && e.multi_select())
    return e.selected_count();
  return e.item_index() >= 0 ? 1 : 0;
}

int32_t LISTGETINDEX(const ListHandle& h) {
  if (h.internal) return internal_list(h).item_index();
  // Nothing selected means no current item, even if the element still reports an item_index.
  if (LISTSELCOUNT(h) < 1) return -1;
  return element(h).item_index();
}

void LISTSETINDEX(const ListHandle& h, int32_t n) {
  // Covers the whole method, so the element code sees the selection calls below as the program's
  // own.
  ProgSelGuard guard;
  if (h.internal) {
    internal_list(h).set_item_index(n);
    return;
  }
  ListElement& e = element(h);
  const int32_t count = e.count();
  const ListKind k = e.kind();
  if (is_list_box(k) && e.multi_select()) {
    const int32_t cur = e.item_index();
    // Deselects the old current item alone; other selected items of a multi-select box stay
    // selected.
    if (cur >= 0 && cur < count) e.set_selected(cur, false);
    if (n >= 0 && n < count) {
      e.set_item_index(n);
      e.set_selected(n, true);
    } else {
      e.set_item_index(-1);
    }
  } else if (is_list_box(k)) {
    // An index past the end leaves a single-select box as it is, whereas a combo loses its
    // selection: with 3 items, 3 changes nothing here and gives -1 there. Negative values become
    // -1 in both.
    if (n < count) e.set_item_index(std::max(n, -1));
  } else if (is_combo(k)) {
    e.set_item_index(n < count ? std::max(n, -1) : -1);
  } else {
    // Tables have all selected rows cleared first, so at most row n is selected afterwards.
    for (int32_t r = 0; r < count; ++r)
      if (e.selected(r)) e.set_selected(r, false);
    if (n >= 0 && n < count) e.set_selected(n, true);
  }
}

void LISTNEXT(const ListHandle& h) {
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    // No comparison with the count here; callers find the end of the list with LISTVALIDINDEX.
    l.set_item_index(l.item_index() + 1);
    return;
  }
  const int32_t i = LISTGETINDEX(h);
  // After the last item the element has no current one: with 3 items, index 2 leads to -1, and a
  // further call starts again at 0.
  LISTSETINDEX(h, i + 1 < LISTCOUNT(h) ? i + 1 : -1);
}

bool LISTVALIDINDEX(const ListHandle& h) {
  const int32_t i = LISTGETINDEX(h);
  return i >= 0 && i < LISTCOUNT(h);
}

// ---- reading ------------------------------------------------------------------------------

std::string GETSTR(const ListHandle& h, int32_t column) {
  // Without a current item the result is empty and OK is cleared, which tells this case from an
  // item that is itself empty.
  if (!LISTVALIDINDEX(h)) {
    OK = false;
    return {};
  }
  const int32_t i = LISTGETINDEX(h);
  if (h.internal) return internal_list(h).get(i);
  ListElement& e = element(h);
  if (e.kind() != ListKind::kTable) return e.item(i);
  const TableRow row = e.row(i);
  // For tables a negative column means the whole row, 0 the caption and k sub-item k. Column 2 of
  // a row with one sub-item gives an empty string.
  if (column < 0) return row_text(row);
  if (column == 0) return row.caption;
  const size_t k = static_cast<size_t>(column);
  return row.sub_items.size() >= k ? row.sub_items[k - 1] : std::string();
}

// Takes i as given, without a range test, and leaves the selection alone, unlike the table branch
// of LISTGETTEXT.
std::string LISTITEMTEXT(const ListHandle& h, int32_t i) {
  if (h.internal) return internal_list(h).get(i);
  ListElement& e = element(h);
  return e.kind() == ListKind::kTable ? row_text(e.row(i)) : e.item(i);
}

// Works for multi-select list boxes and tables, with a CR behind each selected item. Internal
// lists and combos set error 4, and a single-select list box gives empty text.
std::string LISTSELTEXT(const ListHandle& h) {
  if (h.internal) {
    set_error(4);
    return {};
  }
  ListElement& e = element(h);
  std::string t;
  if (is_combo(e.kind())) {
    set_error(4);
  } else if (is_list_box(e.kind())) {
    if (e.multi_select())
      for (int32_t i = 0; i < e.count(); ++i)
        if (e.selected(i)) (t += e.item(i)) += '\r';
  } else {
    for (int32_t i = 0; i < e.count(); ++i)
      if (e.selected(i)) (t += row_text(e.row(i))) += '\r';
  }
  return t;
}

std::string LISTGETTEXT(const ListHandle& h) {
  if (h.internal) return internal_list(h).text();
  ListElement& e = element(h);
  if (e.kind() != ListKind::kTable) return e.items_text();
  std::string t;
  for (int32_t r = 0; r < e.count(); ++r) {
    // GETSTR reads the current row, so the loop has to move the selection along; afterwards the
    // last row is the current one.
    LISTSETINDEX(h, r);
    (t += GETSTR(h, -1)) += '\r';
  }
  return t;
}

// ---- changing -----------------------------------------------------------------------------

void LISTADD(const ListHandle& h, const std::string& text, bool append) {
  const int32_t i = append ? -1 : LISTGETINDEX(h);
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    // A sorted list finds the place itself, so the insert position is used for unsorted lists
    // alone.
    if (append || l.sorted()) l.add(text); else l.insert(i, text);
    return;
  }
  ListElement& e = element(h);
  switch (e.kind()) {
    case ListKind::kList:
      if (e.sorted()) {
        SORTEDINSERT(e, text);
      } else if (append) {
        e.add_item(text);
      } else {
        e.insert_item(i, text);
        // The new item becomes current: with index 2 it takes position 2, the old item moves to 3
        // and the index stays 2.
        if (i >= 0 && !e.multi_select()) LISTSETINDEX(h, i);
      }
      break;
    case ListKind::kCombo:
      if (append || e.sorted()) e.add_item(text); else e.insert_item(i, text);
      break;
    case ListKind::kBitList:
    case ListKind::kBitCombo: {
      std::string item;
      int32_t image = -1;
      parse_image(text, item, image);
      if (append) e.ADDITEM(item, image); else e.INSERTITEM(i, item, image);
      break;
    }
    case ListKind::kTable:
      add_table_row(e, text, append, i);
      break;
  }
}

void LISTPUT(const ListHandle& h, const std::string& text) {
  // With no current item there is nothing to replace, so the text is appended. This also covers an
  // empty list.
  if (!LISTVALIDINDEX(h)) {
    LISTADD(h, text, true);
    return;
  }
  const int32_t i = LISTGETINDEX(h);
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    try {
      l.put(i, text);
    } catch (const EStringListError&) {
      // A sorted list refuses a replacement in place: take the item out and let it place the
      // new text, so it stays sorted.
      if (i < l.count()) l.delete_item(i);
      l.add(text);
    }
    return;
  }
  ListElement& e = element(h);
  if (has_images(e.kind())) {
    std::string item;
    int32_t image = -1;
    parse_image(text, item, image);
    e.PUTITEM(i, item, image);
  } else if (e.kind() == ListKind::kTable) {
    std::string item;
    // Starts from the existing row so that columns the new text does not mention survive: A, B, C,
    // D with "x\ty" becomes x, y, C, D.
    TableRow row = e.row(i);
    parse_image(text, item, row.image_index);
    std::vector<std::string> parts;
    split_row(item, row.caption, parts);
    // The row must be at least as long as the new parts, or the copy would write past its end.
    if (row.sub_items.size() < parts.size()) row.sub_items.resize(parts.size());
    std::copy(parts.begin(), parts.end(), row.sub_items.begin());
    e.set_row(i, row);
  } else {
    try {
      e.put_item(i, text);
    } catch (const EStringListError&) {
      // As for a sorted internal list: after the refusal the old item is taken out and the element
      // places the new text.
      if (i < e.count()) e.delete_item(i);
      e.add_item(text);
    }
  }
}

void LISTDELETE(const ListHandle& h) {
  if (!LISTVALIDINDEX(h)) {
    set_error(19);
    return;
  }
  int32_t i = LISTGETINDEX(h);
  int32_t count = 0;
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    l.delete_item(i);
    count = l.count();
  } else {
    ListElement& e = element(h);
    const ListKind k = e.kind();
    // Combos, and elements with exactly one item selected, lose the current item; the rest go
    // through the loop and lose each selected item.
    const bool one = is_combo(k) || (e.multi_select() && e.selected_count() == 1) ||
                     (k == ListKind::kTable && e.selected_count() == 1);
    if (one) {
      e.delete_item(i);
    } else {
      // Runs backwards because a deletion moves later items down: with 1 and 3 selected, deleting
      // 1 first would turn 3 into 2.
      for (int32_t r = e.count() - 1; r >= 0; --r)
        if (e.selected(r)) e.delete_item(r);
    }
    count = e.count();
  }
  // Keeps the position, or steps back one if the last item went: deleting index 2 of 3 leaves 2
  // items and index 1. Deleting the sole item gives -1 and no index is set.
  if (i >= count) --i;
  if (i >= 0) LISTSETINDEX(h, i);
}

void LISTADDTEXT(const ListHandle& h, std::string_view text) {
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    std::vector<std::string> lines;
    for_each_line(text, [&](std::string_view line) { lines.emplace_back(line); });
    // Each begin_update needs its end_update, also when add_all throws. The lines are collected
    // beforehand, so a failure there leaves no update open.
    l.begin_update();
    try {
      l.add_all(std::move(lines));
    } catch (...) {
      l.end_update();
      throw;
    }
    l.end_update();
    return;
  }
  ListElement& e = element(h);
  if (e.kind() == ListKind::kList || e.kind() == ListKind::kCombo) {
    for_each_line(text, [&](std::string_view line) { e.add_item(std::string(line)); });
  } else {
    // Bitmap elements and tables go through LISTADD, which splits the image index and the columns
    // out of each line.
    for_each_line(text, [&](std::string_view line) { LISTADD(h, std::string(line), true); });
  }
}

void SETTEXT(const ListHandle& h, std::string_view text) {
  if (h.internal) {
    internal_list(h).set_text(text);
  } else {
    ListElement& e = element(h);
    if (e.kind() == ListKind::kTable) {
      e.set_visible(false);
      // LISTADDTEXT appends, so the old rows have to go first.
      e.clear();
      LISTADDTEXT(h, text);
      e.set_visible(true);
    } else {
      e.set_items_text(std::string(text));
    }
  }
  LISTSETINDEX(h, 0);
}

void CLEARLIST(const ListHandle& h) {
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    l.clear();
    // The same start index that create_string_list gives a new list.
    l.set_item_index(0);
    return;
  }
  ListElement& e = element(h);
  if (e.kind() == ListKind::kTable) {
    e.set_visible(false);
    e.clear();
    e.set_visible(true);
  } else {
    e.clear();
  }
}

namespace {

// Internal lists ignore the column, and reversing turns their present order around without
// sorting. A table is sorted in both cases, with SORTREV giving the direction. Other elements set
// error 4.
void sort_or_reverse(const ListHandle& h, int32_t column, bool reverse) {
  if (h.internal) {
    TZRNStringList& l = internal_list(h);
    if (reverse) l.REVERSEITEMS(); else l.SORT();
    return;
  }
  ListElement& e = element(h);
  if (e.kind() != ListKind::kTable) {
    set_error(4);
    return;
  }
  // Must be set before custom_sort, whose comparison reads it.
  SORTREV = reverse;
  // Script columns count from 1 and custom_sort from 0: 0 and 1 both sort by caption, 3 sorts by
  // sub-item 2.
  e.custom_sort(std::max(column, 1) - 1);
}

}  // namespace

void LISTSORT(const ListHandle& h, int32_t column) { sort_or_reverse(h, column, false); }
void LISTREVERSE(const ListHandle& h, int32_t column) { sort_or_reverse(h, column, true); }

}  // namespace zrn
