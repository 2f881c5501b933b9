// Folder chooser over QFileDialog in folder mode.
#include "support/gui/folder_dialog.h"

#include <QFileDialog>

#include "support/gui/prompt_echo.h"
#include "support/os_path.h"

namespace zrn {

bool SELECTFOLDERDLG(const std::string& caption, std::string& folder) {
  echo_prompt_line(caption, folder);

  if (no_one_to_answer()) return false;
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
