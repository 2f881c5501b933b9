/*
 * Paints plates straight onto a host widget, beneath its children, and lets a left press on a
 * draggable plate move the window. One event filter object serves every hooked host; at each event
 * it searches FxElements for the plates belonging to that host, so list changes count at once.
 * Paint events are replaced when plates lie under the host, while mouse events are only observed
 * and still reach the widget.
 */
#include "ext-audio-elements/view/fx_plate_hooks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <string>

#include "ext-audio-elements/core/fx_log.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/render/fx_plate.h"
#include "ext-audio-elements/view/fx_qt_view.h"
#include "ext-audio-elements/view/fx_window_drag.h"

namespace zrn::fx {

namespace {

uint64_t handle_of(const QWidget* w) { return reinterpret_cast<uintptr_t>(w); }

// The zero test keeps out plates whose host was destroyed.
bool painted_under(const TVu& e, const QWidget* host) {
  return e.Kind == kPlate && !e.OwnPlateView && e.HostView != 0 && e.HostView == handle_of(host);
}

bool any_plate_under(const QWidget* host) {
  return std::any_of(FxElements.begin(), FxElements.end(),
                     [host](const auto& e) { return painted_under(*e, host); });
}

std::string class_of(const QObject* o) { return o->metaObject()->className(); }

}  // namespace

// A QPointer turns null when its widget dies, so a new widget at the same address doesn't count as
// hooked. Dead entries would match a null host, which is why callers test for null first.
bool FxPlateHooks::hooked(const QWidget* host) const {
  return std::any_of(m_hosts.begin(), m_hosts.end(),
                     [host](const QPointer<QWidget>& h) { return h.data() == host; });
}

bool FxPlateHooks::hook(QWidget* host) {
  if (host == nullptr) return false;
  if (hooked(host)) return true;
  // The parent is checked too because a scroll area's viewport is its child and is the widget that
  // receives the paint events.
  const QWidget* above = host->parentWidget();
  if (host->inherits("QAbstractScrollArea") ||
      (above != nullptr && above->inherits("QAbstractScrollArea"))) {
    FxDebugLog("vue de contenu " + class_of(host) +
               " : pas une classe de la LCL, plaque en sous-vue (TEXT/SHAPE dessous)");
    return false;
  }
  host->installEventFilter(this);
  m_hosts.emplace_back(host);
  // A host torn down first leaves its plates with no host view (a later widget may get its
  // address).
  const uint64_t gone = handle_of(host);
  // Captures the address as a number, used only for comparison, since the widget part is already
  // gone when destroyed is emitted.
  connect(host, &QObject::destroyed, this, [gone] {
    for (const auto& e : FxElements) {
      if (e->HostView == gone) e->HostView = 0;
    }
  });
  FxDebugLog("crochets poses sur " + class_of(host));
  return true;
}

void FxPlateHooks::unhook_all() {
  if (m_hosts.empty()) return;
  for (const QPointer<QWidget>& host : m_hosts) {
    if (host) {
      host->removeEventFilter(this);
      disconnect(host, &QObject::destroyed, this, nullptr);
    }
  }
  m_hosts.clear();
  // Without the filter no move or release would arrive to end a running drag.
  FxClearWindowDrag();
  FxDebugLog("crochets retires");
}

// Looks at plates of all hosts: one remaining plate without its own view keeps every hook in
// place.
void FxPlateHooks::unhook_if_unused() {
  const bool needed = std::any_of(FxElements.begin(), FxElements.end(), [](const auto& e) {
    return e->Kind == kPlate && !e->OwnPlateView;
  });
  if (!needed) unhook_all();
}

// The host's own painting first (its background), then the plates, then Qt paints the children.
bool FxPlateHooks::paint_under(QWidget* host, QEvent* event) {
  // sendEvent comes back through eventFilter with the same paint event; the flag lets that inner
  // pass through to the host instead of recursing without end.
  m_painting = true;
  QCoreApplication::sendEvent(host, event);
  m_painting = false;
  try {
    QPainter painter(host);
    for (const auto& e : FxElements) {
      if (painted_under(*e, host)) FxPaintSurface(painter, FxPlateTexture(*e), e->Left, e->Top);
    }
  } catch (...) {
  }
  // The host has already painted; passing the event on would paint it again over the plates.
  return true;
}

bool FxPlateHooks::eventFilter(QObject* watched, QEvent* event) {
  auto* host = qobject_cast<QWidget*>(watched);
  if (host == nullptr || !hooked(host)) return false;
  switch (event->type()) {
    case QEvent::Paint:
      if (m_painting || !any_plate_under(host)) return false;
      return paint_under(host, event);
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton || FxDesignMode) return false;
      FxClearWindowDrag();
      const QPointF at = me->position();
      // Plate and mouse positions are both in host coordinates. The right and bottom edges are
      // excluded: Left 10 with Width 50 takes 10 up to but not including 60. The first match in
      // list order starts the drag.
      for (const auto& e : FxElements) {
        if (painted_under(*e, host) && e->Drag && e->Left <= at.x() && at.x() < e->Left + e->Width &&
            e->Top <= at.y() && at.y() < e->Top + e->Height) {
          FxBeginWindowDrag(host->window(), me->globalPosition().toPoint());
          break;
        }
      }
      return false;
    }
    case QEvent::MouseMove:
      if (FxWindowDragActive()) {
        FxMoveWindowDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      }
      return false;
    case QEvent::MouseButtonRelease:
      if (FxWindowDragActive()) {
        FxEndWindowDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      }
      return false;
    default:
      return false;
  }
}

}  // namespace zrn::fx
