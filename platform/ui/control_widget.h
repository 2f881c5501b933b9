// The QWidget a drawn control lives in: paints through the control's Paint; every other event
// reaches the control through the event filter of TControl.
#pragma once

#include <QWidget>

namespace zrn {

class TControl;

class ControlWidget : public QWidget {
 public:
  ControlWidget(TControl* control, QWidget* parent = nullptr);
  void detach() { m_control = nullptr; }
  TControl* control() const { return m_control; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A press on a control is the control's: left alone, Qt would pass it on to the parent, and a
  // dialog that hears its own presses would count it as a click on itself as well.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TControl* m_control;
};

// Routes a hosted widget's events to its control; a child of the widget, so it goes with it.
class ControlEventFilter : public QObject {
 public:
  ControlEventFilter(TControl* control, QObject* parent) : QObject(parent), m_control(control) {}
  void detach() { m_control = nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TControl* m_control;
};

}  // namespace zrn
