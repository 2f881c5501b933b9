// The element's own view: a widget inside the host's content widget that draws the element
// through the shared drawing entry into a cairo image of its size times the device pixel ratio,
// and turns pointer and wheel input into the element's changes. A view finds its element by the
// FxView it belongs to, so a removed element is never reached through a late event.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ext-audio-elements/core/fx_view.h"
#include "ext-audio-elements/draw/fx_surface.h"

class QPainter;

namespace zrn::fx {

class ZrnFxView : public QWidget {
 public:
  ZrnFxView(QWidget* host, FxView* owner);
  void detach() { m_owner = nullptr; }
  // The element shown, or none once it is gone.
  TVu* element() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  FxView* m_owner;
};

// The FxView of an element placed in a host widget. Qt deletes a parent's children: the widget
// is watched, and a view whose host went first does nothing and answers handle 0.
class QtElementView : public FxView {
 public:
  QtElementView(QWidget* host, bool below_siblings, uint64_t (*register_view)(void*));
  ~QtElementView() override;
  void place(const TVu& element) override;
  void set_visible(bool visible) override;
  void focus() override;
  void invalidate() override;
  uint64_t handle() const override;
  QWidget* widget() const { return m_widget.data(); }

 private:
  QPointer<ZrnFxView> m_widget;
  uint64_t m_handle = 0;
};

// Paints a surface with its top-left corner at (x, y) in points.
void FxPaintSurface(QPainter& painter, const TFxSurface* surface, double x, double y);

}  // namespace zrn::fx
