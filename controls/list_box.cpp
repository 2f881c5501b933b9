/*
 * Presents a QListWidget as a list element, with the widget holding the only copy of the items.
 * Methods that change items or selection hold an OwnChange meanwhile, and the selection handler
 * reads that counter to tell the listener whether the user acted. When the list is sorted,
 * additions find their place by binary search, which relies on the existing items being in order.
 */
#include "controls/list_box.h"

#include <QListWidget>

#include <algorithm>

#include "controls/list_items.h"
#include "controls/standard_colours.h"
#include "support/zrn_string_list.h"

namespace zrn {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A counter rather than a flag, because these nest: set_selected calls set_item_index, and the
// inner end must not clear the outer mark. The destructor lowers it on an exception too.
struct OwnChange {
  explicit OwnChange(int& n) : m_n(n) { ++m_n; }
  ~OwnChange() { --m_n; }
  int& m_n;
};

}  // namespace

TZRNList::TZRNList(TComponent* owner) : TWinControl(owner) {
  auto* l = new QListWidget();
  adopt_widget(l);
  // Qt delivers the mouse events of an item view to its viewport, so the outer widget alone would
  // miss them.
  watch_inner_widget(l->viewport());
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setUniformItemSizes(true);
  SetTabStop(true);
  // Runs directly inside the call that changed the selection, while the counter is still raised.
  QObject::connect(l, &QListWidget::itemSelectionChanged, [this] {
    if (OnSelectionChange) OnSelectionChange(this, m_own_changes == 0);
  });
  QObject::connect(l, &QListWidget::clicked, [this] { Click(); });
  SetBounds(0, 0, 100, 100);
}

QListWidget* TZRNList::list() const { return static_cast<QListWidget*>(widget()); }

void TZRNList::SetSorted(bool value) {
  m_sorted = value;
  if (value) sort_items();
}

void TZRNList::SetMultiSelect(bool value) {
  m_multi = value;
  if (list())
    list()->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Sorts copies of the texts and writes them back over the existing rows. No row is removed or
// added, so the selection stays at its row number and does not follow the text.
void TZRNList::sort_items() {
  std::vector<std::string> items;
  for (int32_t i = 0; i < count(); ++i) items.push_back(item(i));
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return zrn_compare_text(a, b) < 0; });
  OwnChange own(m_own_changes);
  for (int32_t i = 0; i < count(); ++i) list()->item(i)->setText(qtext(items[static_cast<size_t>(i)]));
}

int32_t TZRNList::count() const { return list() ? list()->count() : 0; }

std::string TZRNList::item(int32_t index) const {
  check_item_index(index, count() - 1);
  return list()->item(index)->text().toStdString();
}

void TZRNList::put_item(int32_t index, const std::string& text) {
  // New text at a fixed row could break the order, so a sorted list refuses before the index is
  // even looked at.
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  check_item_index(index, count() - 1);
  OwnChange own(m_own_changes);
  list()->item(index)->setText(qtext(text));
}

int32_t TZRNList::add_item(const std::string& text) {
  // In a sorted list of b and d, adding c gives row 1; an unsorted list appends. The caller gets
  // the row used.
  const int32_t at = m_sorted ? sorted_position(count(), [this](int32_t i) { return item(i); }, text) : count();
  OwnChange own(m_own_changes);
  list()->insertItem(at, qtext(text));
  return at;
}

void TZRNList::insert_item(int32_t index, const std::string& text) {
  // The limit is count() rather than count() - 1, so that an index just past the last item
  // appends.
  check_item_index(index, count());
  OwnChange own(m_own_changes);
  list()->insertItem(index, qtext(text));
}

void TZRNList::delete_item(int32_t index) {
  check_item_index(index, count() - 1);
  OwnChange own(m_own_changes);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list()->takeItem(index);
}

void TZRNList::clear() {
  OwnChange own(m_own_changes);
  if (list()) list()->clear();
}

void TZRNList::set_items_text(const std::string& text) {
  std::vector<std::string> lines = text_lines(text);
  // Sorted before they reach the widget, so that later additions can search the rows.
  if (m_sorted)
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return zrn_compare_text(a, b) < 0; });
  QStringList items;
  items.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& l : lines) items.push_back(qtext(l));
  OwnChange own(m_own_changes);
  list()->clear();
  list()->addItems(items);
}

void TZRNList::save_items(const std::string& os_path) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < count(); ++i) items.push_back(item(i));
  save_item_lines(items, os_path);
}

int32_t TZRNList::item_index() const {
  if (!list()) return -1;
  // With multiple selection this is the current row, selected or not. Otherwise it is the selected
  // row, and -1 when nothing is selected even if a row is current.
  if (m_multi) return list()->currentRow();
  const QList<QListWidgetItem*> sel = list()->selectedItems();
  return sel.isEmpty() ? -1 : list()->row(sel.front());
}

void TZRNList::set_item_index(int32_t index) {
  if (!list()) return;
  OwnChange own(m_own_changes);
  if (m_multi) {
    // NoUpdate moves the current row and leaves the selected rows as they are.
    list()->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  } else if (index < 0 || index >= count()) {
    // Clearing the selection leaves the current row in place, so that is reset separately.
    list()->clearSelection();
    list()->setCurrentRow(-1);
  } else {
    list()->setCurrentRow(index);
  }
}

int32_t TZRNList::selected_count() const {
  if (!m_multi) return item_index() >= 0 ? 1 : 0;
  return list() ? static_cast<int32_t>(list()->selectedItems().size()) : 0;
}

bool TZRNList::selected(int32_t index) const {
  if (!m_multi) return index == item_index();
  check_item_index(index, count() - 1);
  return list()->item(index)->isSelected();
}

void TZRNList::set_selected(int32_t index, bool value) {
  check_item_index(index, count() - 1);
  OwnChange own(m_own_changes);
  if (m_multi) list()->item(index)->setSelected(value);
  else set_item_index(value ? index : -1);
}

void TZRNList::ColorChanged() {
  apply_standard_colours(widget(), Color(), {QPalette::Base}, Font().Color, {QPalette::Text});
}

// The text colour comes from the font and is set together with the background, so both changes
// take the same path.
void TZRNList::FontChanged() { ColorChanged(); }

}  // namespace zrn
