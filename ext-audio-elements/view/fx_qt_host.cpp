/*
 * Decides where an element is shown: it turns a parent handle into a host widget and then either
 * gives the element a view there or, for a plate whose host accepts the event filter, leaves the
 * painting to that filter. The process holds one host object; it owns the filter object and stays
 * registered through FxSetViewHost as long as it exists. create_view notes the chosen widget in
 * the element's HostView, and later plate changes and removals start from that handle.
 */
#include "ext-audio-elements/view/fx_qt_host.h"

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <memory>
#include <string>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/view/fx_plate_hooks.h"
#include "ext-audio-elements/view/fx_qt_view.h"

namespace zrn::fx {

namespace {

uint64_t handle_of(const QWidget* w) { return reinterpret_cast<uintptr_t>(w); }

class QtViewHost : public FxViewHost {
 public:
  QtViewHost(FxResolveView resolve, FxRegisterView register_view)
      : m_resolve(resolve), m_register(register_view) {}
  bool uses(FxResolveView resolve, FxRegisterView register_view) const {
    return m_resolve == resolve && m_register == register_view;
  }
  // The filters come off the host widgets before the object that serves them is deleted. If that
  // object is already gone, the QPointer is null and deleting null does nothing.
  ~QtViewHost() override {
    if (m_hooks) m_hooks->unhook_all();
    delete m_hooks.data();
  }

  std::unique_ptr<FxView> create_view(TVu& e) override {
    // Widgets exist only under a widget application (never in a process that only renders).
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    QWidget* host = content_of(e.Parent);
    if (host == nullptr) return nullptr;
    e.HostView = handle_of(host);
    FxBackingScale = host->devicePixelRatioF();
    if (e.Kind == kPlate) {
      // A null result here means the plate needs no view: the filter is set, and the update makes
      // the host paint it. If hook() refuses, OwnPlateView is set and the plate gets a widget
      // below its siblings.
      if (hooks().hook(host)) {
        host->update();
        return nullptr;
      }
      e.OwnPlateView = true;
    }
    return std::make_unique<QtElementView>(host, e.OwnPlateView, m_register);
  }

  std::string parent_class(uint64_t parent) override {
    // The widget the handle names: the content widget or one of its ancestors.
    for (QWidget* w = resolved(parent); w != nullptr; w = w->parentWidget()) {
      if (handle_of(w) == parent) return w->metaObject()->className();
    }
    // No widget in the chain has the handle as its own address, so the resolved widget answers for
    // it.
    QWidget* content = resolved(parent);
    return content ? content->metaObject()->className() : "";
  }

  std::string content_class(uint64_t parent) override {
    QWidget* content = content_of(parent);
    return content ? content->metaObject()->className() : "";
  }

  void plate_changed(const TVu& plate) override {
    if (QWidget* host = hooked_host(plate.HostView)) host->update();
  }

  void element_removed(const TVu& e) override {
    // The repaint must come before unhook_if_unused: once the filter is dropped, hooked_host finds
    // no host and the removed plate would stay on screen.
    if (e.Kind == kPlate && !e.OwnPlateView) plate_changed(e);
    if (m_hooks) m_hooks->unhook_if_unused();
  }

 private:
  QWidget* resolved(uint64_t handle) const {
    return handle == 0 ? nullptr : static_cast<QWidget*>(m_resolve(handle));
  }

  // Elements go into the widget that shows a scroll area's content.
  QWidget* content_of(uint64_t parent) const {
    QWidget* w = resolved(parent);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      if (QWidget* inner = area->viewport()) return inner;
    }
    return w;
  }

  QWidget* hooked_host(uint64_t handle) const {
    if (handle == 0 || !m_hooks) return nullptr;
    QWidget* w = resolved(handle);
    return (w != nullptr && m_hooks->hooked(w)) ? w : nullptr;
  }

  FxPlateHooks& hooks() {
    if (!m_hooks) m_hooks = new FxPlateHooks;
    return *m_hooks;
  }

  FxResolveView m_resolve;
  FxRegisterView m_register;
  QPointer<FxPlateHooks> m_hooks;
};

std::unique_ptr<QtViewHost> g_host;

}  // namespace

void FxInstallQtViewHost(FxResolveView resolve, FxRegisterView register_view) {
  // A second Init keeps the host, its views and its hooks.
  if (g_host && g_host->uses(resolve, register_view)) return;
  // Also reached with a null look-up, so such a call takes an existing host away and installs
  // none.
  FxRemoveQtViewHost();
  if (resolve == nullptr || register_view == nullptr) return;
  g_host = std::make_unique<QtViewHost>(resolve, register_view);
  FxSetViewHost(g_host.get());
}

bool FxInstallQtViewHostFromProcess() {
  auto resolve = reinterpret_cast<FxResolveView>(::dlsym(RTLD_DEFAULT, "zrn_host_view"));
  auto register_view =
      reinterpret_cast<FxRegisterView>(::dlsym(RTLD_DEFAULT, "zrn_host_register_view"));
  if (resolve == nullptr || register_view == nullptr) return false;
  FxInstallQtViewHost(resolve, register_view);
  return true;
}

void FxRemoveQtViewHost() {
  if (!g_host) return;
  // Unregistered before it is destroyed, so the registered pointer never refers to a deleted host.
  FxSetViewHost(nullptr);
  g_host.reset();
}

}  // namespace zrn::fx
