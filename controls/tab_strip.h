// TMacTab, the drawn tab strip, and TZRNTab, the TAB element built on it: a rounded page with a
// segmented header of tab captions, centred while they fit, else scrolling behind two arrow
// buttons. It holds no pages: it only tells which tab is selected. At most kMaxTabs tabs are laid
// out, drawn and hit; later captions count only in the total width.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace zrn {

class TMacTab : public TGraphicControl {
 public:
  static constexpr int kMaxTabs = 64;
  static constexpr int32_t kHeaderHeight = 24;
  using TabRects = std::array<TRect, kMaxTabs>;

  explicit TMacTab(TComponent* owner);

  // The captions; every change clamps TabIndex (TABSCHANGED), without an event.
  const std::vector<std::string>& Tabs() const { return m_tabs; }
  void SETTABS(const std::vector<std::string>& tabs);
  void add_tab(const std::string& caption);
  void clear_tabs();

  // The selected tab, -1 for none. Changed by the program it raises no event.
  int32_t TabIndex() const { return m_tab_index; }
  void SETTABINDEX(int32_t v);
  // Stored; the layout does not read it.
  bool MultiLine = false;
  // Colours that replace the surface-derived ones; clDefault, clNone and -1 stay automatic.
  void SETSTYLECOLORS(TColor background, TColor text);
  bool styled() const { return m_styled; }
  TColor style_background() const { return m_style_background; }
  TColor style_text() const { return m_style_text; }

  // The header and each tab's rectangle for the current width; scrolls to the selected tab when
  // asked to. Hidden tabs get an empty rectangle.
  void LAYOUT(TCanvas& canvas, TRect& header, TabRects& tabs);
  int32_t first_visible() const { return m_first_visible; }
  bool arrows_shown() const { return m_arrows; }
  const TRect& left_arrow() const { return m_left_arrow; }
  const TRect& right_arrow() const { return m_right_arrow; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void FontChanged() override;
  void Paint(TCanvas& canvas) override;

 private:
  void TABSCHANGED();
  // The full width of each tab (caption + margins) on the canvas.
  std::vector<int32_t> tab_widths(TCanvas& canvas) const;
  void scrolling_pass(const std::vector<int32_t>& widths, int32_t avail, TabRects& tabs, int64_t& x) const;

  std::vector<std::string> m_tabs;
  int32_t m_tab_index = 0;
  bool m_styled = false;
  TColor m_style_background = clDefault;
  TColor m_style_text = clDefault;
  int32_t m_first_visible = 0;
  bool m_arrows = false;
  bool m_scroll_request = false;
  TRect m_left_arrow, m_right_arrow;
};

class TZRNTab : public TMacTab {
 public:
  using TMacTab::TMacTab;
  // Called when a named style applies to the element.
  void SETSTYLECOLORS(TColor background, TColor text) { TMacTab::SETSTYLECOLORS(background, text); }
  // The caption of the selected tab (empty when none is selected).
  std::string selected_caption() const;
};

}  // namespace zrn
