/*
 * Shows a table in a flat QTreeWidget, one top-level item per row. The first column's item data
 * holds the whole row: its caption, image index and list of sub-items. The other cells are copies
 * that fill writes for the columns present at that moment, and row reads back from the stored data
 * rather than from those cells. Changes made by code raise a counter that keeps OnChange silent.
 */
#include "controls/list_view.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include "controls/standard_colours.h"
#include "dialogs/list_view_sort.h"  // the header-only stable merge sort
#include "support/string_list.h"
#include "support/zrn_string_list.h"

namespace zrn {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Roles above Qt::UserRole are free for applications, so these values do not disturb the text or
// icon Qt keeps for the same cell.
constexpr int kSubItemsRole = Qt::UserRole + 1, kImageRole = Qt::UserRole + 2;

Qt::Alignment qt_alignment(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Marks a change made by code for as long as it lives; the destructor lowers the counter on an
// early return or an exception too.
struct OwnChange {
  explicit OwnChange(int& n) : m_n(n) { ++m_n; }
  ~OwnChange() { --m_n; }
  int& m_n;
};

}  // namespace

TZRNListView::TZRNListView(TComponent* owner) : TWinControl(owner) {
  auto* t = new QTreeWidget();
  adopt_widget(t);
  watch_inner_widget(t->viewport());
  t->setRootIsDecorated(false);
  t->setItemsExpandable(false);
  t->setUniformRowHeights(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A new QTreeWidget starts with one column; without this the first AddColumn would create column
  // 1.
  t->setColumnCount(0);
  // Header clicks stay off until SetColumnClick turns them on, so OnColumnClick is not raised
  // before that.
  t->header()->setSectionsClickable(false);
  t->header()->setStretchLastSection(false);
  SetTabStop(true);
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, [this] {
    if (m_own_changes == 0 && OnChange) OnChange(this);
  });
  QObject::connect(t->header(), &QHeaderView::sectionClicked, [this](int column) {
    if (OnColumnClick) OnColumnClick(this, column);
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, [this] { DblClick(); });
  SetBounds(0, 0, 250, 150);
}

QTreeWidget* TZRNListView::tree() const { return static_cast<QTreeWidget*>(widget()); }

void TZRNListView::AddColumn(const std::string& caption, int32_t width, bool auto_size, TAlignment alignment) {
  QTreeWidget* t = tree();
  // The old count is the new column's index. m_alignments grows by one entry in the same call,
  // which keeps its indices equal to the column numbers.
  const int column = t->columnCount();
  t->setColumnCount(column + 1);
  QTreeWidgetItem* header = t->headerItem();
  header->setText(column, qtext(caption));
  header->setTextAlignment(column, qt_alignment(alignment));
  m_alignments.push_back(alignment);
  if (auto_size) {
    // Qt sets the width from the contents in this mode, so the width argument is not used.
    t->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  } else {
    t->header()->setSectionResizeMode(column, QHeaderView::Interactive);
    t->setColumnWidth(column, width);
  }
}

int32_t TZRNListView::ColumnCount() const { return tree()->columnCount(); }
int32_t TZRNListView::ColumnWidth(int32_t column) const { return tree()->columnWidth(column); }
TAlignment TZRNListView::ColumnAlignment(int32_t column) const {
  // A column without an entry counts as left-aligned instead of raising.
  return column >= 0 && column < static_cast<int32_t>(m_alignments.size()) ? m_alignments[static_cast<size_t>(column)]
                                                                              : TAlignment::taLeftJustify;
}
bool TZRNListView::ColumnAutoSize(int32_t column) const {
  return tree()->header()->sectionResizeMode(column) == QHeaderView::ResizeToContents;
}

// Only the pointer is kept, so the image list must stay alive while the view uses it. Icons are
// stored in the items, so each row is read back and filled again to take its picture from the new
// list.
void TZRNListView::SetSmallImages(const TImageList* images) {
  m_images = images;
  tree()->setIconSize(QSize(images ? images->Width() : 16, images ? images->Height() : 16));
  for (int32_t i = 0; i < count(); ++i) fill(tree()->topLevelItem(i), row(i));
}

void TZRNListView::SetMultiSelect(bool value) {
  m_multi = value;
  tree()->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TZRNListView::SetColumnClick(bool value) { tree()->header()->setSectionsClickable(value); }

int32_t TZRNListView::count() const { return tree() ? tree()->topLevelItemCount() : 0; }

// The lookup for methods that need an existing row: it raises rather than returning null, so
// callers use the result without a test.
QTreeWidgetItem* TZRNListView::row_item(int32_t index) const {
  if (index < 0 || index >= count()) throw EStringListError("List index out of bounds");
  return tree()->topLevelItem(index);
}

std::string TZRNListView::item(int32_t index) const { return row_item(index)->text(0).toStdString(); }

TableRow TZRNListView::row(int32_t index) const {
  const QTreeWidgetItem* it = row_item(index);
  TableRow r;
  r.caption = it->text(0).toStdString();
  // Missing data would convert to 0, which is a real image index, so it is read as -1 instead.
  r.image_index = it->data(0, kImageRole).isValid() ? it->data(0, kImageRole).toInt() : -1;
  for (const QString& s : it->data(0, kSubItemsRole).toStringList()) r.sub_items.push_back(s.toStdString());
  return r;
}

void TZRNListView::fill(QTreeWidgetItem* it, const TableRow& r) const {
  it->setText(0, qtext(r.caption));
  it->setData(0, kImageRole, r.image_index);
  const QImage* img = m_images ? m_images->image(r.image_index) : nullptr;
  it->setIcon(0, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
  QStringList subs;
  for (const std::string& s : r.sub_items) subs << qtext(s);
  it->setData(0, kSubItemsRole, subs);
  // Sub-item c - 1 belongs in column c. With two sub-items and four columns, column 3 is set to
  // empty text, which also removes what an earlier row left there. Sub-items beyond the last
  // column stay in the stored list and are not shown.
  for (int c = 1; c < tree()->columnCount(); ++c) {
    it->setText(c, c - 1 < subs.size() ? subs[c - 1] : QString());
    it->setTextAlignment(c, qt_alignment(ColumnAlignment(c)));
  }
  it->setTextAlignment(0, qt_alignment(ColumnAlignment(0)));
}

void TZRNListView::insert_row(int32_t index, const TableRow& r) {
  // Checked before the item is allocated, so a bad index leaves nothing behind. An index equal to
  // count() appends.
  if (index < 0 || index > count()) throw EStringListError("List index out of bounds");
  OwnChange own(m_own_changes);
  auto* it = new QTreeWidgetItem();
  fill(it, r);
  // Here the caller's index is replaced by a scan from the top: with captions a, c, d, a new c
  // goes to row 2.
  if (SortByText) {
    // The row goes behind every row whose caption compares equal.
    index = 0;
    while (index < count() && zrn_compare_text(item(index), r.caption) <= 0) ++index;
  }
  tree()->insertTopLevelItem(index, it);
}

void TZRNListView::set_row(int32_t index, const TableRow& r) {
  OwnChange own(m_own_changes);
  fill(row_item(index), r);
}

void TZRNListView::delete_item(int32_t index) {
  OwnChange own(m_own_changes);
  // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
  delete row_item(index);
}

void TZRNListView::clear() {
  OwnChange own(m_own_changes);
  tree()->clear();
}

int32_t TZRNListView::item_index() const {
  const QTreeWidgetItem* current = tree()->currentItem();
  // With multiple selection the current row may be unselected; the first selected row is then the
  // answer, and -1 if there is none.
  if (!current || !current->isSelected()) {
    const QList<QTreeWidgetItem*> sel = tree()->selectedItems();
    if (sel.isEmpty()) return -1;
    current = sel.front();
  }
  return tree()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current));
}

void TZRNListView::set_item_index(int32_t index) {
  OwnChange own(m_own_changes);
  // An index out of range means no row. The current item is reset as well, since clearing the
  // selection does not affect it.
  if (index < 0 || index >= count()) {
    tree()->clearSelection();
    tree()->setCurrentItem(nullptr);
    return;
  }
  tree()->setCurrentItem(tree()->topLevelItem(index));
}

int32_t TZRNListView::selected_count() const { return static_cast<int32_t>(tree()->selectedItems().size()); }

bool TZRNListView::selected(int32_t index) const {
  // An index out of range answers false, where item and row would raise.
  return index >= 0 && index < count() && tree()->topLevelItem(index)->isSelected();
}

void TZRNListView::set_selected(int32_t index, bool value) {
  if (index < 0 || index >= count()) return;
  OwnChange own(m_own_changes);
  tree()->topLevelItem(index)->setSelected(value);
}

// Pauses or resumes repainting only; the widget stays in place and its rows can still be changed.
void TZRNListView::set_visible(bool value) { tree()->setUpdatesEnabled(value); }

// Reorders the existing items instead of building new ones, so their icons and stored data move
// with them. The comparison works on TableRow copies, because the items are out of the tree while
// it runs. Without an OnCompare handler the order stays as it is.
void TZRNListView::custom_sort(int32_t column) {
  if (!OnCompare) return;
  OwnChange own(m_own_changes);
  struct Entry {
    QTreeWidgetItem* item = nullptr;
    TableRow row;
  };
  std::vector<Entry> rows;
  // Every row is read before the first item is taken out, since row finds its data by position in
  // the tree.
  for (int32_t i = 0; i < count(); ++i) rows.push_back({nullptr, row(i)});
  QTreeWidgetItem* current = tree()->currentItem();
  // Taken from the last to the first, so that each removal leaves the remaining indices valid. The
  // tree gives up ownership of the items until they are added again below.
  for (int32_t i = count() - 1; i >= 0; --i) rows[static_cast<size_t>(i)].item = tree()->takeTopLevelItem(i);
  // Being stable, the sort keeps rows that compare equal in their previous order.
  stable_merge_sort(rows, [&](const Entry& a, const Entry& b) { return OnCompare(this, a.row, b.row, column); });
  for (const Entry& e : rows) tree()->addTopLevelItem(e.item);
  // Emptying the tree loses its current item, but the pointer is still valid because the same
  // items were put back.
  if (current) tree()->setCurrentItem(current);
}

void TZRNListView::ColorChanged() {
  // An automatic colour is replaced by the window colour, so the list always gets a definite
  // background.
  apply_standard_colours(widget(), is_automatic_colour(Color()) ? clWindow : Color(), {QPalette::Base},
                         Font().Color, {QPalette::Text});
}

void TZRNListView::FontChanged() { ColorChanged(); }

}  // namespace zrn
