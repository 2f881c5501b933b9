/*
 * Keeps the engine's list of dialogs and forwards the engine's calls to them. Slot and dialog
 * point at each other, and whichever goes first must cut both links: unlist_dialog does so during
 * teardown, the slot's destructor when the list entry is dropped. A slot without a dialog answers
 * with neutral values.
 */
#include "dialogs/dialog_list.h"

#include "dialogs/dialog_images.h"
#include "dialogs/zrn_dialog.h"
#include "engine/lists/list_element.h"
#include "platform/ui/deferred_free.h"

namespace zrn {

DialogSlot::DialogSlot(TZRNDialog* dialog) : m_dialog(dialog) { dialog->slot = this; }

// After detach there is nothing to do here. Otherwise the dialog is still alive and is scheduled
// for freeing, unless its teardown has already run, as it does when FormClose answers caFree.
DialogSlot::~DialogSlot() {
  if (m_dialog) {
    m_dialog->slot = nullptr;
    if (!m_dialog->torn_down()) schedule_free(m_dialog);
  }
}

void DialogSlot::close() {
  if (m_dialog) m_dialog->Close();
}

uint64_t DialogSlot::window_handle() const { return m_dialog ? m_dialog->Handle() : 0; }

std::string DialogSlot::GETCONTROLTEXT(std::string_view name) {
  return m_dialog ? m_dialog->GETCONTROLTEXT(name) : std::string();
}

bool DialogSlot::SETCONTROLTEXT(std::string_view name, const std::string& value) {
  return m_dialog && m_dialog->SETCONTROLTEXT(name, value);
}

uint64_t DialogSlot::CONTROLHANDLE(std::string_view name) {
  return m_dialog ? m_dialog->CONTROLHANDLE(name) : 0;
}

void DialogSlot::CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width,
                            int32_t& height, uint64_t& handle, bool get) {
  if (m_dialog) m_dialog->CONTROLPOS(name, top, left, width, height, handle, get);
}

void DialogSlot::PARSEIMAGEINDEXFROMTEXT(std::string_view text, std::string& item,
                                         int32_t& image_index) {
  if (!m_dialog) {
    ScriptDialog::PARSEIMAGEINDEXFROMTEXT(text, item, image_index);
    return;
  }
  zrn::PARSEIMAGEINDEXFROMTEXT(*m_dialog, text, item, image_index);
}

std::string DialogSlot::focus_name() {
  if (!m_dialog) return {};
  // The recorded name counts only while its control is still the active one; after the focus has
  // moved on, the active control's own name is used.
  if (!m_dialog->focus_name.empty() && m_dialog->focus_control &&
      m_dialog->focus_control == m_dialog->ActiveControl())
    return m_dialog->focus_name;
  TControl* active = m_dialog->ActiveControl();
  return active ? active->Name() : std::string();
}

std::string DialogSlot::ZRNWINCLASSNAME() {
  return m_dialog ? m_dialog->ZRNWINCLASSNAME() : std::string("TZRNDialog");
}

int32_t DialogSlot::component_index(std::string_view name) {
  if (!m_dialog) return -1;
  TComponent* c = m_dialog->FindComponent(name);
  return c ? m_dialog->ComponentIndex(c) : -1;
}

// Null covers a missing dialog, an index out of range and a component that is not a list.
ListElement* DialogSlot::list_element(int32_t component_index) {
  if (!m_dialog || component_index < 0 || component_index >= m_dialog->ComponentCount()) return nullptr;
  return dynamic_cast<ListElement*>(m_dialog->Component(component_index));
}

// The new dialog goes last and becomes current: with two already listed, ACTIVEDLG becomes 2.
void list_dialog(TZRNDialog* dialog) {
  DIALOG.push_back(std::make_unique<DialogSlot>(dialog));
  ACTIVEDLG = static_cast<int32_t>(DIALOG.size()) - 1;
  DLGSHOWING = true;
}

void unlist_dialog(TZRNDialog* dialog) {
  for (size_t i = 0; i < DIALOG.size(); ++i) {
    auto* slot = dynamic_cast<DialogSlot*>(DIALOG[i].get());
    if (slot && slot->dialog() == dialog) {
      // Both links are cut before the erase, which destroys the slot; its destructor then finds no
      // dialog to touch.
      slot->detach();
      dialog->slot = nullptr;
      DIALOG.erase(DIALOG.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  DLGSHOWING = !DIALOG.empty();
  // This is 0 even when the list is empty, so ACTIVEDLG has meaning only while DLGSHOWING is true.
  ACTIVEDLG = 0;
}

// Null also results when the entry is not a DialogSlot or has been detached, so callers test for
// it.
TZRNDialog* dialog_at(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(DIALOG.size())) return nullptr;
  auto* slot = dynamic_cast<DialogSlot*>(DIALOG[static_cast<size_t>(index)].get());
  return slot ? slot->dialog() : nullptr;
}

TZRNDialog* current_dialog() {
  if (!DLGSHOWING) return nullptr;
  return dialog_at(ACTIVEDLG);
}

// Searches anew on each call because removals shift positions: when dialog 1 of 0 to 2 closes,
// dialog 2 becomes 1. An unlisted dialog gets -1.
int32_t TZRNDialog::index() const {
  for (size_t i = 0; i < DIALOG.size(); ++i) {
    auto* s = dynamic_cast<DialogSlot*>(DIALOG[i].get());
    if (s && s->dialog() == this) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace zrn
