/*
 * Builds a list view from a column list, a hint and options. create_table prepares the dialog's
 * image list; setup_table adds the columns, applies the options and then attaches images and
 * comparison. A bracketed column entry passes through add_columns, column_spec and
 * digit_run_value, in that order.
 */
#include "dialogs/table_setup.h"

#include "controls/list_view.h"
#include "dialogs/dialog_images.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

bool digit_run_value(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  int64_t v = 0;
  // The limit is tested after each digit, so the 64-bit sum cannot overflow however long the run
  // is; value is written only on success.
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

// "120R]" gives width 120, right aligned; "R]" keeps 80. "120" without the bracket gives 12, as
// its last character is not scanned as a digit.
ColumnSpec column_spec(std::string_view spec) {
  ColumnSpec c;
  size_t n = 0;
  while (n + 1 < spec.size() && spec[n] >= '0' && spec[n] <= '9') ++n;
  int32_t width = 0;
  if (digit_run_value(spec.substr(0, n), width)) c.width = width;
  if (n < spec.size()) {
    switch (spec[n]) {
      case 'C': c.alignment_given = true; c.alignment = TAlignment::taCenter; break;
      case 'L': c.alignment_given = true; c.alignment = TAlignment::taLeftJustify; break;
      case 'R': c.alignment_given = true; c.alignment = TAlignment::taRightJustify; break;
      default: break;
    }
  }
  return c;
}

namespace {

// "Name|Size[60R]" makes two columns: Name with width 0 and the flag true, Size with width 60 and
// the flag false. An empty list, or a bar at the end, still adds a column with an empty caption.
void add_columns(TZRNListView& t, const std::string& list) {
  size_t start = 0;
  for (;;) {
    const size_t bar = list.find('|', start);
    const std::string entry = trim_text(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    const size_t bracket = entry.find('[');
    if (bracket == std::string::npos) {
      t.AddColumn(entry, 0, true, TAlignment::taLeftJustify);
    } else {
      const ColumnSpec spec = column_spec(upper_ascii(entry.substr(bracket + 1)));
      t.AddColumn(trim_text(entry.substr(0, bracket)), spec.width, false, spec.alignment);
    }
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

}  // namespace

TControl* create_table(TZRNDialog& dialog) {
  SETUPIMAGELIST(dialog);
  auto* t = new TZRNListView(&dialog);
  if (dialog.dark) t->SetColor(0x2B2B2B);
  return t;
}

void setup_table(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNListView&>(element);
  t.Tag = 255;  // no column sorted yet
  // Collected during the options and applied once afterwards, so column clicks are switched on
  // only by COLUMNSORT.
  bool column_sort = false;
  add_columns(t, args.next_item());
  hint_step(d, t, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, t, *style);
      apply_style_colours(t, *style);
    } else if (word == "MULTI") {
      t.SetMultiSelect(true);
    } else if (word == "SORTED") {
      t.SortByText = true;
    } else if (word == "COLUMNSORT") {
      column_sort = true;
      t.OnColumnClick = [&d](TComponent* s, int32_t column) { d.ListViewColumnClick(s, column); };
    } else if (cursor_option(t, word)) {
    } else if (word == "CLICK") {
      // In design mode the word is accepted without error 16 but attaches nothing; the mouse
      // handler is set after the options instead.
      if (!d.design_mode) {
        t.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
        t.OnChange = [&d](TComponent* s) { d.ControlClickEvent(s); };
      }
    } else if (word == "DBLCLICK") {
      if (!d.design_mode) t.OnDblClick = [&d](TComponent* s) { d.ControlDblClickEvent(s); };
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode)
    t.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  t.SetColumnClick(column_sort);
  t.SetSmallImages(dialog_image_list(d));
  t.OnCompare = [&d](TComponent*, const TableRow& a, const TableRow& b, int32_t column) {
    return d.ListViewCompare(a, b, column);
  };
}

}  // namespace zrn
