// Element values as text: @DLGTEXT, DIALOG SET, CLEAR and CLEARSEL. One table row per element
// class; the first row whose class matches decides.
#include "controls/edit.h"
#include "controls/flat_button.h"
#include "controls/progress_bar.h"
#include "controls/radio_group.h"
#include "controls/status_bar.h"
#include "controls/tab_strip.h"
#include "dialogs/bar_values.h"
#include "dialogs/radio_values.h"
#include "dialogs/ext_element.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {
namespace {

struct ValueRow {
  bool (*matches)(TControl*);
  // nullptr: the class has no such operation (error 23, or false for SET).
  std::string (*get)(TControl*);
  void (*set)(TZRNDialog&, TControl*, const std::string&);
  void (*clear)(TZRNDialog&, TControl*, bool selection_only);
};

template <typename T>
bool is(TControl* c) { return dynamic_cast<T*>(c) != nullptr; }

std::string caption_of(TControl* c) { return c->Caption(); }
void set_caption(TZRNDialog&, TControl* c, const std::string& v) { c->SetCaption(v); }

std::string edit_text(TControl* c) { return static_cast<TZRNEdit*>(c)->Text(); }
// The script's own change is recorded first, so it queues no CHANGE event.
void set_edit(TZRNDialog&, TControl* c, const std::string& v) {
  auto* e = static_cast<TZRNEdit*>(c);
  e->ScriptText = v;
  e->ScriptTextPending = true;
  e->SetText(v);
}
void clear_edit(TZRNDialog& d, TControl* c, bool) { set_edit(d, c, std::string()); }

// Extension elements: a raise inside the extension makes SET fail (error 23) and GET or CLEAR
// an unhandled exception of the line (error 33).
std::string ext_text(TControl* c) {
  std::string answer;
  int32_t status = 0;
  if (!static_cast<TZRNExtElement*>(c)->query("DLGTEXT", answer, status)) throw EExternalException();
  return answer;
}
void set_ext(TZRNDialog&, TControl* c, const std::string& v) {
  if (!static_cast<TZRNExtElement*>(c)->send_with_status({"DIALOG", "SET", c->Name(), v}))
    throw EExternalException();
}
void clear_ext(TZRNDialog&, TControl* c, bool) {
  if (!static_cast<TZRNExtElement*>(c)->send_with_status({"DIALOG", "CLEAR", c->Name()}))
    throw EExternalException();
}

const ValueRow kRows[] = {
    {is<TZRNExtElement>, ext_text, set_ext, clear_ext},
    {is<TZRNEdit>, edit_text, set_edit, clear_edit},
    {is<TZRNFlatBtn>, caption_of, set_caption, nullptr},
    {is<TZRNStatus>, nullptr, set_status, clear_status},
    {is<TZRNProgress>, nullptr, set_progress, clear_progress},
    {is<TZRNTab>, nullptr, set_tab, nullptr},
    {is<TZRNRadio>, radio_text, set_radio, clear_radio},
    {is<TZRNGroup>, nullptr, set_caption, nullptr},
};

const ValueRow* row_of(TControl* c) {
  for (const ValueRow& r : kRows)
    if (r.matches(c)) return &r;
  return nullptr;
}

}  // namespace

std::string TZRNDialog::GETCONTROLTEXT(std::string_view name) {
  if (name.empty()) return Caption();
  TControl* c = is_identifier(name) ? element(name) : nullptr;
  const ValueRow* row = c ? row_of(c) : nullptr;
  if (!row || !row->get) {
    ERRNO = 23;
    return {};
  }
  return row->get(c);
}

bool TZRNDialog::SETCONTROLTEXT(std::string_view name, const std::string& value) {
  TControl* c = is_identifier(name) ? element(name) : nullptr;
  const ValueRow* row = c ? row_of(c) : nullptr;
  if (!row || !row->set) return false;
  try {
    row->set(*this, c, value);
  } catch (...) {
    return false;
  }
  return true;
}

bool TZRNDialog::CLEARCONTROLTEXT(std::string_view name, bool selection_only) {
  TControl* c = is_identifier(name) ? element(name) : nullptr;
  const ValueRow* row = c ? row_of(c) : nullptr;
  if (!row || !row->clear) {
    ERRNO = 23;
    return true;
  }
  row->clear(*this, c, selection_only);
  return true;
}

}  // namespace zrn
