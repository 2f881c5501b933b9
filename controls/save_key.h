// The settings key of an input element made with the SAVE option: its value is read at creation
// and written when its dialog is torn down.
#pragma once

#include <string>

namespace zrn {

class TSaveKeyHolder {
 public:
  virtual ~TSaveKeyHolder() = default;
  std::string SaveKey;
};

}  // namespace zrn
