/*
 * Turns picture specifications into indexes in a dialog's image list. IMAGEINDEXOF searches the
 * stored keys first and calls load_list_image only for a new one, then appends image and key
 * together so that their positions agree. PARSEIMAGEINDEXFROMTEXT splits item text and passes its
 * picture part down the same path.
 */
#include "dialogs/dialog_images.h"

#include "crypto/md5.h"
#include "dialogs/picture_source.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/startup/ovl_res.h"
#include "support/ascii.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

struct ImageSpec {
  bool resource = false;
  std::string name_part;  // file or resource name with the index split off
  int32_t index = 0;      // image inside the file: unused, icon files are not read here
};

// Splits "#open.bmp,3" into resource = true, name_part "open.bmp" and index 3. The first comma
// wins; a bar separates only when there is no comma. An index that is not a number becomes 0.
ImageSpec parse_spec(std::string_view specification) {
  ImageSpec spec;
  std::string s(specification);
  if (!s.empty() && s[0] == '#') {
    spec.resource = true;
    s.erase(0, 1);
  }
  size_t cut = s.find(',');
  if (cut == std::string::npos) cut = s.find('|');
  if (cut != std::string::npos) {
    spec.index = static_cast<int32_t>(VALSTR(s.substr(cut + 1)));
    if (INVALIDVALUE) spec.index = 0;
    s.resize(cut);
  }
  spec.name_part = s;
  return spec;
}

// Cuts at the first dot and upper-cases what is left, so open.bmp becomes OPEN. A name without a
// dot keeps its case.
std::string resource_name(const std::string& name_part) {
  std::string name = EXTRACTNAME(name_part);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name = ascii_upper_copy(name.substr(0, dot));
  return name;
}

bool is_icon_container(const std::string& ext) {
  return ext == ".ICO" || ext == ".EXE" || ext == ".DLL";
}

// False means the resource is missing or its bytes did not load. load_list_image ignores the
// result and tests whether the bitmap is still empty.
bool load_resource(TBitmap& bitmap, const std::string& name) {
  const auto bytes = OVLRESOPEN("BITMAP", name);
  return bytes && bitmap.load_from_bytes(*bytes);
}

}  // namespace

// "#open.bmp" and "open.bmp" share a key, so whichever is asked for first decides what is loaded.
// The index part stays in the key: "a,1" and "a,2" are stored separately.
std::string image_key(std::string_view specification) {
  if (!specification.empty() && specification[0] == '#') specification.remove_prefix(1);
  return MD5PRINT(MD5STRING(specification));
}

DialogImages& SETUPIMAGELIST(TZRNDialog& dialog) {
  if (!dialog.images) dialog.images = std::make_unique<DialogImages>();
  return *dialog.images;
}

const TImageList* dialog_image_list(const TZRNDialog& dialog) {
  return dialog.images ? &dialog.images->list : nullptr;
}

QImage load_list_image(std::string_view specification) {
  const ImageSpec spec = parse_spec(specification);
  const std::string ext = ascii_upper_copy(EXTRACTEXT(spec.name_part));
  TBitmap bitmap;
  // A resource first (an icon resource would need the icon converter, which this platform
  // lacks), then the file, then the container's DEFAULT bitmap.
  if (spec.resource && ext != ".ICO") load_resource(bitmap, resource_name(spec.name_part));
  if (bitmap.Empty() && !is_icon_container(ext) && !spec.name_part.empty()) {
    if (auto bytes = read_picture_file(OSPATH(SCRIPTPATH(spec.name_part)), 0))
      bitmap.load_from_bytes(*bytes);
  }
  if (bitmap.Empty()) load_resource(bitmap, "DEFAULT");
  return bitmap.Empty() ? QImage() : masked_by_bottom_left(bitmap.image());
}

int32_t IMAGEINDEXOF(TZRNDialog& dialog, std::string_view specification) {
  DialogImages& images = SETUPIMAGELIST(dialog);
  const std::string key = image_key(specification);
  // Few images per dialog: a linear search keeps the keys in image order with no second index.
  for (size_t i = 0; i < images.keys.size(); ++i)
    if (images.keys[i] == key) return static_cast<int32_t>(i);
  const QImage image = load_list_image(specification);
  if (image.isNull()) return -1;
  // With three keys stored the new image must get index 3; at another index, keys and images would
  // no longer match, so no key is added.
  if (images.list.Add(image) != static_cast<int32_t>(images.keys.size())) {
    ERRNO = 17;
    return -1;
  }
  images.keys.push_back(key);
  return static_cast<int32_t>(images.keys.size()) - 1;
}

void PARSEIMAGEINDEXFROMTEXT(TZRNDialog& dialog, std::string_view text, std::string& item,
                             int32_t& image_index) {
  const size_t sep = text.find(FIELDSEP);
  if (sep == std::string_view::npos) {
    item.assign(text);
    image_index = -1;
    return;
  }
  item.assign(text.substr(0, sep));
  // Only the first FIELDSEP splits; a further one stays in the specification. An empty rest still
  // asks for an image and ends at the DEFAULT bitmap, if that loads.
  image_index = IMAGEINDEXOF(dialog, trim_view(text.substr(sep + 1)));
}

}  // namespace zrn
