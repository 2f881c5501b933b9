// DIALOG ADD,MENU,caption[,entries]: one top-level entry of the dialog's menu bar. Entries are
// "|"-separated text[;shortcut[;picture]]; a text ending in ">" opens a submenu, "<" closes it,
// and "name:" before the caption names the entry. The bar takes its room above the client
// area, so the window grows instead of the client area shrinking; no messages are pumped.
#include "dialogs/dialog_images.h"
#include "dialogs/element_args.h"
#include "dialogs/menu_bar.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/menu.h"
#include "support/names.h"

namespace zrn {
namespace {

struct EntryParts {
  std::string text, shortcut, picture;
};

EntryParts split_entry(const std::string& entry) {
  EntryParts p;
  const size_t first = entry.find(';');
  p.text = entry.substr(0, first);
  if (first == std::string::npos) return p;
  const size_t second = entry.find(';', first + 1);
  p.shortcut = entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) p.picture = entry.substr(second + 1);
  return p;
}

// One drop-down entry; false when the entry ends the command (empty text).
bool add_entry(TZRNDialog& d, std::vector<TMenuItem*>& open_menus, const std::string& entry) {
  const EntryParts parts = split_entry(entry);
  std::string text = parts.text;
  if (text.empty()) {
    ERRNO = 2;
    return false;
  }
  if (text == "<") {
    if (open_menus.size() > 1) open_menus.pop_back();
    return true;
  }
  const bool submenu = text.back() == '>';
  if (submenu) text = trim_text(text.substr(0, text.size() - 1));
  auto* item = new TMenuItem(&d, submenu);
  if (const size_t colon = text.find(':'); colon != std::string::npos) {
    const std::string name = trim_text(text.substr(0, colon));
    if (is_identifier(name) && item->SetName(name)) text = text.substr(colon + 1);
    else ERRNO = 21;
  }
  item->SetCaption(text);
  if (!parts.shortcut.empty()) item->SetShortCut(SHORTCUTFROMTEXT(parts.shortcut));
  if (!parts.picture.empty()) {
    d.menu_images_pending = true;
    item->ImageIndex = IMAGEINDEXOF(d, parts.picture);
  }
  open_menus.back()->Add(item);
  if (submenu) open_menus.push_back(item);
  else item->OnClick = [&d](TComponent* s) { d.MenuClickEvent(s); };
  return true;
}

}  // namespace

void add_menu(TZRNDialog& d, ElementArgs& args) {
  if (!d.main_menu) {
    d.main_menu = new TMainMenu(&d, d);
    if (d.menu_skinning) SETUPIMAGELIST(d);
  }
  const std::string caption = args.next_item();
  const std::string list = d.design_mode ? std::string() : args.next_item();
  auto* top = new TMenuItem(&d, !list.empty());
  top->SetCaption(caption);
  top->OnClick = [&d, has_entries = !list.empty()](TComponent* s) {
    if (has_entries) d.MainMenuClick(s);
    else d.MenuClickEvent(s);
  };
  d.main_menu->Add(top);
  std::vector<TMenuItem*> open_menus{top};
  size_t start = 0;
  while (start < list.size()) {
    size_t bar = list.find('|', start);
    if (bar == std::string::npos) bar = list.size();
    const std::string entry = list.substr(start, bar - start);
    start = bar + 1;
    if (entry.empty()) continue;
    if (!add_entry(d, open_menus, entry)) break;
  }
  d.SetClientTopInset(d.main_menu->bar_height());
}

void show_menu_pictures(TZRNDialog& d) {
  if (!d.menu_images_pending) return;
  d.menu_images_pending = false;
  const TImageList* images = dialog_image_list(d);
  if (!images) return;
  for (int i = 0; i < d.ComponentCount(); ++i) {
    auto* item = dynamic_cast<TMenuItem*>(d.Component(i));
    const QImage* img = item && item->action() ? images->image(item->ImageIndex) : nullptr;
    if (img) item->action()->setIcon(QIcon(QPixmap::fromImage(*img)));
  }
}

}  // namespace zrn
