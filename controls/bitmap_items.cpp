/*
 * Stores an image index in each item's model data and draws items from it. The add, insert and put
 * helpers change the text through the list element first, then write the index at the position
 * where the item ended up, and return that position. The delegate reads the same role when
 * painting, so moving an item needs no bookkeeping of its own.
 */
#include "controls/bitmap_items.h"

#include <QAbstractItemModel>
#include <QPainter>

#include "controls/list_items.h"

namespace zrn {

int32_t item_image(const QAbstractItemModel* model, int32_t index) {
  if (!model || index < 0 || index >= model->rowCount()) return -1;
  const QVariant v = model->index(index, 0).data(kImageIndexRole);
  return v.isValid() ? v.toInt() : -1;
}

bool set_item_image(QAbstractItemModel* model, int32_t index, int32_t image) {
  if (!model || index < 0 || index >= model->rowCount()) return false;
  // An item that never got an index also reads as -1, so the stored value must be valid too before
  // the call counts as unchanged. Setting -1 on a fresh item is therefore written and returns
  // true.
  if (item_image(model, index) == image && model->index(index, 0).data(kImageIndexRole).isValid()) return false;
  model->setData(model->index(index, 0), image, kImageIndexRole);
  return true;
}

int32_t add_bitmap_item(ListElement& e, QAbstractItemModel* model, const std::string& text, int32_t image) {
  const int32_t at = e.add_item(text);
  set_item_image(model, at, image);
  return at;
}

int32_t insert_bitmap_item(ListElement& e, QAbstractItemModel* model, int32_t index, const std::string& text,
                           int32_t image) {
  // Inserting may go one past the last item: with three items, index 3 appends.
  check_item_index(index, e.count());
  // Sorting decides the place, so the given index is only checked and the result can differ from
  // it.
  if (e.sorted()) return add_bitmap_item(e, model, text, image);
  e.insert_item(index, text);
  set_item_image(model, index, image);
  return index;
}

int32_t put_bitmap_item(ListElement& e, QAbstractItemModel* model, int32_t index, const std::string& text,
                        int32_t image) {
  // Replacing needs an existing item, so the upper bound is one lower than for inserting.
  check_item_index(index, e.count() - 1);
  if (e.sorted()) {
    // A renamed item moves to its sorted place and takes its new image along.
    e.delete_item(index);
    return add_bitmap_item(e, model, text, image);
  }
  e.put_item(index, text);
  set_item_image(model, index, image);
  return index;
}

BitmapItemDelegate::BitmapItemDelegate(std::function<const TImageList*()> images,
                                       std::function<int32_t()> item_height, bool accelerators, QObject* parent)
    : QStyledItemDelegate(parent), m_images(std::move(images)), m_item_height(std::move(item_height)),
      m_accelerators(accelerators) {}

void BitmapItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QRect r = option.rect;
  // The painter is shared with the other rows, so the pen and font set here are undone at the end.
  p->save();
  p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
  int x = 0;
  const TImageList* images = m_images ? m_images() : nullptr;
  const QVariant v = index.data(kImageIndexRole);
  const int32_t i = v.isValid() ? v.toInt() : -1;
  if (images && i >= 0 && i < images->Count()) {
    if (const QImage* img = images->image(i)) {
      // A picture 16 high in a row of 18 starts 1 pixel below the row's top. If it is 16 wide, x
      // becomes 20 and the text starts at 24; without a picture the text starts at 4.
      p->drawImage(4, r.top() + (r.height() - img->height()) / 2, *img);
      x = 4 + img->width();
    }
  }
  p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  p->setFont(option.font);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | (m_accelerators ? Qt::TextShowMnemonic : 0);
  // QRect::right() is the last pixel inside, hence the + 1. The width is held at zero when the
  // picture leaves no room.
  p->drawText(QRect(x + 4, r.top(), std::max(0, r.right() + 1 - (x + 4)), r.height()), flags,
              index.data(Qt::DisplayRole).toString());
  p->restore();
}

QSize BitmapItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  // Only the height is replaced; the width stays as Qt measured it.
  if (m_item_height) s.setHeight(m_item_height());
  return s;
}

}  // namespace zrn
