// TZRNList: the LIST element over QListWidget, reached by the LIST command and the list
// functions through ListElement. Its own selection changes (the list layer's, the script's) are
// told apart from the user's, so only the user's raise events.
#pragma once

#include <functional>

#include "controls/win_class.h"
#include "engine/lists/list_element.h"
#include "platform/ui/control.h"

class QListWidget;

namespace zrn {

class TZRNList : public TWinControl, public ListElement, public IZRNWinClass {
 public:
  explicit TZRNList(TComponent* owner);

  bool Sorted() const { return m_sorted; }
  void SetSorted(bool value);
  bool MultiSelect() const { return m_multi; }
  void SetMultiSelect(bool value);
  void set_win_class_name(const std::string& name) { m_win_class = name; }
  std::string ZRNWINCLASSNAME() const override { return m_win_class; }
  // A selection change, and whether the user made it.
  std::function<void(TComponent* sender, bool user)> OnSelectionChange;

  // ---- ListElement ----
  ListKind kind() const override { return ListKind::kList; }
  int32_t count() const override;
  std::string item(int32_t index) const override;
  void put_item(int32_t index, const std::string& text) override;
  int32_t add_item(const std::string& text) override;
  void insert_item(int32_t index, const std::string& text) override;
  void delete_item(int32_t index) override;
  void clear() override;
  void set_items_text(const std::string& text) override;
  void save_items(const std::string& os_path) override;
  bool sorted() const override { return m_sorted; }
  int32_t item_index() const override;
  void set_item_index(int32_t index) override;
  bool multi_select() const override { return m_multi; }
  int32_t selected_count() const override;
  bool selected(int32_t index) const override;
  void set_selected(int32_t index, bool value) override;

 protected:
  void ColorChanged() override;
  void FontChanged() override;
  QListWidget* list() const;

 private:
  void sort_items();

  bool m_sorted = false;
  bool m_multi = false;
  int m_own_changes = 0;  // above 0 while the element changes its own items or selection
  std::string m_win_class;
};

}  // namespace zrn
