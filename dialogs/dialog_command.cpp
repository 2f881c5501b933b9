// The DIALOG command: the verb is the position of the word's first occurrence in the packed verb
// table. The current dialog is resolved only after the verb's parameters are read, since
// evaluating them may pump messages and close it.
#include "dialogs/dialog_command.h"

#include <QWidget>

#include <cstdio>

#include "commands/other/pos_params.h"
#include "dialogs/dialog_list.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/cursor.h"
#include "platform/ui/deferred_free.h"
#include "platform/ui/screen.h"
#include "support/gui/prompt_echo.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

constexpr std::string_view kVerbs =
    "TITLESETFOCUSCLEAREMOVECLEARSELECTCLOSETPOSHOWCURSORHIDENABLEADDISABLECREATEPOPUPATTACHDETACHSHOWMODALSNAPSETTIPSHOWINFO";
enum VerbPos : int {
  kTitle = 1, kSet = 6, kFocus = 9, kClear = 14, kRemove = 18, kClearSel = 24, kSelect = 29,
  kClose = 35, kSetPos = 38, kShow = 43, kCursor = 47, kHide = 53, kEnable = 56, kAdd = 62,
  kDisable = 64, kCreate = 71, kPopup = 77, kAttach = 82, kDetach = 88, kShowModal = 94,
  kSnap = 103, kSetTip = 107, kShowInfo = 113,
};

// An evaluated parameter joins an argument block cut at its first NUL, so one parameter can
// never turn into two items.
void append_item(std::string& block, const std::string& item) {
  block.append(item.data(), std::min(item.size(), item.find('\0')));
  block.push_back('\0');
}

void verb_create(Level& lv) {
  const std::string title = GETREQPARAM(lv);
  DLGCLASS.clear();
  GETPOSPARAMS(lv);
  const int32_t top = POSPARAMS[1], left = POSPARAMS[2], width = POSPARAMS[3], height = POSPARAMS[4];
  std::string styles;
  while (!lv.at_end() && ERRNO == 0) {
    const std::string p = GETPARAM(lv);
    if (p.size() >= 5 && upper_ascii(p.substr(0, 5)) == "CLASS") DLGCLASS = trim_text(p.substr(5));
    else append_item(styles, p);
  }
  if (ERRNO != 0) return;
  TZRNDialog* first = dialog_at(0);
  auto* d = new TZRNDialog(nullptr, DIALOG.empty() ? nullptr : first);
  if (!DIALOG.empty()) d->may_close = false;
  d->INITDLG(title, top, left, width, height, styles);
  list_dialog(d);
}

// Focus goes to the first windowed element, in creation order, that can take it.
void focus_first_element(TZRNDialog* d) {
  for (int i = 0; i < d->ComponentCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(d->Component(i));
    if (w && w->TabStop() && w->Enabled() && w->IsVisible() && w->Parent()) {
      w->SetFocus();
      return;
    }
  }
}

void show_dialog(TZRNDialog* d) {
  CLEAREVENTS();
  d->modal = false;
  QPointer<QWidget> alive(d->widget());
  // After each pump the dialog must still exist and be listed; otherwise SHOW ends quietly.
  auto gone = [&] { return !alive || d->index() < 0; };
  d->Show();  // FormShow runs here and may restore a saved position
  if (gone()) return;
  // The window manager may still move or resize the window: settle on what FormShow left.
  const int32_t height = d->ClientHeight(), top = d->Top(), left = d->Left();
  d->SETTLECLIENTSIZE(0, height);
  if (gone()) return;
  if (d->Position == TPosition::poDesigned) d->SETTLEPOS(top, left);
  if (gone()) return;
  focus_first_element(d);
}

void show_modal(TZRNDialog* d) {
  CLEAREVENTS();
  d->modal = true;
  d->may_close = true;
  if (no_one_to_answer()) {
    // Nobody can end the modal state: it ends at once, as if the user had closed the window.
    std::fprintf(stderr, "%s: modal dialog closed at once (no interactive session)\n",
                 d->Caption().c_str());
    std::fflush(stderr);
    d->Show();
    d->Close();
    return;
  }
  d->ShowModal();
}

void verb_select(const std::string& spec) {
  const int64_t n = VALSTR(spec);
  if (!INVALIDVALUE) {
    if (n >= 0 && n < static_cast<int64_t>(DIALOG.size())) ACTIVEDLG = static_cast<int32_t>(n);
    else OK = false;
    return;
  }
  const char kind = spec.empty() ? '\0' : spec[0];
  for (size_t i = 0; i < DIALOG.size(); ++i) {
    TZRNDialog* d = dialog_at(static_cast<int32_t>(i));
    if (!d) continue;
    bool match = false;
    if (kind == '#') match = same_text_ignoring_case(spec.substr(1), d->ZRNWINCLASSNAME());
    else if (kind == '%') match = static_cast<uint64_t>(VALSTR(spec.substr(1))) == d->Handle();
    else match = same_text_ignoring_case(spec, d->Caption());
    if (match) {
      ACTIVEDLG = static_cast<int32_t>(i);
      return;
    }
  }
  OK = false;
}

void verb_cursor(Level& lv) {
  const std::string name = GETPARAMUC(lv);
  int32_t cursor = CURSORSTYLE(name);
  if (!name.empty() && cursor == CURSORSTYLE("CUSTOM")) {
    GETREQPARAM(lv);  // a cursor file or resource: none is loaded on this platform
    cursor = 0;
  }
  set_screen_cursor(cursor);
}

}  // namespace

void dialog_command(Level& lv) {
  UiBusy busy;
  OK = true;
  const std::string verb = GETREQPARAMUC(lv);
  const int pos = keyword_pos(kVerbs, verb);
  if (pos == kCreate) {
    verb_create(lv);
    return;
  }
  if (!DLGSHOWING || ACTIVEDLG < 0 || ACTIVEDLG >= static_cast<int32_t>(DIALOG.size())) {
    ERRNO = 22;
    return;
  }
  // Each verb reads its parameters first, then finds the dialog, which a pump inside the
  // evaluation may have closed: then the verb ends quietly.
  auto dialog = [] { return current_dialog(); };
  switch (pos) {
    case kTitle: {
      const std::string text = GETREQPARAM(lv);
      if (TZRNDialog* d = dialog()) d->SetCaption(text);
      return;
    }
    case kSet: {
      const std::string name = GETPARAM(lv);
      const std::string value = GETPARAM(lv);
      TZRNDialog* d = dialog();
      if (!d) return;
      if (!name.empty()) {
        if (!d->SETCONTROLTEXT(name, value)) ERRNO = 23;
        return;
      }
      const std::string word = upper_ascii(trim_text(value));
      if (word == "DARK") d->SETDARKMODE(true);
      else if (word == "LIGHT") d->SETDARKMODE(false);
      else ERRNO = 23;
      return;
    }
    case kFocus: case kEnable: case kDisable: case kAttach: case kDetach: {
      const std::string name = pos == kDetach ? GETPARAM(lv) : GETREQPARAM(lv);
      if (TZRNDialog* d = dialog()) d->SETCONTROL(name, verb);
      return;
    }
    case kShow: case kHide: {
      const std::string name = GETPARAM(lv);
      TZRNDialog* d = dialog();
      if (!d) return;
      if (!name.empty()) d->SETCONTROL(name, verb);
      else if (pos == kShow) show_dialog(d);
      else d->Hide();
      return;
    }
    case kClear: case kClearSel: {
      const std::string name = GETREQPARAM(lv);
      if (TZRNDialog* d = dialog()) d->CLEARCONTROLTEXT(name, pos == kClearSel);
      return;
    }
    case kRemove: {
      const std::string name = GETREQPARAM(lv);
      if (TZRNDialog* d = dialog()) d->REMOVECONTROL(name);
      return;
    }
    case kSelect: verb_select(GETPARAMDEF(lv, "0")); return;
    case kClose:
      if (TZRNDialog* d = dialog()) {
        d->may_close = true;
        d->Close();
      }
      return;
    case kSetPos: {
      const std::string name = GETPARAM(lv);
      GETPOSPARAMS(lv);
      int32_t top = POSPARAMS[1], left = POSPARAMS[2], width = POSPARAMS[3], height = POSPARAMS[4];
      uint64_t handle = 0;
      if (TZRNDialog* d = dialog()) d->CONTROLPOS(name, top, left, width, height, handle, false);
      return;
    }
    case kCursor: verb_cursor(lv); return;
    case kAdd: {
      std::string block;
      while (!lv.at_end()) append_item(block, GETPARAM(lv));
      if (TZRNDialog* d = dialog()) d->CREATECONTROL(block);
      return;
    }
    case kPopup: {
      const std::string items = GETREQPARAM(lv);
      const int32_t x = static_cast<int32_t>(VALSTR(GETPARAMDEF(lv, "-1")));
      const int32_t y = static_cast<int32_t>(VALSTR(GETPARAMDEF(lv, "-1")));
      if (TZRNDialog* d = dialog()) d->POPUP(items, x, y);
      return;
    }
    case kShowModal:
      if (TZRNDialog* d = dialog()) show_modal(d);
      return;
    case kSnap: {
      const std::string word = GETPARAMUC(lv);
      TZRNDialog* d = dialog();
      if (d && d->snap) d->snap->Active = !(word.empty() || word == "OFF");
      return;
    }
    case kSetTip: {
      const std::string name = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      const std::string text = GETPARAM(lv);
      TZRNDialog* d = dialog();
      if (d && !d->SETCONTROLHINT(name, text)) ERRNO = 23;
      return;
    }
    case kShowInfo: {
      const std::string name = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      const std::string title = GETPARAM(lv);
      const std::string text = GETPARAM(lv);
      const std::string icon = GETPARAMUC(lv);
      const int icon_pos = keyword_pos("NONE        INFORMATION WARNING     ERROR", icon);
      const int32_t icon_number = icon_pos > 0 ? icon_pos / 12 : 0;
      TZRNDialog* d = dialog();
      if (d && !d->SHOWTIP(name, title, text, icon_number)) OK = false;
      return;
    }
    default:
      if (ERRNO == 0) ERRNO = 14;
      return;
  }
}

}  // namespace zrn
