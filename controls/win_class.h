// IZRNWinClass: an element that answers an emulated window-class name of its own (lists made
// with the CLASS option); the window functions report it in place of the class name.
#pragma once

#include <string>

namespace zrn {

class IZRNWinClass {
 public:
  virtual ~IZRNWinClass() = default;
  virtual std::string ZRNWINCLASSNAME() const = 0;
};

}  // namespace zrn
