// Moving a window by a DRAG plate: the window follows the pointer once it has moved more than 4
// points from where the press was. The window is watched: closed during the drag, it ends it.
#pragma once

#include <QPoint>

class QWidget;

namespace zrn::fx {

void FxBeginWindowDrag(QWidget* window, QPoint global_pointer);
void FxMoveWindowDrag(QPoint global_pointer);
void FxEndWindowDrag(QPoint global_pointer);
void FxClearWindowDrag();
bool FxWindowDragActive();

}  // namespace zrn::fx
