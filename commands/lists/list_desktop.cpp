// The toolkit's clipboard and font list for the list commands. Without an application object
// (console runs before one exists, in-process tests) there is neither: the calls then fail.
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "commands/lists/list_hooks.h"

namespace zrn {

bool clipboard_set_text(const std::string& text) {
  if (!QGuiApplication::instance()) return false;
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  c->clear();
  c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

bool clipboard_get_text(std::string& text) {
  text.clear();
  if (!QGuiApplication::instance()) return false;
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  const QByteArray bytes = c->text().toUtf8();
  text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return !text.empty();
}

std::vector<std::string> installed_font_names() {
  std::vector<std::string> names;
  if (!QGuiApplication::instance()) return names;
  for (const QString& family : QFontDatabase::families()) {
    const QByteArray bytes = family.toUtf8();
    names.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  return names;
}

}  // namespace zrn
