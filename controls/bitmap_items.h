// What the bitmap list and the bitmap combo share: each item's image index lives in the item
// itself (a data role), so it travels with the item when a sorted element places it; the item
// drawing (picture at x 4, centred in the row, the text 4 pixels right of it).
#pragma once

#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/lists/list_element.h"
#include "platform/ui/graphics.h"

class QAbstractItemModel;

namespace zrn {

constexpr int kImageIndexRole = Qt::UserRole + 7;

// -1 for a bad index or an item that never got one.
int32_t item_image(const QAbstractItemModel* model, int32_t index);
// False when nothing changed (bad index, or the same value).
bool set_item_image(QAbstractItemModel* model, int32_t index, int32_t image);

// Add, insert and replace with an image index. Positions are checked before anything changes;
// in a sorted element the new or renamed item goes to its sorted place with its own image.
int32_t add_bitmap_item(ListElement& e, QAbstractItemModel* model, const std::string& text, int32_t image);
int32_t insert_bitmap_item(ListElement& e, QAbstractItemModel* model, int32_t index, const std::string& text,
                           int32_t image);
int32_t put_bitmap_item(ListElement& e, QAbstractItemModel* model, int32_t index, const std::string& text,
                        int32_t image);

class BitmapItemDelegate : public QStyledItemDelegate {
 public:
  // `accelerators`: an "&" marks the next character instead of showing.
  BitmapItemDelegate(std::function<const TImageList*()> images, std::function<int32_t()> item_height,
                     bool accelerators, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<const TImageList*()> m_images;
  std::function<int32_t()> m_item_height;
  bool m_accelerators;
};

}  // namespace zrn
