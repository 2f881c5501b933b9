// Input box over QInputDialog, folder chooser over QFileDialog in folder mode.
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include "support/gui/qt/qt_ui.h"
#include "support/os_path.h"

namespace zrn {

bool qt_input_box(const std::string& title, const std::string& prompt, std::string& value,
                  bool password) {
  QInputDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  // Password mode masks the display alone; textValue() below still returns the typed characters.
  dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(QString::fromStdString(value));
  // value is written after this test, so cancelling leaves the caller's text as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue().toStdString();
  return true;
}

bool qt_choose_folder(const std::string& caption, std::string& folder) {
  // An empty folder skips OSPATH and reaches Qt as an empty string, which leaves the start folder
  // to Qt.
  QFileDialog dialog(nullptr, QString::fromStdString(caption),
                     QString::fromStdString(folder.empty() ? folder : OSPATH(folder)));
  dialog.setFileMode(QFileDialog::Directory);
  // This option takes effect in Directory mode, set just above.
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  // A confirmed dialog without a usable selection counts as cancelled, so true always comes with a
  // non-empty folder.
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
  folder = chosen.front().toStdString();
  return true;
}

}  // namespace zrn
