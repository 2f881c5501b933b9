#include "controls/flat_button.h"
namespace zrn {
TZRNFlatBtn::TZRNFlatBtn(TComponent* owner) : TCustomControl(owner) {
  ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csOpaque;
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}
}  // namespace zrn
