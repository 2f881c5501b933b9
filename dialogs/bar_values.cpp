#include "dialogs/bar_values.h"

#include <vector>

#include "controls/progress_bar.h"
#include "controls/status_bar.h"
#include "controls/tab_strip.h"
#include "platform/ui/component.h"
#include "support/text_helpers.h"

namespace zrn {

// A STATUS in panel mode: each panel takes the text up to the next TAB; once no TAB is left the
// next panel takes the rest and later panels are emptied.
void set_status(TZRNDialog&, TControl* c, const std::string& v) {
  auto* bar = static_cast<TMacStatus*>(c);
  if (bar->SimplePanel()) {
    bar->SETSIMPLETEXT(v);
    return;
  }
  std::string rest = v;
  bool more = true;
  for (int i = 0; i < bar->Panels().Count(); ++i) {
    const size_t tab = rest.find('\t');
    std::string piece;
    if (tab != std::string::npos) {
      piece = rest.substr(0, tab);
      rest.erase(0, tab + 1);
    } else if (more) {
      piece = rest;
      more = false;
    }
    bar->Panels().GETITEM(i)->SETTEXT(piece);
  }
}

void clear_status(TZRNDialog&, TControl* c, bool) {
  auto* bar = static_cast<TMacStatus*>(c);
  if (bar->SimplePanel()) bar->SETSIMPLETEXT(std::string());
  else
    for (int i = 0; i < bar->Panels().Count(); ++i) bar->Panels().GETITEM(i)->SETTEXT(std::string());
}

void set_progress(TZRNDialog&, TControl* c, const std::string& v) {
  static_cast<TMacProgress*>(c)->SETPOSITION(static_cast<int32_t>(VALSTR(v)));
}
void clear_progress(TZRNDialog&, TControl* c, bool) { static_cast<TMacProgress*>(c)->SETPOSITION(0); }

// Every tab of that caption is selected in turn: the last one wins.
void set_tab(TZRNDialog&, TControl* c, const std::string& v) {
  auto* tab = static_cast<TMacTab*>(c);
  const std::vector<std::string> tabs = tab->Tabs();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (same_text_ignoring_case(tabs[i], v)) tab->SETTABINDEX(static_cast<int32_t>(i));
}

}  // namespace zrn
