/*
 * Gives the items of a list box and of a drop-down list a picture each, drawn by a shared
 * delegate. Item changes go through common helpers that keep the image index in the widget's own
 * model, so neither class holds a parallel array. The delegate asks for the image list and row
 * height through callbacks each time, so the setters need not replace it. The image list is held
 * by plain pointer and is not owned here. The combo also copies each picture into its item's
 * decoration, which has to be kept in step with the index.
 */
#include "controls/bit_list.h"

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>

#include "controls/bitmap_items.h"

namespace zrn {

TZRNBitList::TZRNBitList(TComponent* owner) : TZRNList(owner) {
  // Qt may then measure one row and use its size for all, which fits a delegate that gives every
  // row the same height.
  list()->setUniformItemSizes(true);
  // The callbacks capture this element, and the delegate is a child of the list widget, which
  // deletes it.
  list()->setItemDelegate(new BitmapItemDelegate([this] { return m_images; }, [this] { return m_item_height; },
                                                 false, list()));
}

void TZRNBitList::SETIMAGELIST(const TImageList* value) {
  if (value == m_images) return;
  m_images = value;
  Invalidate();
  // An item view paints its rows on the viewport, so that is the widget to refresh.
  list()->viewport()->update();
}

void TZRNBitList::SetItemHeight(int32_t value) {
  // Zero and negative heights fall back to 18.
  m_item_height = value > 0 ? value : 18;
  // Row sizes are kept by the view, so a new height shows only after a fresh layout.
  list()->doItemsLayout();
}

int32_t TZRNBitList::ADDITEM(const std::string& text, int32_t image_index) {
  return add_bitmap_item(*this, list()->model(), text, image_index);
}
void TZRNBitList::INSERTITEM(int32_t index, const std::string& text, int32_t image_index) {
  insert_bitmap_item(*this, list()->model(), index, text, image_index);
}
void TZRNBitList::PUTITEM(int32_t index, const std::string& text, int32_t image_index) {
  put_bitmap_item(*this, list()->model(), index, text, image_index);
}

void TZRNBitList::SETIMAGEINDEX(int32_t index, int32_t image_index) {
  if (set_item_image(list()->model(), index, image_index)) INVALIDATEITEM(index);
}
int32_t TZRNBitList::GETIMAGEINDEX(int32_t index) const { return item_image(list()->model(), index); }

void TZRNBitList::INVALIDATEITEM(int32_t index) {
  // An index outside the list gives no item, and the whole viewport is repainted instead of one
  // row.
  QListWidgetItem* it = index >= 0 && index < count() ? list()->item(index) : nullptr;
  if (QuickPaint && it) list()->viewport()->update(list()->visualItemRect(it));
  else list()->viewport()->update();
}

TZRNBitCombo::TZRNBitCombo(TComponent* owner) : TZRNCombo(owner) {
  SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  combo()->setItemDelegate(new BitmapItemDelegate([this] { return m_images; }, [this] { return m_item_height; },
                                                  true, combo()));
  combo()->setIconSize(QSize(16, 16));
}

void TZRNBitCombo::SETIMAGELIST(const TImageList* value) {
  if (value == m_images) return;
  m_images = value;
  // Decorations are copies made from the previous image list, so each one has to be rebuilt.
  for (int32_t i = 0; i < count(); ++i) show_picture(i);
  Invalidate();
}

void TZRNBitCombo::SetItemHeight(int32_t value) { m_item_height = value > 0 ? value : 18; }

// The closed combo shows the current item's picture through the item's decoration.
void TZRNBitCombo::show_picture(int32_t index) {
  const int32_t i = GETIMAGEINDEX(index);
  // Without an image list, or with an index outside it, the decoration is cleared rather than left
  // showing an old picture.
  const QImage* img = m_images && i >= 0 && i < m_images->Count() ? m_images->image(i) : nullptr;
  combo()->setItemData(index, img ? QVariant(QPixmap::fromImage(*img)) : QVariant(), Qt::DecorationRole);
}

int32_t TZRNBitCombo::ADDITEM(const std::string& text, int32_t image_index) {
  const int32_t at = add_bitmap_item(*this, combo()->model(), text, image_index);
  // The position returned by the helper is used because a sorted combo chooses the place itself.
  show_picture(at);
  return at;
}
void TZRNBitCombo::INSERTITEM(int32_t index, const std::string& text, int32_t image_index) {
  show_picture(insert_bitmap_item(*this, combo()->model(), index, text, image_index));
}
void TZRNBitCombo::PUTITEM(int32_t index, const std::string& text, int32_t image_index) {
  show_picture(put_bitmap_item(*this, combo()->model(), index, text, image_index));
}

void TZRNBitCombo::SETIMAGEINDEX(int32_t index, int32_t image_index) {
  if (!set_item_image(combo()->model(), index, image_index)) return;
  show_picture(index);
  Invalidate();
}
int32_t TZRNBitCombo::GETIMAGEINDEX(int32_t index) const { return item_image(combo()->model(), index); }

}  // namespace zrn
