// TZRNRadioGroup, the frame holding one radio button per item, laid out in columns, and TZRNRadio,
// the RADIO element built on it. The group owns its buttons (TZRNGroupBtn): their number always
// follows the items, and the checked one follows ItemIndex. Only a user's pick changes ItemIndex
// by itself and fires OnClick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/group_frame.h"
#include "controls/save_key.h"

class QRadioButton;

namespace zrn {

class TZRNGroupBtn;

class TZRNRadioGroup : public TZRNCustomGroup {
 public:
  explicit TZRNRadioGroup(TComponent* owner);
  ~TZRNRadioGroup() override;

  const std::vector<std::string>& Items() const { return m_items; }
  void SETITEMS(const std::vector<std::string>& items);
  // The first item equal to the text, letter case ignored; -1 when none is.
  int32_t IndexOfItem(const std::string& text) const;
  // -1: no button checked.
  int32_t ItemIndex() const { return m_item_index; }
  void SETITEMINDEX(int32_t value);
  // 1 to 16.
  int32_t Columns() const { return m_columns; }
  void SETCOLUMNS(int32_t value);
  virtual bool CanModify() const { return true; }

  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  TZRNGroupBtn* Button(int i) const { return m_buttons[static_cast<size_t>(i)]; }

  void EnabledChanged() override;
  void FontChanged() override;
  void Resize() override;

 private:
  friend class TZRNGroupBtn;
  void items_changed();
  void update_buttons();
  void arrange_buttons();
  void button_clicked(TZRNGroupBtn* button);

  std::vector<TZRNGroupBtn*> m_buttons;
  std::vector<std::string> m_items;
  int32_t m_item_index = -1;
  int32_t m_columns = 1;
  bool m_updating = false;
};

// The RADIO element.
class TZRNRadio : public TZRNRadioGroup, public TSaveKeyHolder {
 public:
  using TZRNRadioGroup::TZRNRadioGroup;
};

// One button of a radio group, over QRadioButton.
class TZRNGroupBtn : public TWinControl {
 public:
  explicit TZRNGroupBtn(TZRNRadioGroup* group);
  ~TZRNGroupBtn() override;

  bool Checked() const;
  void SetChecked(bool checked);
  // Keys go to the group as well.
  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void TextChanged() override;

 private:
  friend class TZRNRadioGroup;
  QRadioButton* radio() const;
  // The platform's "clicked" notification: the user picked this button.
  void clicked();

  TZRNRadioGroup* m_group;  // nullptr once the group is being freed
  bool m_in_click = false;
};

}  // namespace zrn
