#include "dialogs/status_setup.h"

#include <algorithm>
#include <stdexcept>

#include "controls/status_bar.h"
#include "dialogs/bar_list.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/params/scanner.h"

namespace zrn {
namespace {

constexpr int32_t kDefaultPanelWidth = 80;
constexpr int32_t kWidestPanel = 1 << 24;

// The name is the toolkit's to refuse: the set-up's guard turns this into error 21 and the bar
// is not added.
struct NameRefused : std::runtime_error {
  NameRefused() : std::runtime_error("status bar name refused") {}
};

TAlignment alignment_of(char c, TAlignment otherwise) {
  switch (c) {
    case 'C': return TAlignment::taCenter;
    case 'L': return TAlignment::taLeftJustify;
    case 'R': return TAlignment::taRightJustify;
    default: return otherwise;
  }
}

// One panel entry: "Text", or "Text[" followed by a width and an alignment letter. The digit
// scan never takes the last character (normally the closing bracket).
void add_panel(TMacStatus& bar, const std::string& entry, bool first) {
  TMacStatusPanel* panel = bar.Panels().ADD();
  const size_t bracket = entry.find('[');
  if (bracket == std::string::npos) {
    panel->SETTEXT(entry);
    if (!first) panel->SETALIGNMENT(TAlignment::taCenter);
    return;
  }
  panel->SETTEXT(trim_text(entry.substr(0, bracket)));
  const std::string spec = upper_ascii(entry.substr(bracket + 1));
  size_t i = 0;
  int64_t width = 0;
  for (; i + 1 < spec.size() && spec[i] >= '0' && spec[i] <= '9'; ++i)
    width = std::min<int64_t>(width * 10 + (spec[i] - '0'), kWidestPanel);
  panel->SETWIDTH(i > 0 ? static_cast<int32_t>(width) : kDefaultPanelWidth);
  if (i < spec.size()) panel->SETALIGNMENT(alignment_of(spec[i], panel->Alignment()));
}

void apply_panel_text(TMacStatus& bar, const std::string& text) {
  if (text.find('|') == std::string::npos) {
    bar.SETSIMPLEPANEL(true);
    bar.SETSIMPLETEXT(text);
    return;
  }
  bar.SETSIMPLEPANEL(false);
  bool first = true;
  for (const std::string& entry : split_bar_list(text)) {
    add_panel(bar, trim_text(entry), first);
    first = false;
  }
  // The last panel takes the rest of the bar.
  bar.Panels().ADD();
}

}  // namespace

TControl* create_status(TZRNDialog& dialog) { return new TZRNStatus(&dialog); }

void setup_status(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& bar = static_cast<TZRNStatus&>(element);
  const std::string name = upper_ascii(args.next_item());
  bar.SetParent(&d);
  if (!is_identifier(name) || !bar.SetName(name)) throw NameRefused();
  apply_panel_text(bar, args.next_item());
  const std::string style_name = args.next_item();
  if (!style_name.empty()) {
    if (const TStyle* style = d.GETSTYLE(style_name)) apply_style_font(d, bar, *style);
    else ERRNO = 16;
  }
  if (d.design_mode) bar.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
}

}  // namespace zrn
