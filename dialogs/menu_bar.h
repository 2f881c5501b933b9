// The two words of DIALOG ADD that make no element: STYLE defines named styles the later
// elements take, MENU appends one entry, with its drop-down entries, to the dialog's menu bar.
#pragma once

namespace zrn {

class ElementArgs;
class TZRNDialog;

void define_styles(TZRNDialog& dialog, ElementArgs& args);
void add_menu(TZRNDialog& dialog, ElementArgs& args);

}  // namespace zrn
