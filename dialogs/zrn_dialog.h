// TZRNDialog: the window of every script dialog, with the state the DIALOG verbs, the element
// set-ups, the event handlers and the close handling share.
#pragma once

#include <QRegion>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/form.h"

namespace zrn {

class DialogSlot;
struct DialogImages;
class TZRNHandle;
struct KeptChoosers;

// A named element style (DIALOG ADD,STYLE).
struct TStyle {
  std::string name;
  TColor background = -1;
  TColor text_colour = -1;
  std::string font_name;
  int32_t font_size = 0;
  bool bold = false, italic = false, strikeout = false, underline = false;
  int32_t alignment = 0;
};

// The snap component of the SNAP style: only its Active switch does anything here.
class TZRNMagnet : public TComponent {
 public:
  explicit TZRNMagnet(TComponent* owner) : TComponent(owner) {}
  bool Active = true;
  int32_t Threshold = 64;
};

class TZRNDialog : public TForm {
 public:
  TZRNDialog(TComponent* owner, TZRNDialog* owner_dialog);
  ~TZRNDialog() override;

  // ---- state (see the DIALOG verbs, the element set-ups and the close handling) ----------
  std::string saved_position_key;  // "DialogPos " + name; empty without SAVEPOS
  std::string focus_name;          // tab element named by the last DIALOG FOCUS
  TControl* focus_control = nullptr;
  std::string class_name;
  std::vector<TStyle> styles;
  TZRNMagnet* snap = nullptr;
  TZRNHandle* design_handle = nullptr;  // the move-and-size frame of the DESIGN style
  class QMenu* popup_menu = nullptr;
  class TMainMenu* main_menu = nullptr;  // made by the first MENU, owned as a component
  bool drag_drop = false;
  bool may_close = true;
  bool design_mode = false;
  bool modal = false;
  bool help_key = false;
  bool cancel_key = false;
  bool invisible = false;
  bool dark = false;
  bool dark_face = false;
  TColor saved_colour = clDefault;
  TColor saved_text_colour = clWindowText;
  bool no_activate = false;
  bool menu_skinning = false;
  bool menu_images_pending = false;
  bool click_style = false;
  bool paint_style = false;
  bool resizable = false;
  bool snap_requested = false;
  int32_t tip_style = 0;
  int32_t last_client_width = -1, last_client_height = -1;
  TZRNDialog* owner_dialog;  // bookkeeping only (never a Qt parent)
  DialogSlot* slot = nullptr;  // the engine's list entry while listed
  std::unique_ptr<DialogImages> images;  // the image list, made on first use (dialog_images.h)

  // Position in the engine's dialog list, -1 once torn down.
  int32_t index() const;

  void INITDLG(const std::string& title, int32_t top, int32_t left, int32_t width, int32_t height,
               const std::string& styles_block);
  int32_t SCALE(int32_t v) const;
  int32_t UNSCALE(int32_t v) const;
  std::string ZRNWINCLASSNAME() const;
  void FormShow();
  void DOINVISIBLE();
  void SETEVENT(const std::string& name, bool dedupe);
  void SETDARKMODE(bool on);

  // Element values (element_values.cpp).
  std::string GETCONTROLTEXT(std::string_view name);
  bool SETCONTROLTEXT(std::string_view name, const std::string& value);
  bool CLEARCONTROLTEXT(std::string_view name, bool selection_only);
  // Element creation and removal (element_create.cpp).
  void CREATECONTROL(const std::string& block);
  void REMOVECONTROL(std::string_view name);
  // Element state and position (element_state.cpp).
  void SETCONTROL(std::string_view name, const std::string& verb);
  void CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width, int32_t& height,
                  uint64_t& handle, bool get);
  uint64_t CONTROLHANDLE(std::string_view name);
  bool SETCONTROLHINT(std::string_view name, const std::string& text);
  bool SHOWTIP(std::string_view name, const std::string& title, const std::string& text, int32_t icon);
  void POPUP(const std::string& items, int32_t x, int32_t y);
  void SETTOOLTIP(TControl* element, const std::string& text);
  void SETTLECLIENTSIZE(int32_t width, int32_t height);
  void SETTLEPOS(int32_t top, int32_t left);
  TStyle* GETSTYLE(std::string_view name);
  // The named element, or nullptr (names are compared ignoring case).
  TControl* element(std::string_view name) const;

  // Event handlers (dialog_events.cpp): what each queues is told there.
  void ButtonClickEvent(TComponent* sender);
  void ControlClickEvent(TComponent* sender);
  void MouseClickEvent(TComponent* sender, TMouseButton button, int x, int y);
  void ControlDblClickEvent(TComponent* sender);
  // A LIST's selection change: the click event, for the user's changes only.
  void ListSelChange(TComponent* sender, bool user);
  void ControlEnterEvent(TComponent* sender);
  void ControlExitEvent(TComponent* sender);
  void ControlChangeEvent(TComponent* sender);
  void MouseEnterEvent(TComponent* sender);
  // A click on a link of an EXTTEXT element (exttext_setup.cpp).
  void ExtTextClickEvent(TComponent* sender, const std::string& link);
  void MouseLeaveEvent(TComponent* sender);
  // A menu entry chosen: its name, or its caption + "MENU", without the first "&".
  void MenuClickEvent(TComponent* sender);
  // A menu-bar entry opened: its unnamed entries take their marks from the registry.
  void MainMenuClick(TComponent* sender);
  // TABLE column sort: the same column again sorts the other way.
  void ListViewColumnClick(TComponent* sender, int32_t column);
  int ListViewCompare(const struct TableRow& a, const struct TableRow& b, int32_t column);
  void FormKeyUp(uint16_t& key);
  // The design frame's mouse and key releases: the attached element's CHANGE.
  void HandleMouseUp();
  void HandleKeyUp(uint16_t key);
  void FormDropFiles(const std::vector<std::string>& names);
  void FormPaintEvent();
  // Attaches FormKeyUp to the dialog's key releases (HELP and CANCEL buttons, DESIGN).
  void attach_form_key_up();

  // Close handling (dialog_close.cpp).
  void FormCloseQuery(bool& can_close);
  void FormClose(TCloseAction& action);
  void teardown();
  bool torn_down() const { return m_torn_down; }

  QRegion window_region;  // the INVISIBLE shape, kept while the dialog exists
  void control_destroyed(TControl* control) override;

 private:
  void apply_style(int position, const std::string& value);
  void apply_dark_colours();
  bool m_torn_down = false;
};

// The current dialog's window class name for the next CREATE (DLGCLASS).
extern std::string DLGCLASS;

// The dialog at a list index, or nullptr.
TZRNDialog* dialog_at(int32_t index);
TZRNDialog* current_dialog();

}  // namespace zrn
