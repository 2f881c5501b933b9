// Folder chooser over QFileDialog in folder mode.
#include "support/gui/folder_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/os_path.h"

namespace zrn {

namespace {

bool interactive() {
  const char* v = std::getenv("ZRNRUN_NONINTERACTIVE");
  if (v != nullptr && std::strcmp(v, "1") == 0) return false;
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool SELECTFOLDERDLG(const std::string& caption, std::string& folder) {
  std::string line = caption.empty() ? folder : caption + ": " + folder;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);

  if (!interactive()) return false;
  QFileDialog dialog(nullptr, QString::fromStdString(caption),
                     QString::fromStdString(folder.empty() ? folder : OSPATH(folder)));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
  folder = chosen.front().toStdString();
  return true;
}

}  // namespace zrn
