// The dialog's event handlers: each user action the script may react to becomes an upper-cased
// event with the dialog's number; most drop a name equal to the newest queued event.
#include "controls/design_handle.h"
#include "controls/script_text_mark.h"
#include "controls/tab_strip.h"
#include "controls/list_view.h"
#include "dialogs/list_view_sort.h"
#include "dialogs/menu_marks.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/lists/list_element.h"
#include "engine/lists/string_lists.h"
#include "platform/ui/menu.h"

namespace zrn {
namespace {

// Returns null for other buttons; MouseClickEvent then leaves MOUSEBUTTON as it stands.
const char* button_word(TMouseButton b) {
  switch (b) {
    case TMouseButton::mbLeft: return "LEFT";
    case TMouseButton::mbRight: return "RIGHT";
    case TMouseButton::mbMiddle: return "CENTER";
    default: return nullptr;
  }
}

std::string name_of(TComponent* sender) { return sender ? sender->Name() : std::string(); }

}  // namespace

// The event is queued before the modal result is set, so it is already there when the modal state
// ends.
void TZRNDialog::ButtonClickEvent(TComponent* sender) {
  SETEVENT(name_of(sender) + "BUTTON", true);
  if (modal) SetModalResult(8);
}

// Queues a click that carries no mouse data: the position becomes -1, -1 and the button empty.
// MouseClickEvent calls this first and fills in the real values afterwards; in the other order
// they would be wiped.
void TZRNDialog::ControlClickEvent(TComponent* sender) {
  // Selection changes the script makes itself through the list layer raise no click.
  if (MACPROGSEL >= 1) {
    // Only these two list kinds are held back; a click from another sender still goes through
    // while MACPROGSEL is set.
    const auto* list = dynamic_cast<const ListElement*>(sender);
    if (list && (list->kind() == ListKind::kList || list->kind() == ListKind::kBitList)) return;
  }
  if (design_mode && design_handle) design_handle->DETACH();
  MOUSEX = -1;
  MOUSEY = -1;
  const bool self = sender == this;
  CLICKNAME = self ? std::string() : name_of(sender);
  MOUSEBUTTON.clear();
  // A tab strip's clicks are named after the chosen tab, not after the element.
  const auto* tab = design_mode ? nullptr : dynamic_cast<const TZRNTab*>(sender);
  // With a strip TABS whose chosen tab is General, CLICKNAME is TABS but the event is
  // GENERALCLICK. A click on the dialog itself leaves CLICKNAME empty and queues plain CLICK. In
  // design mode a strip counts by its element name.
  const std::string source = self ? std::string() : tab ? tab->selected_caption() : name_of(sender);
  SETEVENT(source + "CLICK", true);
}

void TZRNDialog::MouseClickEvent(TComponent* sender, TMouseButton button, int x, int y) {
  // A table's own change event queues its click; a mouse-down behind another event adds none.
  if (!dynamic_cast<TZRNListView*>(sender) || EVENTBUF.empty()) ControlClickEvent(sender);
  if (const char* word = button_word(button)) MOUSEBUTTON = word;
  MOUSEX = x;
  MOUSEY = y;
}

void TZRNDialog::ListSelChange(TComponent* sender, bool user) {
  if (user && MACPROGSEL == 0) ControlClickEvent(sender);
}

void TZRNDialog::ControlDblClickEvent(TComponent* sender) { SETEVENT(name_of(sender) + "DBLCLICK", true); }
void TZRNDialog::ControlEnterEvent(TComponent* sender) { SETEVENT(name_of(sender) + "ENTER", true); }
void TZRNDialog::ControlExitEvent(TComponent* sender) { SETEVENT(name_of(sender) + "EXIT", true); }

// Keeps a text the script has set from coming back as a change event. The pending mark is cleared
// by the first change, whether or not the texts match, so one mark silences at most one event and
// later typing is reported.
void TZRNDialog::ControlChangeEvent(TComponent* sender) {
  if (auto* mark = dynamic_cast<TScriptTextMark*>(sender)) {
    const bool from_script = mark->ScriptTextPending && mark->current_text() == mark->ScriptText;
    mark->ScriptTextPending = false;
    if (from_script) return;
  }
  SETEVENT(name_of(sender) + "CHANGE", true);
}

// Mouse entry queues the same ENTER name as focus entry in ControlEnterEvent; only the flag passed
// to SETEVENT differs.
void TZRNDialog::MouseEnterEvent(TComponent* sender) { SETEVENT(name_of(sender) + "ENTER", false); }
void TZRNDialog::MouseLeaveEvent(TComponent* sender) { SETEVENT(name_of(sender) + "LEAVE", false); }

void TZRNDialog::MenuClickEvent(TComponent* sender) {
  const auto* item = dynamic_cast<const TMenuItem*>(sender);
  if (!item) return;
  // An unnamed item captioned &Open gives OpenMENU, while a named item queues its name with no
  // suffix. Only the first ampersand is removed.
  std::string name = item->Name().empty() ? item->Caption() + "MENU" : item->Name();
  if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
  SETEVENT(name, true);
}

// Brings the check and enabled states of the menu's direct, unnamed items in line with the stored
// menu marks, looked up by caption.
void TZRNDialog::MainMenuClick(TComponent* sender) {
  const auto* menu = dynamic_cast<const TMenuItem*>(sender);
  if (!menu) return;
  // Named entries stay as the script set them.
  for (TMenuItem* item : menu->Items()) {
    if (!item->Name().empty()) continue;
    const std::string key = menu_mark_key(item->Caption());
    item->SetChecked(menu_mark_checked(key));
    item->SetEnabled(!menu_mark_disabled(key));
  }
}

void TZRNDialog::ListViewColumnClick(TComponent* sender, int32_t column) {
  auto* t = dynamic_cast<TZRNListView*>(sender);
  if (!t) return;
  // Tag holds the column sorted last. Clicking column 2 after another column sorts forward, a
  // second click on it reverses, a third sorts forward again. SORTREV must be set before the sort
  // because ListViewCompare reads it, and Tag changes only after the test.
  SORTREV = column == t->Tag && !SORTREV;
  t->custom_sort(column);
  t->Tag = column;
}

// Column 0 is the row's caption and column n is sub_items[n - 1]. A row with too few sub-items
// compares as empty text.
int TZRNDialog::ListViewCompare(const TableRow& a, const TableRow& b, int32_t column) {
  auto cell = [column](const TableRow& r) -> std::string {
    if (column == 0) return r.caption;
    const size_t k = static_cast<size_t>(column - 1);
    return k < r.sub_items.size() ? r.sub_items[k] : std::string();
  };
  return ZRNLISTVIEWCOMPARE(cell(a), cell(b), SORTREV);
}

// Zeroing the key marks it as handled. Escape, like a button click, also ends a modal dialog with
// result 8; F1 leaves it open.
void TZRNDialog::FormKeyUp(uint16_t& key) {
  if (help_key && key == vk::kF1) {
    SETEVENT("HELPBUTTON", true);
    key = 0;
  } else if (cancel_key && key == vk::kEscape) {
    SETEVENT("CANCELBUTTON", true);
    key = 0;
    if (modal) SetModalResult(8);
  } else if (design_mode && key == vk::kDelete) {
    SETEVENT("DELETE", true);
    key = 0;
  }
}

void TZRNDialog::HandleMouseUp() {
  if (design_handle && design_handle->Child()) SETEVENT(design_handle->Child()->Name() + "CHANGE", true);
}

void TZRNDialog::HandleKeyUp(uint16_t key) {
  // The arrow keys have consecutive virtual key codes, left, up, right, down, so one range test
  // covers all four.
  if (key < vk::kLeft || key > vk::kDown) return;
  if (design_handle && design_handle->Child()) SETEVENT(design_handle->Child()->Name() + "CHANGE", true);
}

// KeyPreview lets the form see keys while a child control has the focus; without it FormKeyUp
// would miss them.
void TZRNDialog::attach_form_key_up() {
  KeyPreview = true;
  OnKeyUp = [this](TComponent*, uint16_t& key, TShiftState) { FormKeyUp(key); };
}

void TZRNDialog::FormDropFiles(const std::vector<std::string>& names) {
  // The names are stored before the event is queued, so a script reacting to DRAGDROP finds them.
  GDROPPEDFILES = names;
  SETEVENT("DRAGDROP", true);
}

void TZRNDialog::FormPaintEvent() { SETEVENT("PAINT", true); }

}  // namespace zrn
