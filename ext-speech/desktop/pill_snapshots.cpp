#include "ext-speech/desktop/pill_snapshots.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include "ext-speech/desktop/qt_windows.h"

namespace zrn::voice {

int SAVEWINDOWSHOTS(const std::string& folder) {
  int saved = 0;
  const std::vector<QWidget*> windows = windows_in_order();
  for (size_t i = 0; i < windows.size(); ++i) {
    QWidget* w = windows[i];
    if (!w->isVisible()) continue;
    const QPixmap picture = w->grab();
    if (picture.isNull()) continue;
    QSaveFile file(QString::fromStdString(folder + "/f" + std::to_string(i) + ".png"));
    if (!file.open(QIODevice::WriteOnly)) continue;
    if (picture.save(&file, "PNG") && file.commit()) ++saved;
  }
  return saved;
}

void STARTPILLSHOTS(const std::string& folder) {
  static bool started = false;
  if (started || folder.empty()) return;
  started = true;
  // Owned by the application, so it goes with it.
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(1000);
  QObject::connect(timer, &QTimer::timeout, [folder] {
    try {
      SAVEWINDOWSHOTS(folder);
    } catch (...) {
      // A round that runs out of memory is skipped; the next one tries again.
    }
  });
  timer->start();
}

}  // namespace zrn::voice
