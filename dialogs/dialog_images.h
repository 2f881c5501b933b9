// The dialog's image list: small images for list items and menus, each distinct picture name
// loaded once and found again by the MD5 key of that name (without a leading "#"). Key k belongs
// to image k.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphics.h"

namespace zrn {

class TZRNDialog;

struct DialogImages {
  TImageList list{16, 16};
  std::vector<std::string> keys;
};

// The key of an image specification: 32 lower-case hex digits of MD5 over it, "#" removed.
std::string image_key(std::string_view specification);

// Makes the dialog's image list and key list when they do not exist yet.
DialogImages& SETUPIMAGELIST(TZRNDialog& dialog);
// Index of the image in the dialog's list, loading it on first use; -1 (nothing stored, so a
// later request tries again) when no image could be loaded. Error 17 when adding fails.
int32_t IMAGEINDEXOF(TZRNDialog& dialog, std::string_view specification);
// Item text before the first FIELDSEP and IMAGEINDEXOF of the trimmed rest; without FIELDSEP
// the whole text and -1.
void PARSEIMAGEINDEXFROMTEXT(TZRNDialog& dialog, std::string_view text, std::string& item,
                             int32_t& image_index);
// The dialog's image list, or nullptr before the first image was asked for.
const TImageList* dialog_image_list(const TZRNDialog& dialog);

// The small image of a specification as the list gets it (mask from the bottom-left pixel
// applied), or a null image. Exposed for the tests.
QImage load_list_image(std::string_view specification);

}  // namespace zrn
