/*
 * Draws an element into its widget and passes the widget's pointer and wheel input on to it. The
 * handlers find the element in FxElements through the owning FxView, so a detached widget or a
 * removed element ends them quietly. Elements other than plates are drawn by cairo into a QImage
 * that QPainter then puts on the widget. When FxMouseDown answers true, the moves and the release
 * that follow go to the shared window drag instead of the element. Exceptions are caught inside
 * the handlers, so none runs into Qt's event loop.
 */
#include "ext-audio-elements/view/fx_qt_view.h"

#include <cairo.h>

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "ext-audio-elements/core/fx_input.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/render/fx_plate.h"
#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/view/fx_window_drag.h"

namespace zrn::fx {

void FxPaintSurface(QPainter& painter, const TFxSurface* surface, double x, double y) {
  if (surface == nullptr) return;
  cairo_surface_flush(surface->image);
  // The image wraps the surface's own memory, so the surface has to stay alive until the drawing
  // is done. An opaque surface is passed as a format without alpha.
  const QImage image(cairo_image_surface_get_data(surface->image),
                     cairo_image_surface_get_width(surface->image),
                     cairo_image_surface_get_height(surface->image),
                     cairo_image_surface_get_stride(surface->image),
                     surface->opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  QImage scaled = image;  // shares the pixels; only the ratio is the copy's own
  // With a scale of 2, a surface 200 pixels wide covers 100 points.
  scaled.setDevicePixelRatio(surface->scale);
  painter.drawImage(QPointF(x, y), scaled);
}

ZrnFxView::ZrnFxView(QWidget* host, FxView* owner) : QWidget(host), m_owner(owner) {
  // A click never takes the keyboard focus from the host's controls; setFocus in focus() works
  // regardless of this policy.
  setFocusPolicy(Qt::NoFocus);
}

TVu* ZrnFxView::element() const {
  if (m_owner == nullptr) return nullptr;
  for (const auto& e : FxElements) {
    // The owner is only compared as an address here, never dereferenced.
    if (e->View.get() == m_owner) return e.get();
  }
  return nullptr;
}

void ZrnFxView::paintEvent(QPaintEvent* event) {
  try {
    TVu* e = element();
    if (e == nullptr) return;
    QPainter painter(this);
    if (e->Kind == kPlate) {
      FxPaintSurface(painter, FxPlateTexture(*e), 0, 0);
      return;
    }
    // Only the part to repaint gets pixels: a huge element costs what the window shows of it.
    const QRect dirty = event->rect() & rect();
    const double ratio = devicePixelRatioF();
    // Rounding up keeps the last partial pixel: 101 points at a ratio of 1.5 are 151.5, so 152
    // pixels. The area check below multiplies in 64 bits, since the product could overflow an int.
    const int pw = static_cast<int>(std::ceil(dirty.width() * ratio));
    const int ph = static_cast<int>(std::ceil(dirty.height() * ratio));
    if (pw <= 0 || ph <= 0 || static_cast<int64_t>(pw) * ph > kFxMaxSurfacePixels) return;
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    image.fill(Qt::transparent);
    // Cairo writes straight into the image's bits: both formats are premultiplied 32-bit ARGB, and
    // the stride is the image's own.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, pw, ph, static_cast<int>(image.bytesPerLine()));
    cairo_surface_set_device_scale(surface, ratio, ratio);
    cairo_t* cr = cairo_create(surface);
    // Units are points from here on. For a dirty part starting at (10, 40), the element's point
    // (10, 40) lands on the first pixel; the element is still drawn at its whole size, and what
    // falls outside the surface is clipped.
    cairo_translate(cr, -dirty.x(), -dirty.y());
    TFxContext* c = FxContextCreate(cr, nullptr);
    FxDrawElement(*e, c, e->Width, e->Height);
    FxContextFree(c);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(dirty.topLeft()), image);
  } catch (...) {
    // A failed pass draws nothing more; the next one starts afresh.
  }
}

void ZrnFxView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  try {
    // Drops a drag whose release never arrived, so it cannot capture the moves of this press.
    FxClearWindowDrag();
    TVu* e = element();
    if (e == nullptr) return;
    const QPointF at = event->position();
    if (FxMouseDown(*e, at.x(), at.y())) {
      // Global coordinates are needed because the window moves under the pointer, which would
      // shift local ones.
      FxBeginWindowDrag(window(), event->globalPosition().toPoint());
    }
  } catch (...) {
  }
}

void ZrnFxView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  try {
    if (FxWindowDragActive()) {
      FxMoveWindowDrag(event->globalPosition().toPoint());
      return;
    }
    TVu* e = element();
    if (e == nullptr) return;
    const QPointF at = event->position();
    FxMouseDragged(*e, at.x(), at.y());
  } catch (...) {
  }
}

void ZrnFxView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  try {
    // A press that became a window drag ends here, without a FxMouseUp for the element.
    if (FxWindowDragActive()) {
      FxEndWindowDrag(event->globalPosition().toPoint());
      return;
    }
    TVu* e = element();
    if (e == nullptr) return;
    const QPointF at = event->position();
    FxMouseUp(*e, at.x(), at.y());
  } catch (...) {
  }
}

void ZrnFxView::wheelEvent(QWheelEvent* event) {
  bool taken = false;
  try {
    if (TVu* e = element()) {
      FxWheel wheel;
      wheel.precise = !event->pixelDelta().isNull();
      // Devices that report no pixel distance give only an angle, in eighths of a degree (120 for
      // a usual wheel notch); precise tells which of the two units dx and dy are in.
      const QPoint delta = wheel.precise ? event->pixelDelta() : event->angleDelta();
      wheel.dx = delta.x();
      wheel.dy = delta.y();
      wheel.inverted = event->inverted();
      wheel.shift = (event->modifiers() & Qt::ShiftModifier) != 0;
      taken = FxScrollWheel(*e, wheel);
    }
  } catch (...) {
    // After a failure the event counts as taken, so the parent does not scroll as well.
    taken = true;
  }
  // Not ours: the parent (an enclosing scroll area) gets it.
  if (taken) {
    event->accept();
  } else {
    event->ignore();
  }
}

QtElementView::QtElementView(QWidget* host, bool below_siblings, uint64_t (*register_view)(void*)) {
  auto* widget = new ZrnFxView(host, this);
  m_widget = widget;
  // A new child starts on top of its siblings, so it is lowered before it is shown.
  if (below_siblings) widget->lower();
  widget->show();
  m_handle = register_view != nullptr ? register_view(widget) : 0;
}

QtElementView::~QtElementView() {
  if (ZrnFxView* w = m_widget.data()) {
    // Detached first, so events that still arrive find no element. The deferred delete lets an
    // element be removed from within one of its widget's own handlers.
    w->detach();
    w->hide();
    w->deleteLater();
  }
}

void QtElementView::place(const TVu& e) {
  if (m_widget) m_widget->setGeometry(e.Left, e.Top, e.Width, e.Height);
}

void QtElementView::set_visible(bool visible) {
  if (m_widget) m_widget->setVisible(visible);
}

void QtElementView::focus() {
  if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}

void QtElementView::invalidate() {
  if (m_widget) m_widget->update();
}

uint64_t QtElementView::handle() const { return m_widget ? m_handle : 0; }

}  // namespace zrn::fx
