// Loads a picture into a BITMAP, BITBTN, TASKICON or ANIICON element from a file, part of a file
// ("name|offset"), a URL or a container resource ("#name").
#pragma once

#include <string>

namespace zrn {

class TControl;

// False, and nothing happens, for an element that shows no picture or an empty specification;
// false for a missing file or data that is no picture. A resource that cannot be loaded, and an
// icon asked of a BITMAP from an .EXE, .DLL or .ICO file, give error 37 with the result true.
bool LOADPICTURE(TControl* element, const std::string& specification);

}  // namespace zrn
