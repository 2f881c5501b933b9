// The two words of DIALOG ADD that make no element: STYLE defines named styles the later
// elements take, MENU appends one entry, with its drop-down entries, to the dialog's menu bar.
#pragma once

namespace zrn {

class ElementArgs;
class TZRNDialog;

void define_styles(TZRNDialog& dialog, ElementArgs& args);
void add_menu(TZRNDialog& dialog, ElementArgs& args);
// When some entry has a picture, the entries show theirs from the dialog's image list (once,
// when the dialog is next shown).
void show_menu_pictures(TZRNDialog& dialog);

}  // namespace zrn
