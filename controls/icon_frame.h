// One picture out of an icon file's bytes (a frame of an animated icon): the image nearest to
// 32 x 32 among the first entries of its directory, through the toolkit's icon reader.
#pragma once

#include <QImage>

#include <string_view>

namespace zrn {

// A null image when the bytes hold no readable icon.
QImage decode_icon_frame(std::string_view icon);

}  // namespace zrn
