// The toolkit's clipboard and font list for the list commands. They make the application object
// on first use; without one (in-process tests that make none) there is neither: the calls fail.
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "commands/lists/list_hooks.h"
#include "support/gui/gui_application.h"

namespace zrn {

bool clipboard_set_text(const std::string& text) {
  ensure_gui_application();
  if (!QGuiApplication::instance()) return false;
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  c->clear();
  c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

bool clipboard_get_text(std::string& text) {
  text.clear();
  ensure_gui_application();
  if (!QGuiApplication::instance()) return false;
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  const QByteArray bytes = c->text().toUtf8();
  text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return !text.empty();
}

std::vector<std::string> installed_font_names() {
  std::vector<std::string> names;
  ensure_gui_application();
  if (!QGuiApplication::instance()) return names;
  for (const QString& family : QFontDatabase::families()) {
    const QByteArray bytes = family.toUtf8();
    names.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  return names;
}

}  // namespace zrn
