// The toolkit's clipboard and font list for the list commands. They make the application object
// on first use; without one (in-process tests that make none) there is neither: the calls fail.
#include "commands/lists/list_hooks.h"
#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"

namespace zrn {
namespace {

const UiModule* desktop() {
  ensure_gui_application();
  return application_ui();
}

}  // namespace

bool clipboard_set_text(const std::string& text) {
  const UiModule* ui = desktop();
  return ui && ui->set_clipboard_text(text);
}

bool clipboard_get_text(std::string& text) {
  text.clear();
  const UiModule* ui = desktop();
  return ui && ui->clipboard_text(text) && !text.empty();
}

std::vector<std::string> installed_font_names() {
  const UiModule* ui = desktop();
  return ui ? ui->font_families() : std::vector<std::string>{};
}

}  // namespace zrn
