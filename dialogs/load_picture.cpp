#include "dialogs/load_picture.h"

#include "controls/picture_target.h"
#include "dialogs/picture_source.h"
#include "engine/api.h"
#include "engine/startup/ovl_res.h"
#include "platform/ui/control.h"
#include "support/ascii.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

using Kind = PictureTarget::Kind;

// The resource type each kind loads, with ".ICO" names of a BITMAP taking its icon resource.
std::string resource_type(Kind kind, const std::string& ext) {
  switch (kind) {
    case Kind::kBitmap: return ext == ".ICO" ? "ICON" : "BITMAP";
    case Kind::kBitBtn: return "BITMAP";
    case Kind::kTaskIcon: return "ICON";
    case Kind::kAniIcon: return "ANIICON";
  }
  return "BITMAP";
}

bool load_resource_form(PictureTarget& target, const std::string& file, const std::string& ext) {
  std::string name = EXTRACTNAME(file.substr(1));
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  ascii_upper_in_place(name);
  const Kind kind = target.picture_kind();
  const auto bytes = OVLRESOPEN(resource_type(kind, ext), name);
  // Icons are optional in their resource form; a bitmap or an animation must be there.
  const bool required = kind == Kind::kAniIcon || kind == Kind::kBitBtn ||
                        (kind == Kind::kBitmap && ext != ".ICO");
  if (!bytes) {
    target.picture_resource_missing();
    if (required) ERRNO = 37;
    return true;
  }
  if (!target.load_picture_resource(resource_type(kind, ext), *bytes)) ERRNO = 37;
  return true;
}

}  // namespace

bool LOADPICTURE(TControl* element, const std::string& specification) {
  auto* target = dynamic_cast<PictureTarget*>(element);
  if (!target || specification.empty()) return false;
  std::string file = specification;
  int64_t offset = 0;
  const size_t bar = file.find('|');
  if (bar != std::string::npos) {
    offset = VALSTR(file.substr(bar + 1));
    if (INVALIDVALUE || offset < 0) offset = 0;
    file.resize(bar);
  }
  const std::string ext = ascii_upper_copy(EXTRACTEXT(file));
  if (!file.empty() && file[0] == '#') return load_resource_form(*target, file, ext);

  const bool url = ISURL(file);
  if (!url) {
    file = SCRIPTPATH(file);
    if (!RTUTILS::EXISTS(file)) return false;
  }
  const Kind kind = target->picture_kind();
  if (!url && kind != Kind::kAniIcon && (ext == ".EXE" || ext == ".DLL" || ext == ".ICO")) {
    // Icons inside such files are not read on this platform.
    if (kind == Kind::kBitBtn) {
      target->clear_picture();
      return true;
    }
    ERRNO = 37;
    return true;
  }
  // Only the part before "|" is downloaded: the offset applies to the data that arrives.
  std::string bytes;
  if (url) {
    bytes = download_picture(file, offset);
  } else {
    auto read = read_picture_file(OSPATH(file), offset);
    if (!read) return false;
    bytes = std::move(*read);
  }
  return !bytes.empty() && target->load_picture_bytes(bytes);
}

}  // namespace zrn
