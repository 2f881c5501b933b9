#include "platform/ui/cursor.h"

#include <QGuiApplication>

#include <array>

namespace zrn {
namespace {

// Index = -cursor number.
constexpr std::array<Qt::CursorShape, 23> kShapes = {
    Qt::ArrowCursor,        // 0 default
    Qt::BlankCursor,        // -1 none
    Qt::ArrowCursor,        // -2 arrow
    Qt::CrossCursor,        // -3 cross
    Qt::IBeamCursor,        // -4 I-beam
    Qt::SizeAllCursor,      // -5 size
    Qt::SizeBDiagCursor,    // -6 NE-SW
    Qt::SizeVerCursor,      // -7 N-S
    Qt::SizeFDiagCursor,    // -8 NW-SE
    Qt::SizeHorCursor,      // -9 W-E
    Qt::UpArrowCursor,      // -10 up
    Qt::WaitCursor,         // -11 wait
    Qt::DragMoveCursor,     // -12 drag
    Qt::ForbiddenCursor,    // -13 no drop
    Qt::SplitHCursor,       // -14 horizontal split
    Qt::SplitVCursor,       // -15 vertical split
    Qt::DragCopyCursor,     // -16 multi-drag
    Qt::BusyCursor,         // -17 SQL wait
    Qt::ForbiddenCursor,    // -18 no
    Qt::BusyCursor,         // -19 application start
    Qt::WhatsThisCursor,    // -20 help
    Qt::PointingHandCursor, // -21 hand
    Qt::ArrowCursor,        // -22 custom: no cursor files are loaded here
};

}  // namespace

Qt::CursorShape cursor_shape_of(int32_t cursor) {
  const int32_t index = -cursor;
  if (index < 0 || index >= static_cast<int32_t>(kShapes.size())) return Qt::ArrowCursor;
  return kShapes[static_cast<size_t>(index)];
}

void set_screen_cursor(int32_t cursor) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;  // no toolkit yet
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (cursor != 0) QGuiApplication::setOverrideCursor(QCursor(cursor_shape_of(cursor)));
}

}  // namespace zrn
