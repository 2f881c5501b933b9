// Elements whose own colours follow the dialog's dark mode in a way of their own (a progress
// bar's bar and selection colours) implement this: the dialog's dark-mode switch hands them the
// new mode instead of applying the rules of the standard fields.
#pragma once

namespace zrn {

class TDarkModeColours {
 public:
  virtual ~TDarkModeColours() = default;
  virtual void dark_mode_changed(bool dark) = 0;
};

}  // namespace zrn
