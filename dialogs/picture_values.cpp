/*
 * Sets and clears bitmap pictures and sets button glyphs or captions, leaving the loading itself
 * to LOADPICTURE.
 */
#include "dialogs/picture_values.h"

#include "controls/bit_button.h"
#include "controls/bitmap_element.h"
#include "dialogs/load_picture.h"
#include "engine/api.h"

namespace zrn {

void set_bitmap(TZRNDialog&, TControl* element, const std::string& value) {
  OK = LOADPICTURE(element, value);
}

void clear_bitmap(TZRNDialog&, TControl* element, bool) {
  auto* b = static_cast<TZRNBitmap*>(element);
  TBitmap& bitmap = b->Picture.Bitmap;
  // Copied before Picture.Clear() and written back after it, so the next picture is shown with the
  // same transparency settings.
  const bool transparent = bitmap.Transparent;
  const TColor colour = bitmap.TransparentColor;
  const TTransparentMode mode = bitmap.TransparentMode;
  b->Picture.Clear();
  bitmap.Transparent = transparent;
  bitmap.TransparentColor = colour;
  bitmap.TransparentMode = mode;
  b->picture_loaded = false;
  b->PICTURECHANGED();
}

void set_bitbtn(TZRNDialog&, TControl* element, const std::string& value) {
  // "go.bmp" is loaded as a glyph, while "Start" becomes the caption and leaves OK unchanged.
  if (value.find('.') != std::string::npos) {
    OK = LOADPICTURE(element, value);
    return;
  }
  static_cast<TZRNBitBtn*>(element)->SETCAPTION(value);
}

std::string bitbtn_caption(TControl* element) {
  return static_cast<TZRNBitBtn*>(element)->ButtonCaption();
}

}  // namespace zrn
