// What switching a dialog's dark colours does to each control inside it.
#pragma once

namespace zrn {

class TControl;

// The dark field colour that edit fields, lists and combo boxes take on a dark dialog.
constexpr int kDarkFieldColour = 0x2B2B2B;
// The selection colour of a progress bar on a dark dialog (the blue RGB 0, 120, 215).
constexpr int kDarkSelectionColour = 0xD77800;

void adjust_for_dark_mode(TControl& control, bool dark);

}  // namespace zrn
