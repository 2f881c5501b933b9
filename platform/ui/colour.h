// Colours as 32-bit $00BBGGRR values with system colours ($80000000 + index) resolved through one
// fixed table, so drawn controls compute the same pixels on every machine. Qt-free.
#pragma once

#include <cstdint>

namespace zrn {

using TColor = int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor kSystemColourBit = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = kSystemColourBit | 0x00;
constexpr TColor clBackground = kSystemColourBit | 0x01;
constexpr TColor clWindow = kSystemColourBit | 0x05;
constexpr TColor clWindowText = kSystemColourBit | 0x08;
constexpr TColor clCaptionText = kSystemColourBit | 0x09;
constexpr TColor clHighlight = kSystemColourBit | 0x0D;
constexpr TColor clHighlightText = kSystemColourBit | 0x0E;
constexpr TColor clBtnFace = kSystemColourBit | 0x0F;
constexpr TColor clBtnShadow = kSystemColourBit | 0x10;
constexpr TColor clGrayText = kSystemColourBit | 0x11;
constexpr TColor clBtnText = kSystemColourBit | 0x12;
constexpr TColor clBtnHighlight = kSystemColourBit | 0x14;
constexpr TColor clInfoText = kSystemColourBit | 0x17;
constexpr TColor clInfoBk = kSystemColourBit | 0x18;
constexpr TColor clForm = kSystemColourBit | 0x1F;

// -1 (no colour: what a named style holds for a colour it does not give) and system colours
// outside the table.
bool is_undefined_colour(TColor colour);
// RGB of a colour: system colours from the fixed light table, clDefault and clNone as the
// window colour; -1 and unknown system colours as the window text colour, so a text drawn in
// one shows in the automatic text colour (callers that treat them as "automatic" test first).
TColor ColorToRGB(TColor colour);
inline bool is_automatic_colour(TColor c) { return c == clDefault || c == clNone || is_undefined_colour(c); }
inline int red_of(TColor c) { return c & 0xFF; }
inline int green_of(TColor c) { return (c >> 8) & 0xFF; }
inline int blue_of(TColor c) { return (c >> 16) & 0xFF; }
inline TColor rgb_colour(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

}  // namespace zrn
