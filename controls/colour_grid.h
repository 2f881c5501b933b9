// TZRNColorGrid, the COLORGRID element: sixteen colour squares that arrange themselves from the
// control's size (one row of sixteen for a strip, four by four for a square, one or two columns
// when tall) and shrink the control to whole cells. Its value is the selected colour's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/control.h"

namespace zrn {

enum class TGridOrdering : uint8_t { go16x1 = 0, go8x2 = 1, go4x4 = 2, go2x8 = 3, go1x16 = 4 };

class TZRNColorGrid : public TCustomControl {
 public:
  static constexpr int kSquares = 16;

  explicit TZRNColorGrid(TComponent* owner);

  // -1 (or anything outside 0..15): no square selected. Changing it raises no event.
  int32_t Selection() const { return m_selection; }
  void SETSELECTION(int32_t value);
  TGridOrdering GridOrdering() const { return m_ordering; }
  void SETGRIDORDERING(TGridOrdering ordering);
  int32_t columns() const { return m_columns; }
  int32_t rows() const { return m_rows; }
  int32_t cell_width() const { return m_cell_width; }
  int32_t cell_height() const { return m_cell_height; }

  // The selected colour's name ("RED"), "BLACK" when nothing is selected.
  std::string GETCOLOR() const;
  // A colour text selects the square of that colour, or none when no square has it; a text that
  // is no colour changes nothing.
  void SETCOLOR(const std::string& value);
  // The shown square whose colour is c (system colours resolved), or -1.
  static int32_t COLORTOINDEX(TColor c);
  static TColor square_colour(int32_t square);
  // The square under a point; -1 while a cell has no width or height.
  int32_t SQUAREFROMPOS(int x, int y) const;
  TRect square_rect(int32_t square) const;

  // The ordering follows the size, and the size shrinks to whole cells, until both agree.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;
  bool WantsKey(uint16_t key, TShiftState shift) const override;

 private:
  static TGridOrdering ordering_for(int32_t width, int32_t height);
  void apply_ordering(TGridOrdering ordering);
  void DRAWSQUARE(TCanvas& canvas, int32_t square, bool focus) const;

  int32_t m_selection = 0;
  int32_t m_cell_width = 0, m_cell_height = 0;
  int32_t m_columns = 4, m_rows = 4;
  TGridOrdering m_ordering = TGridOrdering::go4x4;
  bool m_has_focus = false;
  TMouseButton m_button = TMouseButton::mbLeft;
  bool m_button_down = false;
};

}  // namespace zrn
