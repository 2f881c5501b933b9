// The element-type table of DIALOG ADD: one row per type keyword with its default size and the
// functions that create the element and read the rest of its items. Types whose classes do not
// exist yet have no row and answer as an unknown type.
#pragma once

#include <cstdint>
#include <string_view>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

// A default height given as a multiple of the text height T.
constexpr int32_t kTextHeights = 1 << 20;  // kTextHeights * k means k x T

struct ElementType {
  int position;              // in the packed type word
  std::string_view keyword;
  int32_t default_width;
  int32_t default_height;    // pixels, or kTextHeights * k
  bool has_geometry;
  TControl* (*create)(TZRNDialog& dialog);
  // Reads the type's own items after the geometry; errors through ERRNO.
  void (*setup)(TZRNDialog& dialog, TControl& element, ElementArgs& args);
};

// Thrown by a set-up that names the element itself when the name is refused: the element is
// not added and the error stands as given.
struct ElementRefused {
  int32_t error;
};

// The packed type word and the row for a 1-based position (nullptr: no such type here).
extern const std::string_view kElementTypeWords;
const ElementType* element_type_at(int position);
// Every type keyword's start position, for the prefix rule.
bool is_element_type_start(int position);

}  // namespace zrn
