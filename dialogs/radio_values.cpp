/*
 * Reads, sets and clears a radio group's selection through its item index.
 */
#include "dialogs/radio_values.h"

#include "controls/radio_group.h"

namespace zrn {

std::string radio_text(TControl* element) {
  auto* r = static_cast<TZRNRadio*>(element);
  // A negative index means no selection and must not reach the subscript.
  return r->ItemIndex() >= 0 ? r->Items()[static_cast<size_t>(r->ItemIndex())] : std::string();
}

void set_radio(TZRNDialog&, TControl* element, const std::string& value) {
  auto* r = static_cast<TZRNRadio*>(element);
  r->SETITEMINDEX(r->IndexOfItem(value));
}

void clear_radio(TZRNDialog&, TControl* element, bool) { static_cast<TZRNRadio*>(element)->SETITEMINDEX(-1); }

}  // namespace zrn
