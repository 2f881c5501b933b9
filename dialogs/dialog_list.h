// The engine's dialog list holds one DialogSlot per dialog: the slot answers the engine's
// questions for its dialog and never deletes it; dialogs are freed through the deferred list,
// so nothing is deleted while a Qt handler or a command still uses it.
#pragma once

#include "engine/dialog_services.h"

namespace zrn {

class TZRNDialog;

class DialogSlot : public ScriptDialog {
 public:
  explicit DialogSlot(TZRNDialog* dialog);
  ~DialogSlot() override;
  TZRNDialog* dialog() const { return m_dialog; }
  void detach() { m_dialog = nullptr; }

  void close() override;
  uint64_t window_handle() const override;
  std::string GETCONTROLTEXT(std::string_view name) override;
  bool SETCONTROLTEXT(std::string_view name, const std::string& value) override;
  uint64_t CONTROLHANDLE(std::string_view name) override;
  void CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width,
                  int32_t& height, uint64_t& handle, bool get) override;
  void PARSEIMAGEINDEXFROMTEXT(std::string_view text, std::string& item,
                               int32_t& image_index) override;
  std::string focus_name() override;
  std::string ZRNWINCLASSNAME() override;
  int32_t component_index(std::string_view name) override;
  ListElement* list_element(int32_t component_index) override;

 private:
  TZRNDialog* m_dialog;
};

// Appends a dialog to the engine's list and makes it current.
void list_dialog(TZRNDialog* dialog);
// Takes a dialog out of the list (teardown); ACTIVEDLG := 0, DLGSHOWING recomputed.
void unlist_dialog(TZRNDialog* dialog);

}  // namespace zrn
