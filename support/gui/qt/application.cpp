// The application object, its event loop and its title.
#include <QApplication>

#include <memory>

#include "support/gui/qt/qt_ui.h"

namespace zrn {
namespace {

// The toolkit keeps references to its argument count and vector for the object's lifetime.
int g_argc = 1;
// Slot 0 is filled just before construction; the second null ends the vector, as argv[argc] does
// in main().
char* g_argv[] = {nullptr, nullptr};
std::unique_ptr<QApplication> g_application;

}  // namespace

bool qt_make_application(char* argv0) {
  // An application object made elsewhere is left alone, and false tells the caller that nothing
  // was made, so its setup hook does not run.
  if (g_application || QCoreApplication::instance() != nullptr) return false;
  g_argv[0] = argv0;
  g_application = std::make_unique<QApplication>(g_argc, g_argv);
  return true;
}

// Deletes just the object made here; with none made, the reset does nothing.
void qt_end_application() { g_application.reset(); }

ApplicationKind qt_application_kind() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return ApplicationKind::kNone;
  // The most derived class is tested first: a QApplication is also a QGuiApplication, so the
  // reverse order would report kGui for a widget application.
  if (qobject_cast<QApplication*>(app)) return ApplicationKind::kWidgets;
  if (qobject_cast<QGuiApplication*>(app)) return ApplicationKind::kGui;
  return ApplicationKind::kCore;
}

bool qt_headless_platform() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void qt_process_events() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void qt_set_display_name(const std::string& title) {
  if (QCoreApplication::instance())
    QGuiApplication::setApplicationDisplayName(
        QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

}  // namespace zrn
