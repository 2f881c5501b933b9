/*
 * Paints list rows in the control's own colours instead of the style's. Qt calls paint, which
 * finds the control behind the view and hands the row's text and state to LISTDRAWITEM. Colours
 * are read from the control at each draw and nothing is stored, which lets one drawer serve many
 * lists.
 */
#include "controls/list_drawer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>

#include "controls/appearance.h"
#include "controls/colour_helpers.h"
#include "platform/ui/control.h"
#include "platform/ui/widget_registry.h"

namespace zrn {

// Created on the first call with the application object as its owner, so that object must exist by
// then.
TMacDrawer& TMacDrawer::instance() {
  static TMacDrawer* drawer = new TMacDrawer(qApp);
  return *drawer;
}

void TMacDrawer::LISTDRAWITEM(const TControl& list, TCanvas& canvas, int index, int item_count,
                              const std::string& text, const TRect& rect, bool selected) const {
  TColor back = ColorToRGB(ISEXPLICITCOLOR(list.Color()) ? list.Color() : clWindow);
  const TColor ink = ISEXPLICITCOLOR(list.Font().Color) ? ColorToRGB(list.Font().Color)
                     : is_dark_surface(back)            ? clWhite
                                                        : clBlack;
  // The ink was chosen from the plain background, so selecting a row changes its fill but not its
  // text colour.
  if (selected) back = ZRNMIX(back, ink, 26);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = back;
  canvas.FillRect(rect);
  canvas.Font = list.Font();
  canvas.Font.Color = ink;
  canvas.Brush.Style = TBrushStyle::bsClear;
  // A row outside the list still gets its background, with no text.
  const std::string shown = index >= 0 && index < item_count ? text : std::string();
  TRect inside = rect;
  inside.Left += 6;
  // Centred by the height of a fixed sample, so that the baseline does not depend on the row's
  // text: a height of 14 in a row of 20 starts 3 pixels down.
  canvas.TextRect(inside, rect.Left + 6, rect.Top + (rect.height() - canvas.TextHeight("Ag")) / 2, shown);
}

void TMacDrawer::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TControl* list = control_of_widget(option.widget);
  if (!list) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  TCanvas canvas(painter);
  const QRect r = option.rect;
  const int count = index.model() ? index.model()->rowCount(index.parent()) : 0;
  // QRect::right() is the last pixel inside, so the edges are computed as left plus width and top
  // plus height.
  LISTDRAWITEM(*list, canvas, index.row(), count, index.data(Qt::DisplayRole).toString().toStdString(),
               Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()),
               (option.state & QStyle::State_Selected) != 0);
  painter->restore();
}

}  // namespace zrn
