// TZRNListView: the TABLE element, a report-style list view over QTreeWidget, reached by the
// LIST command and the list functions as a table through ListElement. Rows keep every sub-item
// they were given, also beyond the columns shown.
#pragma once

#include <functional>

#include "engine/lists/list_element.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zrn {

class TZRNListView : public TWinControl, public ListElement {
 public:
  explicit TZRNListView(TComponent* owner);

  // A column: width in pixels unless automatically sized.
  void AddColumn(const std::string& caption, int32_t width, bool auto_size, TAlignment alignment);
  int32_t ColumnCount() const;
  int32_t ColumnWidth(int32_t column) const;
  TAlignment ColumnAlignment(int32_t column) const;
  bool ColumnAutoSize(int32_t column) const;
  void SetMultiSelect(bool value);
  // Rows placed by caption as they are added (SORTED).
  bool SortByText = false;
  // Clicking a column header runs OnColumnClick.
  void SetColumnClick(bool value);
  std::function<void(TComponent* sender, int32_t column)> OnColumnClick;
  // The order of two rows for a column (negative: first before second); no handler: 0.
  std::function<int(TComponent* sender, const TableRow& a, const TableRow& b, int32_t column)> OnCompare;
  // Rows show their picture from these images (the dialog's image list; not owned).
  void SetSmallImages(const TImageList* images);
  // The user changed the current or selected rows.
  TNotifyEvent OnChange;

  // ---- ListElement ----
  ListKind kind() const override { return ListKind::kTable; }
  int32_t count() const override;
  std::string item(int32_t index) const override;
  void delete_item(int32_t index) override;
  void clear() override;
  bool sorted() const override { return SortByText; }
  int32_t item_index() const override;
  void set_item_index(int32_t index) override;
  bool multi_select() const override { return m_multi; }
  int32_t selected_count() const override;
  bool selected(int32_t index) const override;
  void set_selected(int32_t index, bool value) override;
  TableRow row(int32_t index) const override;
  void insert_row(int32_t index, const TableRow& row) override;
  void set_row(int32_t index, const TableRow& row) override;
  void set_visible(bool value) override;
  void custom_sort(int32_t column) override;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  QTreeWidget* tree() const;
  QTreeWidgetItem* row_item(int32_t index) const;
  void fill(QTreeWidgetItem* item, const TableRow& row) const;

  bool m_multi = false;
  int m_own_changes = 0;
  const TImageList* m_images = nullptr;
  std::vector<TAlignment> m_alignments;
};

}  // namespace zrn
