// The colours of a wrapped standard widget: the control's Color paints the roles the widget
// fills its face with, the font colour its text roles. Automatic colours (clDefault, clNone, -1)
// keep what the widget's style would paint.
#pragma once

#include <QPalette>

#include <initializer_list>

#include "platform/ui/colour.h"

class QWidget;

namespace zrn {

void apply_standard_colours(QWidget* widget, TColor face, std::initializer_list<QPalette::ColorRole> face_roles,
                            TColor text, std::initializer_list<QPalette::ColorRole> text_roles);

}  // namespace zrn
