// TMacDrawer: the row drawing of list boxes with colours of their own, on the list's background
// (the window colour when it has none) with the text in its font colour (else white or black by
// the background's brightness); the selected row is mixed toward the text colour.
#pragma once

#include <QStyledItemDelegate>

#include "platform/ui/canvas.h"

namespace zrn {

class TControl;

class TMacDrawer : public QStyledItemDelegate {
 public:
  // The one drawer every such list shares; it lives as long as the application.
  static TMacDrawer& instance();

  // Draws row `index` of the list into `rect`.
  void LISTDRAWITEM(const TControl& list, TCanvas& canvas, int index, int item_count,
                    const std::string& text, const TRect& rect, bool selected) const;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  using QStyledItemDelegate::QStyledItemDelegate;
};

}  // namespace zrn
