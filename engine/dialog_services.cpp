// The dialog list, the dialog module's globals and the "no dialogs" services.
#include "engine/dialog_services.h"

#include "engine/run/run_state.h"

namespace zrn {

std::vector<std::unique_ptr<ScriptDialog>> DIALOG;
int32_t ACTIVEDLG = -1;
bool DLGSHOWING = false;

int32_t DLGSCALE = 0;
uint64_t H_WND = 0;
std::string MOUSEBUTTON;
int32_t MOUSEX = 0, MOUSEY = 0;
std::string CLICKNAME, CLICKURL;
std::array<bool, 3> MOUSEBTN = {};
std::string DDEMAC;
bool SORTREV = false;
std::vector<std::string> GDROPPEDFILES;
std::array<int32_t, 4> MSGID = {};
std::array<std::string, 4> MSGEVENT;
std::array<bool, 4> MSGHANDLED = {};
void* MOUSEINCONTROL = nullptr;
bool THEMESACTIVE = false;

void DialogServices::CMDDIALOG(Level&) { ERRNO = 22; }

namespace {
DialogServices g_no_dialogs;
DialogServices* g_services = &g_no_dialogs;
}  // namespace

DialogServices& dialog_services() { return *g_services; }

void set_dialog_services(DialogServices* services) {
  g_services = services ? services : &g_no_dialogs;
}

ScriptDialog* active_dialog() {
  if (!DLGSHOWING || ACTIVEDLG < 0 || ACTIVEDLG >= static_cast<int32_t>(DIALOG.size()))
    return nullptr;
  return DIALOG[ACTIVEDLG].get();
}

uint64_t dialog_window_handle(int32_t n) {
  if (n < 0 || n >= static_cast<int32_t>(DIALOG.size()) || !DIALOG[n]) return 0;
  return DIALOG[n]->window_handle();
}

uint64_t element_window_handle(std::string_view name) {
  ScriptDialog* d = active_dialog();
  if (!d || name.empty() || (name[0] >= '0' && name[0] <= '9')) return 0;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_';
    if (!ok) return 0;
  }
  return d->CONTROLHANDLE(name);
}

void free_all_dialogs() {
  // Last first; an element's destruction may still talk to its extension, which is why this
  // runs before the extensions are unloaded.
  // Each dialog is closed while it is still listed, so its teardown sees its own number and
  // removes its entry itself; an entry that stays after its close is dropped here.
  while (!DIALOG.empty()) {
    const size_t count = DIALOG.size();
    ScriptDialog* d = DIALOG.back().get();
    if (d) d->close();
    if (DIALOG.size() == count && DIALOG.back().get() == d) DIALOG.pop_back();
  }
  DLGSHOWING = false;
  ACTIVEDLG = -1;
}

}  // namespace zrn
