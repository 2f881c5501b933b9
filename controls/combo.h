// TZRNCombo: the COMBO element over QComboBox, with an edit box (csDropDown) or as a pure
// drop-down list (csDropDownList); reached by the LIST command through ListElement. Enter that
// closes the open list is the combo's, never the default button's.
#pragma once

#include <cstdint>

#include "controls/save_key.h"
#include "engine/lists/list_element.h"
#include "platform/ui/control.h"

class QComboBox;

namespace zrn {

enum class TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TZRNCombo : public TWinControl, public ListElement, public TSaveKeyHolder {
 public:
  explicit TZRNCombo(TComponent* owner);

  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle style);
  // True when the style has no edit box.
  bool ISLIST() const;
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool value);
  // The combo's text: the edit box's, or the selected item's.
  std::string Text() const;
  void SetText(const std::string& text);
  bool dropped_down() const;
  // Named styles may ask for their colours in the item drawing; the standard drawing stays.
  void USESTYLECOLORS(bool value) { UseStyleColors = value; }
  bool UseStyleColors = false;
  // Set by every key press: Enter while the list was open.
  bool EnterWhileDropped = false;
  // The user chose an item from the list.
  TNotifyEvent OnSelect;

  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool WantsKey(uint16_t key, TShiftState shift) const override;

  // ---- ListElement ----
  ListKind kind() const override { return ListKind::kCombo; }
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

 protected:
  void ColorChanged() override;
  void FontChanged() override;
  QComboBox* combo() const;

 private:
  // Inserts keeping the current item and text: the toolkit's combo makes the first item added
  // to an empty list current, ours does not.
  void insert_keeping_current(int32_t index, const std::string& text);

  TComboBoxStyle m_style = TComboBoxStyle::csDropDown;
  bool m_sorted = false;
};

}  // namespace zrn
