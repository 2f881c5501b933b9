// Input box over QInputDialog.
#include "support/gui/input_box.h"

#include <QInputDialog>
#include <QLineEdit>

#include "support/gui/prompt_echo.h"

namespace zrn {

bool INPUTBOX(const std::string& title, const std::string& prompt, std::string& value,
              bool password) {
  echo_prompt_line(title, prompt);

  if (no_one_to_answer()) {
    value.clear();
    return true;
  }
  QInputDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(QString::fromStdString(value));
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue().toStdString();
  return true;
}

}  // namespace zrn
