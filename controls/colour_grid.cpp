/*
 * Shows sixteen fixed colours as a grid and lets mouse or keyboard pick one. The size picks the
 * arrangement of columns and rows, and the bounds then shrink to whole cells, so drawing and hit
 * testing can share one cell size. Mouse and keys both end in SETSELECTION, which repaints on a
 * change; Click follows when a button is released or Return is pressed. The selection may be -1,
 * meaning no square, and the drawing and name lookups allow for that.
 */
#include "controls/colour_grid.h"

#include <algorithm>

#include "engine/dialog_services.h"
#include "support/names.h"

namespace zrn {
namespace {

// The palette's sixteen shown entries with their names; the four further palette entries
// ($C0DCC0, $F0CAA6, $F0FBFF, $A4A0A0) are never shown, so no square answers for them.
struct Square {
  TColor colour;
  const char* name;
};
// The position in this table is the square's number, so reordering it changes what a stored
// selection means. Red is in the low byte: 0x0000FF is RED and 0xFF0000 is BLUE.
constexpr Square kSquareColours[TZRNColorGrid::kSquares] = {
    {0x000000, "BLACK"},  {0x000080, "MAROON"}, {0x008000, "GREEN"}, {0x008080, "OLIVE"},
    {0x800000, "NAVY"},   {0x800080, "PURPLE"}, {0x808000, "TEAL"},  {0xC0C0C0, "SILVER"},
    {0x808080, "GRAY"},   {0x0000FF, "RED"},    {0x00FF00, "LIME"},  {0x00FFFF, "YELLOW"},
    {0xFF0000, "BLUE"},   {0xFF00FF, "FUCHSIA"}, {0xFFFF00, "AQUA"}, {0xFFFFFF, "WHITE"},
};

bool in_range(int32_t square) { return square >= 0 && square < TZRNColorGrid::kSquares; }

}  // namespace

TZRNColorGrid::TZRNColorGrid(TComponent* owner) : TCustomControl(owner) {
  ControlStyle |= csOpaque;
  SetTabStop(true);
  SetColor(clBtnFace);
  SetBounds(0, 0, 100, 100);
}

TGridOrdering TZRNColorGrid::ordering_for(int32_t w, int32_t h) {
  // The tests run from widest to tallest and the first match wins. 200 by 40 gives 50 >= 36 and
  // one row of sixteen; 100 by 100 fails at 25 >= 96 and 50 >= 92, then passes 100 >= 84 for four
  // by four.
  if (w / 4 >= h - 4) return TGridOrdering::go16x1;
  if (w / 2 >= h - 8) return TGridOrdering::go8x2;
  if (w >= h - 16) return TGridOrdering::go4x4;
  if (h / 2 >= w - 8) return TGridOrdering::go2x8;
  return TGridOrdering::go1x16;
}

void TZRNColorGrid::apply_ordering(TGridOrdering ordering) {
  const int n = static_cast<int>(ordering);
  m_ordering = ordering;
  // The ordering's number is used as a power of two, so columns times rows stays 16: number 2
  // gives 16 >> 2 = 4 columns and 1 << 2 = 4 rows.
  m_columns = 16 >> n;
  m_rows = 1 << n;
}

void TZRNColorGrid::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Shrinking to whole cells can change the ordering the new size asks for: go on until the
  // size and the ordering agree (the size only ever shrinks, so this ends).
  width = std::max(width, 0);
  height = std::max(height, 0);
  while (true) {
    apply_ordering(ordering_for(width, height));
    // 127 by 35 first asks for 16 columns and shrinks to 112 wide. That width asks for 8 by 2,
    // which cuts the height to 34. 112 by 34 asks for 8 by 2 again and fits, giving cells of 14 by
    // 17.
    const int32_t w = width / m_columns * m_columns, h = height / m_rows * m_rows;
    if (w == width && h == height) break;
    width = w;
    height = h;
  }
  m_cell_width = width / m_columns;
  m_cell_height = height / m_rows;
  TCustomControl::SetBounds(left, top, width, height);
}

void TZRNColorGrid::SETGRIDORDERING(TGridOrdering ordering) {
  if (ordering == m_ordering) return;
  apply_ordering(ordering);
  const int32_t w = Width() / m_columns * m_columns, h = Height() / m_rows * m_rows;
  m_cell_width = w / m_columns;
  m_cell_height = h / m_rows;
  // The inherited SetBounds is called directly, because this class's own would choose an ordering
  // from the size and could undo the requested one. A later resize does choose again.
  TCustomControl::SetBounds(Left(), Top(), w, h);
  Invalidate();
}

TColor TZRNColorGrid::square_colour(int32_t square) {
  return in_range(square) ? kSquareColours[square].colour : clBlack;
}

int32_t TZRNColorGrid::COLORTOINDEX(TColor c) {
  // System colours are resolved first, so they match by the colour they stand for. Only an exact
  // match counts.
  const TColor rgb = ColorToRGB(c);
  for (int32_t s = 0; s < kSquares; ++s)
    if (kSquareColours[s].colour == rgb) return s;
  return -1;
}

std::string TZRNColorGrid::GETCOLOR() const {
  // With no square selected the answer is the first name, BLACK.
  return in_range(m_selection) ? kSquareColours[m_selection].name : kSquareColours[0].name;
}

void TZRNColorGrid::SETCOLOR(const std::string& value) {
  const TColor c = STCOLOR(value);
  // Text that yields no colour leaves the selection alone, while a colour outside the sixteen sets
  // it to -1.
  if (c == -1) return;
  SETSELECTION(COLORTOINDEX(c));
}

void TZRNColorGrid::SETSELECTION(int32_t value) {
  if (value == m_selection) return;
  m_selection = value;
  Invalidate();
}

TRect TZRNColorGrid::square_rect(int32_t s) const {
  // Squares are numbered row by row. With four columns and cells of 25, square 6 is column 2 of
  // row 1, so it starts at 50, 25.
  const int32_t l = (s % m_columns) * m_cell_width, t = (s / m_columns) * m_cell_height;
  return Rect(l, t, l + m_cell_width, t + m_cell_height);
}

int32_t TZRNColorGrid::SQUAREFROMPOS(int x, int y) const {
  // A grid smaller than its cell count has cells of no size: no square lies under any point.
  if (m_cell_width <= 0 || m_cell_height <= 0) return -1;
  // A drag can run outside the grid; clamping makes it pick the nearest edge square.
  x = std::clamp(x, 0, std::max(Width() - 1, 0));
  y = std::clamp(y, 0, std::max(Height() - 1, 0));
  return (y / m_cell_height) * m_columns + x / m_cell_width;
}

void TZRNColorGrid::DRAWSQUARE(TCanvas& canvas, int32_t s, bool focus) const {
  // Paint passes the selection unchecked, so -1 has to be turned away here.
  if (!in_range(s)) return;
  TRect r = square_rect(s);
  canvas.Pen.Color = clBtnFace;
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Rectangle(r);
  // Each layer lies one pixel inside the last: face-coloured border, sunken frame, then the colour
  // itself. A cell too small for the next layer stops there.
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  if (r.width() <= 0 || r.height() <= 0) return;
  // The sunken 1-pixel frame: shadow along the top and left, highlight along the bottom and right.
  const TBrush brush = canvas.Brush;
  canvas.Brush = TBrush{clBtnShadow, TBrushStyle::bsSolid};
  canvas.FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
  canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
  canvas.Brush.Color = clBtnHighlight;
  canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  canvas.Brush = brush;
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  if (r.width() <= 0 || r.height() <= 0) return;
  canvas.Brush = TBrush{kSquareColours[s].colour, TBrushStyle::bsSolid};
  canvas.Pen.Color = kSquareColours[s].colour;
  canvas.Rectangle(r);
  if (focus) {
    // A clear brush keeps the colour visible under the dotted outline. Pen and brush styles are
    // then set back to solid.
    canvas.Pen = TPen{clBlack, 1, TPenStyle::psDot};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(r);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsSolid;
  }
}

void TZRNColorGrid::Paint(TCanvas& canvas) {
  canvas.Font = Font();
  canvas.Brush = TBrush{Color(), TBrushStyle::bsSolid};
  canvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
  for (int32_t s = 0; s < kSquares; ++s) DRAWSQUARE(canvas, s, false);
  // The selected square is drawn again, after the plain pass, so that its dotted outline stays on
  // top. Without focus the selection is not marked.
  if (m_has_focus) DRAWSQUARE(canvas, m_selection, true);
}

void TZRNColorGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The QPointer goes null if the widget is destroyed during the inherited call, and then no
  // member may be touched.
  QPointer<QWidget> alive(widget());
  TCustomControl::MouseDown(button, shift, x, y);
  if (!alive) return;
  m_button = button;
  m_button_down = true;
  SETSELECTION(SQUAREFROMPOS(x, y));
  if (TabStop() && CanFocus()) SetFocus();
}

void TZRNColorGrid::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (m_button_down) SETSELECTION(SQUAREFROMPOS(x, y));
}

void TZRNColorGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  QPointer<QWidget> alive(widget());
  TCustomControl::MouseUp(button, shift, x, y);
  if (!alive) return;
  m_button_down = false;
  // The button remembered from the press decides the name, not the one released. It is set before
  // Click, so the handler can read it; other buttons leave the earlier text.
  switch (m_button) {
    case TMouseButton::mbLeft: MOUSEBUTTON = "LEFT"; break;
    case TMouseButton::mbRight: MOUSEBUTTON = "RIGHT"; break;
    case TMouseButton::mbMiddle: MOUSEBUTTON = "CENTER"; break;
    default: break;
  }
  Click();
}

void TZRNColorGrid::KeyDown(uint16_t& key, TShiftState shift) {
  const int32_t n = m_columns * m_rows, s = m_selection, cols = m_columns;
  int32_t t = s;
  switch (key) {
    case vk::kReturn: {
      // An empty name tells a click handler that the keyboard was used.
      MOUSEBUTTON.clear();
      QPointer<QWidget> alive(widget());
      key = 0;
      Click();
      return;
    }
    case vk::kSpace:
    case vk::kRight: t = s == n - 1 ? 0 : s + 1; break;
    case vk::kEnd: t = n - 1; break;
    case vk::kHome: t = 0; break;
    case vk::kLeft: t = s == 0 ? n - 1 : s - 1; break;
    case vk::kUp:
      // Up from the top row goes to the foot of the column to the left: with four columns, square
      // 2 goes to 16 - 4 + 2 - 1 = 13. Square 0 wraps to the last one.
      if (s >= cols) t = s - cols;
      else if (s != 0) t = n - cols + s - 1;
      else t = n - 1;
      break;
    case vk::kDown:
      // The reverse of Up: from 13, 13 + 4 is past the end, so the target is 13 % 4 + 1 = 2, the
      // top of the next column.
      if (s + cols < n) t = s + cols;
      else if (s == n - 1) t = 0;
      else t = s % cols + 1;
      break;
    default:
      TCustomControl::KeyDown(key, shift);
      return;
  }
  // Zero marks the key as used, even when the selection did not move.
  key = 0;
  if (t != s) SETSELECTION(t);
}

bool TZRNColorGrid::WantsKey(uint16_t key, TShiftState) const {
  // Letters and digits are claimed too, though KeyDown passes them on to the inherited handler.
  return key == vk::kLeft || key == vk::kRight || key == vk::kUp || key == vk::kDown || key == vk::kSpace ||
         (key >= '0' && key <= 'Z');
}

void TZRNColorGrid::DoEnter() {
  // The flag changes before the inherited call, so code run from there already sees the new focus
  // state.
  m_has_focus = true;
  Invalidate();
  TCustomControl::DoEnter();
}

void TZRNColorGrid::DoExit() {
  m_has_focus = false;
  Invalidate();
  TCustomControl::DoExit();
}

}  // namespace zrn
