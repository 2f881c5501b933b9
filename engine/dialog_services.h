// What the engine and the command library need of the dialog code, and nothing more: the dialog
// list with the current dialog, one abstract dialog, a few module-wide services and the dialog
// module's globals. The dialog code (dialogs/) implements ScriptDialog and DialogServices;
// until it is installed the engine works as if no dialog could exist. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

class ListElement;  // a list-type element as the list layer sees it (defined with that layer)
struct KeptChoosers;  // the file and colour choosers a dialog keeps (commands/dialog_input)
struct Level;       // engine/interp/level.h

// One dialog of the script (TZRNDialog implements it). Every operation has a neutral default, so
// a test fake overrides only what it exercises. Element names are compared ignoring case.
class ScriptDialog {
 public:
  virtual ~ScriptDialog() = default;  // frees the dialog and its elements

  // Run end: closes the window (the engine then destroys the object).
  virtual void close() {}
  // Handle of the dialog's own window (full pointer width), 0 when it has none.
  virtual uint64_t window_handle() const { return 0; }

  // The dialog's title for an empty name, else the element's value in its kind's text form;
  // empty when there is no such element.
  virtual std::string GETCONTROLTEXT(std::string_view name) { (void)name; return {}; }
  // Sets an element's text or value; false when the name is invalid, names no settable element,
  // or setting failed. May set ERRNO/OK (25 for a non-numeric value of a numeric element).
  virtual bool SETCONTROLTEXT(std::string_view name, const std::string& value) {
    (void)name; (void)value; return false;
  }
  // Window handle of an element (the dialog's own for an empty name); 0 when there is none.
  virtual uint64_t CONTROLHANDLE(std::string_view name) { (void)name; return 0; }
  // Position of an element (the dialog's client size for an empty name); error 23 for an
  // invalid name; a valid name of no element sets only handle (0).
  virtual void CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width,
                          int32_t& height, uint64_t& handle, bool get) {
    (void)name; (void)get; top = left = width = height = 0; handle = 0;
  }
  // Item text before the first FIELDSEP and the image index of the trimmed rest in the dialog's
  // image list; without FIELDSEP the whole text and -1.
  virtual void PARSEIMAGEINDEXFROMTEXT(std::string_view text, std::string& item,
                                       int32_t& image_index) {
    item.assign(text); image_index = -1;
  }
  // The answer of @FOCUS: the remembered tab element while it is still active, else the name of
  // the active control, else "".
  virtual std::string focus_name() { return {}; }
  // Window-class text given at creation (trimmed), or "TZRNDialog".
  virtual std::string ZRNWINCLASSNAME() { return "TZRNDialog"; }

  // Position of a component among the dialog's components, -1 when none has that name.
  virtual int32_t component_index(std::string_view name) { (void)name; return -1; }
  // The list-type element at a component position, or nullptr when it is not of a list kind.
  virtual ListElement* list_element(int32_t component_index) {
    (void)component_index; return nullptr;
  }

  // The choosers that @FILEDLG and @COLORDLG keep with the dialog between calls; they go with it.
  std::shared_ptr<KeptChoosers> kept_choosers;
};

// Module-wide services of the dialog code.
class DialogServices {
 public:
  virtual ~DialogServices() = default;
  // The DIALOG command (opcode "6"): reads its parameters from the level with the scanners and
  // reports through ERRNO and OK. The engine refuses it with error 42 first on a platform
  // without a user interface. Without dialog code no dialog can exist: error 22.
  virtual void CMDDIALOG(Level& lv);
  // WAIT's mouse-leave tracking of MOUSEINCONTROL (a task icon or any other element).
  virtual void track_mouse_leave() {}
  // Asks the dialog code to hook the registered window-message numbers (nothing here).
  virtual void ZRNMSGHOOKENSURE() {}
};

// The installed services; a "no dialogs" implementation until the dialog code installs its own.
DialogServices& dialog_services();
void set_dialog_services(DialogServices* services);  // nullptr restores the default

// ---- the engine's dialog list -----------------------------------------------------------------
extern std::vector<std::unique_ptr<ScriptDialog>> DIALOG;  // index = dialog number
extern int32_t ACTIVEDLG;                                  // -1 when none
extern bool DLGSHOWING;                                    // at least one dialog exists

// The current dialog, or nullptr when no dialog is showing or ACTIVEDLG is out of range.
ScriptDialog* active_dialog();
// Run end: closes, then frees every dialog, last first; DLGSHOWING := false.
void free_all_dialogs();

// The two window-lookup hooks for the window-lookup module: the window handle of dialog n (0 when
// there is no such dialog), and of an element of the current dialog (0 unless a dialog is
// showing and the name is a valid identifier).
uint64_t dialog_window_handle(int32_t n);
uint64_t element_window_handle(std::string_view name);

// ---- globals of the dialog code (the run start resets those it names) --------------------------
extern int32_t DLGSCALE;       // design resolution in dpi, 0 = no scaling
extern uint64_t H_WND;         // window handle of the first dialog, 0 = none
extern std::string MOUSEBUTTON;  // "LEFT", "RIGHT" or "CENTER": the last click
extern int32_t MOUSEX, MOUSEY;
extern std::string CLICKNAME, CLICKURL;
extern std::array<bool, 3> MOUSEBTN;  // left, middle, right button down (@MOUSEDOWN)
extern std::string DDEMAC;            // last DDE macro, read and emptied by @DDEMAC
extern bool SORTREV;
extern std::vector<std::string> GDROPPEDFILES;  // names of the last drop (empty: none)
extern std::array<int32_t, 4> MSGID;            // window-message events: number (0 = free),
extern std::array<std::string, 4> MSGEVENT;     // event name,
extern std::array<bool, 4> MSGHANDLED;          // handled flag

// Element module globals.
extern void* MOUSEINCONTROL;  // the element holding the mouse-over state, or nullptr
extern bool THEMESACTIVE;

}  // namespace zrn
