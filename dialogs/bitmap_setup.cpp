/*
 * The picture name is read first but loaded only after the hint and options, so stretching and
 * transparency are already set when the picture arrives. A failed load sets ERRNO and does not
 * stop the set-up: the mouse handler is still attached.
 */
#include "dialogs/bitmap_setup.h"

#include "controls/bitmap_element.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/load_picture.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"

namespace zrn {

TControl* create_bitmap(TZRNDialog& dialog) { return new TZRNBitmap(&dialog); }

namespace {
// The colour after the first blank of an option word, and whether there is one.
bool colour_after_blank(const std::string& word, int32_t& colour) {
  const size_t blank = word.find(' ');
  // False means no colour was written. Text after the blank that is no colour still returns true,
  // with the negative value from STCOLOR.
  if (blank == std::string::npos) return false;
  colour = STCOLOR(word.substr(blank + 1));
  return true;
}
}  // namespace

void setup_bitmap(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& b = static_cast<TZRNBitmap&>(element);
  const std::string picture = args.next_item();
  // An element placed with width 0 takes its size from the picture.
  b.SETAUTOSIZE(b.Width() == 0);
  hint_step(d, b, args);
  bool click = false;
  for_each_option(args, [&](const std::string&, const std::string& word) {
    int32_t colour = -1;
    // The call itself applies a cursor word, so its branch is empty.
    if (cursor_option(b, word)) {
    } else if (word == "STRETCH") {
      b.SETSTRETCH(true);
    } else if (word.compare(0, 9, "INVISIBLE") == 0) {
      b.invisible = true;
      if (colour_after_blank(word, colour)) b.key_colour = colour;
    } else if (word.compare(0, 11, "TRANSPARENT") == 0) {
      b.Picture.Bitmap.Transparent = true;
      // The fixed mode is chosen only when a colour follows; plain TRANSPARENT leaves colour and
      // mode as they were.
      if (colour_after_blank(word, colour)) {
        b.Picture.Bitmap.TransparentColor = colour;
        b.Picture.Bitmap.TransparentMode = TTransparentMode::tmFixed;
      }
    } else if (word == "CLICK") {
      click = true;
    } else if (word == "MOUSEOVER") {
      mouse_over_option(d, b);
    } else {
      ERRNO = 16;
    }
  });
  if (!picture.empty()) {
    try {
      // An error already set by the loader is kept; 20 only fills in when there is none. An
      // exception is always reported as 20.
      if (!LOADPICTURE(&b, picture) && ERRNO == 0) ERRNO = 20;
    } catch (...) {
      ERRNO = 20;
    }
  }
  if (click || d.design_mode)
    b.OnMouseDown = [&d](TComponent* s, TMouseButton btn, TShiftState, int x, int y) {
      d.MouseClickEvent(s, btn, x, y);
    };
}

}  // namespace zrn
