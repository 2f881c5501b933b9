// Input box over QInputDialog.
#include "support/gui/input_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zrn {

namespace {

bool interactive() {
  const char* v = std::getenv("ZRNRUN_NONINTERACTIVE");
  if (v != nullptr && std::strcmp(v, "1") == 0) return false;
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool INPUTBOX(const std::string& title, const std::string& prompt, std::string& value,
              bool password) {
  std::string line = title.empty() ? prompt : title + ": " + prompt;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);

  if (!interactive()) {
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
