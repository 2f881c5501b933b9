// What picture loading needs of an element that shows a picture (BITMAP, BITBTN and the icon
// elements): its kind, and where loaded bytes go. The loader decides the source; the element
// only decodes.
#pragma once

#include <string>

namespace zrn {

class PictureTarget {
 public:
  enum class Kind { kBitmap, kBitBtn, kTaskIcon, kAniIcon };
  virtual ~PictureTarget() = default;
  virtual Kind picture_kind() const = 0;
  // Decodes the bytes into the element's picture (a glyph for a button); false, element
  // unchanged, when they are no picture.
  virtual bool load_picture_bytes(const std::string& bytes) = 0;
  // Bytes of a container resource of the given type ("BITMAP", "ICON" or "ANIICON").
  virtual bool load_picture_resource(const std::string& type, const std::string& bytes) {
    (void)type;
    return load_picture_bytes(bytes);
  }
  // The container has no resource of the name (a BITMAP's picture-loaded flag goes false).
  virtual void picture_resource_missing() {}
  // An icon from an executable or icon file was asked for: those are not read here, so the
  // element shows nothing (a button's glyph becomes empty).
  virtual void clear_picture() {}
};

}  // namespace zrn
