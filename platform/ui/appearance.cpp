/*
 * Turns two constant colour tables into palettes and sets up the application's look from them.
 * Both palettes are built once, on first use, and then shared by reference. Only the light one is
 * installed for the whole application; the dark one is just handed to callers that ask for it.
 */
#include "platform/ui/appearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace zrn {
namespace {

// Colours are written 0xRRGGBB with no alpha byte. QColor's QRgb constructor ignores alpha, so
// they come out opaque: 0x0078D7 is red 0x00, green 0x78, blue 0xD7.
struct RoleColour {
  QPalette::ColorRole role;
  QRgb normal;
  QRgb disabled;
};

// The light values are those of the system-colour table (colour.cpp), so standard widgets and
// drawn controls agree on the window, button and highlight colours.
constexpr RoleColour kLight[] = {
    {QPalette::Window, 0xECECEC, 0xECECEC},        {QPalette::WindowText, 0x000000, 0x808080},
    {QPalette::Base, 0xFFFFFF, 0xECECEC},          {QPalette::AlternateBase, 0xF5F5F5, 0xF5F5F5},
    {QPalette::ToolTipBase, 0xFFFFE1, 0xFFFFE1},   {QPalette::ToolTipText, 0x000000, 0x000000},
    {QPalette::PlaceholderText, 0x808080, 0x808080}, {QPalette::Text, 0x000000, 0x808080},
    {QPalette::Button, 0xECECEC, 0xECECEC},        {QPalette::ButtonText, 0x000000, 0x808080},
    {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},    {QPalette::Light, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Midlight, 0xE3E3E3, 0xE3E3E3},      {QPalette::Mid, 0xB4B4B4, 0xB4B4B4},
    {QPalette::Dark, 0xA0A0A0, 0xA0A0A0},          {QPalette::Shadow, 0x696969, 0x696969},
    {QPalette::Highlight, 0x0078D7, 0xB4B4B4},     {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Link, 0x0066CC, 0x808080},          {QPalette::LinkVisited, 0x551A8B, 0x808080},
};

// Lists the same roles as kLight. A role added to one table belongs in the other as well, since
// make_palette sets only the roles it is given.
constexpr RoleColour kDark[] = {
    {QPalette::Window, 0x323232, 0x323232},        {QPalette::WindowText, 0xFFFFFF, 0x7F7F7F},
    {QPalette::Base, 0x1E1E1E, 0x2A2A2A},          {QPalette::AlternateBase, 0x282828, 0x282828},
    {QPalette::ToolTipBase, 0x3C3C3C, 0x3C3C3C},   {QPalette::ToolTipText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::PlaceholderText, 0x8C8C8C, 0x8C8C8C}, {QPalette::Text, 0xFFFFFF, 0x7F7F7F},
    {QPalette::Button, 0x464646, 0x3A3A3A},        {QPalette::ButtonText, 0xFFFFFF, 0x7F7F7F},
    {QPalette::BrightText, 0xFF5050, 0xFF5050},    {QPalette::Light, 0x5A5A5A, 0x5A5A5A},
    {QPalette::Midlight, 0x505050, 0x505050},      {QPalette::Mid, 0x3A3A3A, 0x3A3A3A},
    {QPalette::Dark, 0x232323, 0x232323},          {QPalette::Shadow, 0x141414, 0x141414},
    {QPalette::Highlight, 0x0078D7, 0x505050},     {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Link, 0x50A0FF, 0x7F7F7F},          {QPalette::LinkVisited, 0xB48CFF, 0x7F7F7F},
};

template <size_t N>
QPalette make_palette(const RoleColour (&rows)[N]) {
  QPalette p;
  for (const RoleColour& r : rows) {
    p.setColor(QPalette::Active, r.role, QColor(r.normal));
    // Inactive repeats the active colour, so a selection keeps its highlight when its window loses
    // focus.
    p.setColor(QPalette::Inactive, r.role, QColor(r.normal));
    p.setColor(QPalette::Disabled, r.role, QColor(r.disabled));
  }
  return p;
}

}  // namespace

// The first call builds both palettes, whichever is asked for; the returned reference stays valid
// until static objects are destroyed at exit.
const QPalette& fixed_palette(bool dark) {
  static const QPalette light = make_palette(kLight);
  static const QPalette dark_one = make_palette(kDark);
  return dark ? dark_one : light;
}

void use_fixed_appearance() {
  static bool done = false;
  // Without an application object the call returns before done is set, so a call made too early
  // can be repeated once the application exists.
  if (done || !qApp) return;
  done = true;
  // create returns null when the style is not available; the current style then stays, but the
  // palette is still applied. QApplication takes ownership of the style.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(fixed_palette(false));
}

}  // namespace zrn
