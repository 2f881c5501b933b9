// Plates under the host's own controls. A PLATE normally has no view: an event filter on the host
// content widget paints every plate placed there right after the widget's own background and
// before its children, so the host's controls (texts and shapes included) stay on top; the same
// filter lets a DRAG plate move the window. The filter is set when the first such plate appears
// and taken away once the last one is gone. A content widget that paints through a viewport of
// its own cannot be painted under: its plate then gets a view below every other child.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zrn::fx {

class FxPlateHooks : public QObject {
 public:
  // True when plates of this host are painted under it (the filter is set).
  bool hook(QWidget* host);
  // Takes every filter away when no plate painted under a host is left.
  void unhook_if_unused();
  void unhook_all();
  bool hooked(const QWidget* host) const;
  size_t count() const { return m_hosts.size(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool paint_under(QWidget* host, QEvent* event);
  std::vector<QPointer<QWidget>> m_hosts;
  bool m_painting = false;
};

}  // namespace zrn::fx
