// Element values as text: @DLGTEXT, DIALOG SET, CLEAR and CLEARSEL. One table row per element
// class; the first row whose class matches decides.
#include "controls/bit_button.h"
#include "controls/bitmap_element.h"
#include "controls/bit_list.h"
#include "controls/check_box.h"
#include "controls/ext_text.h"
#include "controls/ani_icon.h"
#include "controls/gradient.h"
#include "controls/shape.h"
#include "controls/task_icon.h"
#include "controls/combo.h"
#include "controls/edit.h"
#include "controls/flat_button.h"
#include "controls/list_box.h"
#include "controls/progress_bar.h"
#include "controls/radio_group.h"
#include "controls/spin_edit.h"
#include "controls/status_bar.h"
#include "controls/tab_strip.h"
#include "dialogs/bar_values.h"
#include "dialogs/gauge_values.h"
#include "controls/colour_grid.h"
#include "controls/level_indicator.h"
#include "controls/month_calendar.h"
#include "controls/pie_chart.h"
#include "controls/scope.h"
#include "controls/list_box.h"
#include "controls/list_view.h"
#include "controls/rich_edit.h"
#include "controls/spin_edit.h"
#include "controls/text_label.h"
#include "controls/trackbar.h"
#include "dialogs/bar_values.h"
#include "dialogs/ext_element.h"
#include "dialogs/radio_values.h"
#include "dialogs/picture_values.h"
#include "dialogs/aniicon_setup.h"
#include "dialogs/gradient_setup.h"
#include "dialogs/shape_setup.h"
#include "dialogs/taskicon_setup.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/lists/string_lists.h"
#include "platform/ui/menu.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// The functions in a row cast the control with an unchecked static_cast, so matches must test for
// the class (or one derived from it) that get, set and clear cast to. Any of those three may be
// nullptr, because the dialog methods below test the pointer before calling it; matches may not,
// since row_of calls it straight away.
struct ValueRow {
  bool (*matches)(TControl*);
  // nullptr: the class has no such operation (error 23, or false for SET).
  std::string (*get)(TControl*);
  void (*set)(TZRNDialog&, TControl*, const std::string&);
  // Of the functions in this file only clear_list reads selection_only; the others clear the whole
  // value either way.
  void (*clear)(TZRNDialog&, TControl*, bool selection_only);
};

// dynamic_cast also succeeds for classes derived from T, so a row for a base class would catch a
// derived control too. It gives false for a null pointer.
template <typename T>
bool is(TControl* c) { return dynamic_cast<T*>(c) != nullptr; }

std::string caption_of(TControl* c) { return c->Caption(); }
void set_caption(TZRNDialog&, TControl* c, const std::string& v) { c->SetCaption(v); }

std::string edit_text(TControl* c) { return static_cast<TZRNEdit*>(c)->Text(); }
// The script's own change is recorded first, so it queues no CHANGE event.
void set_edit(TZRNDialog&, TControl* c, const std::string& v) {
  auto* e = static_cast<TZRNEdit*>(c);
  e->ScriptText = lf_line_breaks(v);
  e->ScriptTextPending = true;
  e->SetText(e->ScriptText);
  e->SCROLLTOEND();
}
// Clearing goes through set_edit so that the empty text is recorded as the script's own change as
// well.
void clear_edit(TZRNDialog& d, TControl* c, bool) { set_edit(d, c, std::string()); }

// Extension elements: a raise inside the extension makes SET fail (error 23) and GET or CLEAR
// an unhandled exception of the line (error 33).
std::string ext_text(TControl* c) {
  std::string answer;
  int32_t status = 0;
  // The status needs no handling here, because query has already put it into OK and ERRNO. Only a
  // raise inside the extension is left to report.
  if (!static_cast<TZRNExtElement*>(c)->query("DLGTEXT", answer, status)) throw EExternalException();
  return answer;
}
void set_ext(TZRNDialog&, TControl* c, const std::string& v) {
  // An error status from the extension lands in ERRNO and SET still answers true; only a raise
  // throws, and SETCONTROLTEXT turns that into false.
  if (!static_cast<TZRNExtElement*>(c)->send_with_status({"DIALOG", "SET", c->Name(), v}))
    throw EExternalException();
}
void clear_ext(TZRNDialog&, TControl* c, bool) {
  // CLEARCONTROLTEXT has no catch around its call, so this exception reaches the code that runs
  // the line.
  if (!static_cast<TZRNExtElement*>(c)->send_with_status({"DIALOG", "CLEAR", c->Name()}))
    throw EExternalException();
}

void clear_caption(TZRNDialog&, TControl* c, bool) { c->SetCaption(std::string()); }

// Numbers from the script: the low 32 bits of the whole number, 0 for text that is none.
int32_t number_of(const std::string& v) { return static_cast<int32_t>(static_cast<uint32_t>(VALSTR(v))); }

std::string check_text(TControl* c) { return static_cast<TZRNCheck*>(c)->Checked() ? "1" : ""; }
// Any non-empty value ticks the box, "0" included; only an empty value unticks it. This fits
// check_text, which answers "1" or an empty string, so a value read back can be set again
// unchanged.
void set_check(TZRNDialog&, TControl* c, const std::string& v) { static_cast<TZRNCheck*>(c)->SetChecked(!v.empty()); }
void clear_check(TZRNDialog&, TControl* c, bool) { static_cast<TZRNCheck*>(c)->SetChecked(false); }

std::string trackbar_text(TControl* c) { return std::to_string(static_cast<TZRNTrackbar*>(c)->script_value()); }
void set_trackbar(TZRNDialog&, TControl* c, const std::string& v) {
  static_cast<TZRNTrackbar*>(c)->set_script_value(number_of(v));
}
void clear_trackbar(TZRNDialog&, TControl* c, bool) { static_cast<TZRNTrackbar*>(c)->set_script_value(0); }

std::string spin_text(TControl* c) { return std::to_string(static_cast<TZRNSpinEdit*>(c)->Value()); }
void set_spin(TZRNDialog&, TControl* c, const std::string& v) {
  auto* s = static_cast<TZRNSpinEdit*>(c);
  s->SetPassUnclamped(false);
  // number_of wraps instead of limiting: 4294967297 arrives here as 1 and 2147483648 as
  // -2147483648.
  s->SetValue(number_of(v));
}
void clear_spin(TZRNDialog&, TControl* c, bool) { static_cast<TZRNSpinEdit*>(c)->SetValue(0); }

std::string combo_text(TControl* c) {
  auto* b = static_cast<TZRNCombo*>(c);
  const int32_t i = b->item_index();
  // In list mode the answer comes from the item itself while the index is valid. With no current
  // item, or an index past the end, it falls back to the control's text.
  if (b->ISLIST() && i >= 0 && i < b->count()) return b->item(i);
  return b->Text();
}
void set_combo(TZRNDialog&, TControl* c, const std::string& v) {
  auto* b = static_cast<TZRNCombo*>(c);
  if (!b->ISLIST()) {
    b->SetText(v);
    return;
  }
  // In list mode SET can only choose an existing item. The first match wins, compared without
  // regard to case; when nothing matches, the selection stays as it was and SETCONTROLTEXT still
  // answers true.
  for (int32_t i = 0; i < b->count(); ++i) {
    if (same_text_ignoring_case(b->item(i), v)) {
      b->set_item_index(i);
      return;
    }
  }
}
void clear_combo(TZRNDialog&, TControl* c, bool) {
  auto* b = static_cast<TZRNCombo*>(c);
  if (b->ISLIST()) b->clear(); else b->SetText(std::string());
}

// The list layer's current item: a multi-select list without a selection has none.
int32_t list_current(TZRNList* l) {
  if (l->multi_select() && l->selected_count() < 1) return -1;
  const int32_t i = l->item_index();
  // An index at or past the count is treated as no item. A negative index passes through as it is,
  // so callers test for i < 0 and not for -1.
  return i < l->count() ? i : -1;
}
std::string list_text(TControl* c) {
  auto* l = static_cast<TZRNList*>(c);
  const int32_t i = list_current(l);
  if (i < 0) {
    // OK false lets the script tell a missing item from a current item whose text is empty.
    OK = false;
    return {};
  }
  return l->item(i);
}
// The items become the value's lines and the first is current; an empty value changes nothing.
void set_list(TZRNDialog&, TControl* c, const std::string& v) {
  if (v.empty()) return;
  auto* l = static_cast<TZRNList*>(c);
  // The counter stays raised while the items and the selection change, and both ways out lower it
  // again. An exception that skipped the decrement would leave it raised for good. As it is a
  // count and not a flag, an outer holder keeps its own raise.
  ++MACPROGSEL;
  try {
    l->set_items_text(v);
    if (l->count() > 0) {
      l->set_item_index(0);
      // For a multi-select list item_index alone is not enough: list_current answers -1 until
      // something is selected, so without this the first item would not read back as the value.
      if (l->multi_select()) l->set_selected(0, true);
    }
  } catch (...) {
    --MACPROGSEL;
    throw;
  }
  --MACPROGSEL;
}
void clear_list(TZRNDialog&, TControl* c, bool selection_only) {
  auto* l = static_cast<TZRNList*>(c);
  if (!selection_only) {
    l->clear();
    return;
  }
  // With selection_only just the one current item is deleted, even when several are selected.
  // Without a current item the list stays as it is and no error is set.
  if (const int32_t i = list_current(l); i >= 0) l->delete_item(i);
}

std::string rich_text(TControl* c) { return static_cast<TZRNRichEdit*>(c)->LinesText(); }
void set_rich(TZRNDialog&, TControl* c, const std::string& v) {
  auto* e = static_cast<TZRNRichEdit*>(c);
  // With ScriptSyntax on, the text goes in through SETCODEZRN and the view is not scrolled to the
  // end.
  if (e->ScriptSyntax) {
    e->SETCODEZRN(v);
    return;
  }
  e->SetLinesText(v);
  e->SCROLLTOEND();
}
void clear_rich(TZRNDialog&, TControl* c, bool) { static_cast<TZRNRichEdit*>(c)->ClearLines(); }

// A table's current row: caption and sub-items joined with TAB; none sets OK false.
std::string table_text(TControl* c) {
  auto* t = static_cast<TZRNListView*>(c);
  const int32_t i = t->item_index();
  if (i < 0 || i >= t->count()) {
    OK = false;
    return {};
  }
  const TableRow r = t->row(i);
  std::string text = r.caption;
  // A caption "a" with sub-items "b" and "c" gives "a", TAB, "b", TAB, "c". An empty sub-item
  // still adds its TAB, so later columns keep their places.
  for (const std::string& s : r.sub_items) (text += '\t') += s;
  return text;
}
// The rows become the value's lines through the list layer, and the first is current.
void set_table(TZRNDialog& d, TControl* c, const std::string& v) {
  if (v.empty()) return;
  // The list layer is addressed through a handle built from the element's component index, which
  // is why the dialog is needed here and the control pointer is not enough.
  SETTEXT(ListHandle{d.ComponentIndex(c), false}, v);
}

// A bitmap combo's value is all its items; SET and CLEAR go through the list layer.
std::string bitcombo_text(TControl* c) { return static_cast<TZRNBitCombo*>(c)->items_text(); }
void set_bitcombo(TZRNDialog& d, TControl* c, const std::string& v) {
  // An empty value leaves the items alone; emptying them is the work of clear_bitcombo.
  if (v.empty()) return;
  SETTEXT(ListHandle{d.ComponentIndex(c), false}, v);
}
void clear_bitcombo(TZRNDialog& d, TControl* c, bool) { CLEARLIST(ListHandle{d.ComponentIndex(c), false}); }

// Since the first match decides, a class derived from another listed class must stand above it. A
// row may offer only part of the operations: a progress bar can be set and cleared, but reading it
// gives error 23.
const ValueRow kRows[] = {
    {is<TZRNExtElement>, ext_text, set_ext, clear_ext},
    {is<TZRNEdit>, edit_text, set_edit, clear_edit},
    {is<TZRNRichEdit>, rich_text, set_rich, clear_rich},
    {is<TZRNFlatBtn>, caption_of, set_caption, nullptr},
    {is<TZRNStatus>, nullptr, set_status, clear_status},
    {is<TZRNProgress>, nullptr, set_progress, clear_progress},
    {is<TZRNTab>, nullptr, set_tab, nullptr},
    {is<TZRNText>, caption_of, set_caption, clear_caption},
    {is<TZRNCheck>, check_text, set_check, clear_check},
    {is<TZRNTrackbar>, trackbar_text, set_trackbar, clear_trackbar},
    {is<TZRNSpinEdit>, spin_text, set_spin, clear_spin},
    {is<TZRNBitCombo>, bitcombo_text, set_bitcombo, clear_bitcombo},
    {is<TZRNCombo>, combo_text, set_combo, clear_combo},
    {is<TZRNList>, list_text, set_list, clear_list},
    {is<TZRNRadio>, radio_text, set_radio, clear_radio},
    {is<TZRNGroup>, nullptr, set_caption, nullptr},
    {is<TZRNListView>, table_text, set_table, nullptr},
    {is<TZRNBitmap>, nullptr, set_bitmap, clear_bitmap},
    {is<TZRNCalendar>, calendar_text, set_calendar, clear_calendar},
    {is<TZRNScope>, nullptr, set_scope, nullptr},
    {is<TZRNIndicator>, nullptr, set_level, nullptr},
    {is<TZRNPieChart>, nullptr, set_piechart, nullptr},
    {is<TZRNColorGrid>, colorgrid_text, set_colorgrid, nullptr},
    {is<TZRNBitBtn>, bitbtn_caption, set_bitbtn, nullptr},
    {is<TZRNShape>, nullptr, set_shape, nullptr},
    {is<TZRNExtText>, caption_of, set_caption, clear_caption},
    {is<TZRNGradient>, nullptr, set_gradient, nullptr},
    {is<TZRNTaskIcon>, nullptr, set_taskicon, nullptr},
    {is<TZRNAniIcon>, nullptr, set_aniicon, nullptr},
};

// A control of a class without a row gives nullptr, which the three methods below treat like a row
// that lacks the operation.
const ValueRow* row_of(TControl* c) {
  for (const ValueRow& r : kRows)
    if (r.matches(c)) return &r;
  return nullptr;
}

}  // namespace

std::string TZRNDialog::GETCONTROLTEXT(std::string_view name) {
  // An empty name means the dialog itself and answers its caption; this has to come before the
  // identifier test. An invalid name, an unknown element and a class without get all end in error
  // 23.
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
  if (!is_identifier(name)) return false;
  // Menu entries are looked up before elements, so an entry of that name takes the value and the
  // row table is not consulted.
  if (auto* entry = dynamic_cast<TMenuItem*>(FindComponent(name))) {
    entry->SetCaption(value);
    return true;
  }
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

// The answer is true on both paths, so a missing element or operation shows only as ERRNO 23.
// Exceptions from a clear function are passed on to the caller.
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
