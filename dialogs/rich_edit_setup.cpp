// RICHEDIT: text, hint, then option words compared exactly; words it does not know are ignored.
#include "dialogs/rich_edit_setup.h"

#include "controls/rich_edit.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_rich_edit(TZRNDialog& dialog) {
  auto* e = new TZRNRichEdit(&dialog);
  // Set at creation, so the dark background is there before the text is.
  if (dialog.dark) e->SetColor(0x2B2B2B);
  return e;
}

void setup_rich_edit(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& e = static_cast<TZRNRichEdit&>(element);
  const std::string text = args.next_item();
  if (!text.empty()) e.SetLinesText(text);
  hint_step(d, e, args);
  // This loop runs until the arguments are used up, so an empty item is skipped and does not end
  // it.
  while (!args.used_up()) {
    const std::string word = upper_ascii(args.next_item());
    if (word == "ZRN") {
      e.ScriptSyntax = true;
    } else if (word == "READONLY") {
      e.SetReadOnly(true);
    } else if (word == "WRAP") {
      e.SetWordWrap(true);
      // WRAP and SCROLL both set the scroll bars, so the later one wins; "WRAP,SCROLL" keeps the
      // wrapping but ends with ssAutoBoth.
      e.SetScrollBars(TScrollStyle::ssAutoVertical);
    } else if (word == "SCROLL") {
      e.SetScrollBars(TScrollStyle::ssAutoBoth);
    }
  }
  // Colouring waits for the end of the loop, because ZRN may be any of the options.
  if (e.ScriptSyntax && !text.empty()) e.COLORIZEZRN();
}

}  // namespace zrn
