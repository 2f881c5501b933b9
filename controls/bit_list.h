// TZRNBitList (BITLIST) and TZRNBitCombo (BITCOMBO): a list box and a drop-down list whose items
// each carry an image index into the dialog's image list, drawn by the element: the picture
// first, then the text. The list shows "&" as itself; the combo takes it as an accelerator mark.
#pragma once

#include "controls/combo.h"
#include "controls/list_box.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TZRNBitList : public TZRNList {
 public:
  explicit TZRNBitList(TComponent* owner);
  ListKind kind() const override { return ListKind::kBitList; }

  const TImageList* ImageList() const { return m_images; }
  void SETIMAGELIST(const TImageList* value);
  int32_t ItemHeight() const { return m_item_height; }
  void SetItemHeight(int32_t value);
  // A changed picture repaints only its row.
  bool QuickPaint = true;

  int32_t ADDITEM(const std::string& text, int32_t image_index) override;
  void INSERTITEM(int32_t index, const std::string& text, int32_t image_index) override;
  void PUTITEM(int32_t index, const std::string& text, int32_t image_index) override;
  void SETIMAGEINDEX(int32_t index, int32_t image_index);
  int32_t GETIMAGEINDEX(int32_t index) const;
  void INVALIDATEITEM(int32_t index);

 private:
  const TImageList* m_images = nullptr;
  int32_t m_item_height = 18;
};

class TZRNBitCombo : public TZRNCombo {
 public:
  explicit TZRNBitCombo(TComponent* owner);
  ListKind kind() const override { return ListKind::kBitCombo; }

  const TImageList* ImageList() const { return m_images; }
  void SETIMAGELIST(const TImageList* value);
  int32_t ItemHeight() const { return m_item_height; }
  void SetItemHeight(int32_t value);

  int32_t ADDITEM(const std::string& text, int32_t image_index) override;
  void INSERTITEM(int32_t index, const std::string& text, int32_t image_index) override;
  void PUTITEM(int32_t index, const std::string& text, int32_t image_index) override;
  void SETIMAGEINDEX(int32_t index, int32_t image_index);
  int32_t GETIMAGEINDEX(int32_t index) const;

 private:
  void show_picture(int32_t index);
  const TImageList* m_images = nullptr;
  int32_t m_item_height = 18;
};

}  // namespace zrn
