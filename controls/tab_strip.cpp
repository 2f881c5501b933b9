/*
 * Draws a row of tabs over a rounded page and handles clicks on them. LAYOUT is the centre: both
 * Paint and MouseDown call it, so a click is tested against the same rectangles that are drawn. It
 * centres the tabs when they fit and otherwise shows a window of them starting at m_first_visible,
 * with two arrow buttons at the right. Selecting a tab sets m_scroll_request, which the next
 * scrolling layout uses to bring that tab into view and then clears.
 */
#include "controls/tab_strip.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "controls/colour_helpers.h"

namespace zrn {
namespace {

constexpr int32_t kTabPadding = 26;     // added to each caption's text width
constexpr int32_t kScrollMargin = 8;    // left of the first tab while the header scrolls
constexpr int32_t kFitSlack = 16;       // the tabs fit when they leave this much of the width
constexpr int32_t kArrowsWidth = 33;    // kept free for the arrow buttons while scrolling
constexpr int kPageRadius = 7;
constexpr uint32_t kCaptionFlags = dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix | dt::kEndEllipsis;

const TRect kHidden = Rect(0, 0, 0, 0);
// A tab cut at the arrows still has a width and so does not count as hidden.
bool is_hidden(const TRect& r) { return r.Right <= r.Left; }

struct TabColours {
  TColor page, border, header, selected, selected_text, text;
};

}  // namespace

TMacTab::TMacTab(TComponent* owner) : TGraphicControl(owner) {
  ControlStyle |= csClickEvents;
  SetBounds(0, 0, 200, 100);
}

// ---- tabs and selection -----------------------------------------------------------------

void TMacTab::TABSCHANGED() {
  const auto count = static_cast<int32_t>(std::min<size_t>(m_tabs.size(), INT32_MAX));
  // Removing tabs pulls the selection back to the last one, or to -1 when none are left. The next
  // line then selects the first tab if tabs exist but none is selected.
  if (m_tab_index >= count) m_tab_index = count - 1;
  if (m_tab_index < 0 && count > 0) m_tab_index = 0;
  Invalidate();
}

void TMacTab::SETTABS(const std::vector<std::string>& tabs) {
  m_tabs = tabs;
  TABSCHANGED();
}

void TMacTab::add_tab(const std::string& caption) {
  m_tabs.push_back(caption);
  TABSCHANGED();
}

void TMacTab::clear_tabs() {
  m_tabs.clear();
  TABSCHANGED();
}

void TMacTab::SETTABINDEX(int32_t v) {
  // Out-of-range values are limited: 9 with three tabs becomes 2, and without tabs the result is
  // -1, so the tabs have to be set before the index. OnChange is not called from here, only from a
  // click.
  const auto count = static_cast<int32_t>(std::min<size_t>(m_tabs.size(), INT32_MAX));
  if (v >= count) v = count - 1;
  if (v < -1) v = -1;
  if (v == m_tab_index) return;
  m_tab_index = v;
  m_scroll_request = true;
  Invalidate();
}

void TMacTab::SETSTYLECOLORS(TColor background, TColor text) {
  m_style_background = background;
  m_style_text = text;
  m_styled = true;
  Invalidate();
}

void TMacTab::FontChanged() {
  TGraphicControl::FontChanged();
  Invalidate();
}

std::string TZRNTab::selected_caption() const {
  const int32_t i = TabIndex();
  // No selection gives an empty string.
  return i >= 0 && static_cast<size_t>(i) < Tabs().size() ? Tabs()[static_cast<size_t>(i)] : std::string();
}

// ---- layout -------------------------------------------------------------------------------

std::vector<int32_t> TMacTab::tab_widths(TCanvas& canvas) const {
  // The canvas keeps this font afterwards; MouseDown relies on that when it measures the last
  // caption again.
  canvas.Font = Font();
  std::vector<int32_t> widths;
  widths.reserve(m_tabs.size());
  for (const std::string& caption : m_tabs) widths.push_back(canvas.TextWidth(caption) + kTabPadding);
  return widths;
}

// One pass over the visible tabs from the first visible one; x ends behind the last one shown.
void TMacTab::scrolling_pass(const std::vector<int32_t>& widths, int32_t avail, TabRects& tabs, int64_t& x) const {
  // 64 bits wide, because the sum of long captions' widths could pass the 32-bit range.
  x = kScrollMargin;
  const int n = static_cast<int>(std::min<size_t>(widths.size(), kMaxTabs));
  for (int i = 0; i < n; ++i) {
    const int32_t wi = widths[static_cast<size_t>(i)];
    if (i < m_first_visible || x >= avail) {
      tabs[static_cast<size_t>(i)] = kHidden;
    } else if (x + wi > avail && i > m_first_visible) {
      tabs[static_cast<size_t>(i)] = kHidden;
      // Moving x to the limit hides all the following tabs as well, even one narrow enough to fit.
      // With avail 267 and widths 100, 90, 80, 30 the first two end at 198, the third would reach
      // 278, and the fourth is hidden with it.
      x = avail;
    } else {
      // Only the first visible tab can be wider than the room left: it is cut at the arrows.
      const auto left = static_cast<int32_t>(x);
      tabs[static_cast<size_t>(i)] = Rect(left, 0, static_cast<int32_t>(std::min<int64_t>(x + wi, avail)), kHeaderHeight);
      x += wi;
    }
  }
}

// Besides filling header and tabs this updates m_arrows, the arrow rectangles, m_first_visible and
// m_scroll_request. Entries without a tab are not written, so callers pass a zeroed array, whose
// empty rectangles read as hidden.
void TMacTab::LAYOUT(TCanvas& canvas, TRect& header, TabRects& tabs) {
  header = Rect(0, 0, 0, kHeaderHeight);
  m_arrows = false;
  if (m_tabs.empty()) return;
  const std::vector<int32_t> widths = tab_widths(canvas);
  const int n = static_cast<int>(std::min<size_t>(widths.size(), kMaxTabs));
  int64_t total = 0;
  for (int32_t wi : widths) total += wi;
  for (int i = 0; i < n; ++i) tabs[static_cast<size_t>(i)] = Rect(0, 0, widths[static_cast<size_t>(i)], kHeaderHeight);

  const int32_t w = Width();
  // For a width of 400 and tabs adding up to 270 the header runs from 65 to 335. A pending scroll
  // request is left standing here and takes effect in the first layout that scrolls.
  if (total <= int64_t{w} - kFitSlack) {
    m_first_visible = 0;
    int64_t x = std::max<int64_t>((w - total) / 2, 0);
    header = Rect(static_cast<int32_t>(x), 0, static_cast<int32_t>(x + total), kHeaderHeight);
    for (int i = 0; i < n; ++i) {
      const int32_t wi = widths[static_cast<size_t>(i)];
      tabs[static_cast<size_t>(i)] = Rect(static_cast<int32_t>(x), 0, static_cast<int32_t>(x + wi), kHeaderHeight);
      x += wi;
    }
    return;
  }

  m_arrows = true;
  m_left_arrow = Rect(w - 30, 1, w - 15, 22);
  m_right_arrow = Rect(w - 15, 1, w, 22);
  const int32_t avail = w - kArrowsWidth;
  const auto count = static_cast<int32_t>(std::min<size_t>(m_tabs.size(), INT32_MAX));
  // Tabs may have been removed since the last layout, so the window start is brought back into
  // range first.
  if (m_first_visible > count - 1) m_first_visible = count - 1;
  if (m_first_visible < 0) m_first_visible = 0;
  // A selected tab left of the window becomes its first tab; the loop below deals with one to the
  // right.
  if (m_scroll_request && m_tab_index >= 0 && m_tab_index < m_first_visible) m_first_visible = m_tab_index;

  int64_t x = 0;
  // Moves the window one tab at a time until the selected one is shown in full. It ends at the
  // latest when that tab is the first visible one. With avail 267, widths 100, 90, 80, 30 and the
  // fourth selected, one step is enough: the last three then end at 208.
  while (true) {
    scrolling_pass(widths, avail, tabs, x);
    if (!m_scroll_request || m_tab_index <= m_first_visible || m_tab_index >= kMaxTabs) break;
    const TRect& sel = tabs[static_cast<size_t>(m_tab_index)];
    if (!is_hidden(sel) && sel.width() >= widths[static_cast<size_t>(m_tab_index)]) break;
    ++m_first_visible;
  }
  // Cleared so that later layouts do not undo scrolling done with the arrows.
  m_scroll_request = false;
  // A first tab wider than the room pushes x past the limit, though its rectangle was cut there;
  // the header must end at the same place.
  if (x > avail) x = avail;
  header = Rect(kScrollMargin, 0, static_cast<int32_t>(x), kHeaderHeight);
}

// ---- mouse ----------------------------------------------------------------------------------

void TMacTab::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft || !Enabled()) return;
  // Text widths come from the font alone: a scratch canvas measures as the paint does.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  TCanvas canvas(&painter);
  TRect header;
  TabRects tabs{};
  LAYOUT(canvas, header, tabs);
  const int n = static_cast<int>(std::min<size_t>(m_tabs.size(), kMaxTabs));

  // m_arrows is tested first because the arrow rectangles keep their old values when the tabs fit.
  if (m_arrows && m_left_arrow.contains(x, y)) {
    if (m_first_visible > 0) {
      --m_first_visible;
      Invalidate();
    }
    return;
  }
  if (m_arrows && m_right_arrow.contains(x, y)) {
    if (n > 0 && m_first_visible < n - 1) {
      const TRect& last = tabs[static_cast<size_t>(n - 1)];
      const int32_t full = canvas.TextWidth(m_tabs[static_cast<size_t>(n - 1)]) + kTabPadding;
      // Scrolls only while the last tab is not fully shown. No scroll request is made, so the
      // selected tab may move out of view.
      if (is_hidden(last) || last.width() < full) {
        ++m_first_visible;
        Invalidate();
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!tabs[static_cast<size_t>(i)].contains(x, y)) continue;
    // Clicking the selected tab again changes nothing and raises no OnChange.
    if (i == m_tab_index) return;
    m_tab_index = i;
    m_scroll_request = true;
    Invalidate();
    // Called after the index is stored, so the handler reads the new selection.
    if (OnChange) OnChange(this);
    return;
  }
}

// ---- painting -------------------------------------------------------------------------------

void TMacTab::Paint(TCanvas& canvas) {
  const TColor surface = ZRNPARENTRGB(this);
  TabColours c;
  if (m_styled) {
    // An automatic background falls back to the surface behind the control, and an automatic text
    // colour to white or black, whichever contrasts with that background.
    const TColor b = is_automatic_colour(m_style_background) ? surface : ColorToRGB(m_style_background);
    const TColor x = !is_automatic_colour(m_style_text) ? ColorToRGB(m_style_text)
                     : is_dark_surface(b)               ? clWhite
                                                        : clBlack;
    c = {b, ZRNMIX(b, x, 30), ZRNMIX(b, x, 14), ZRNMIX(b, x, 34), x, ZRNMIX(x, b, 35)};
  } else if (is_dark_surface(surface)) {
    c = {ZRNMIX(surface, clWhite, 5), ZRNMIX(surface, clWhite, 16), ZRNMIX(surface, clWhite, 14), ZRNACCENT(), clWhite,
         ZRNMIX(surface, clWhite, 85)};
  } else {
    c = {ZRNMIX(surface, clBlack, 4), ZRNMIX(surface, clBlack, 12), ZRNMIX(surface, clBlack, 10), ZRNACCENT(), clWhite,
         ZRNMIX(surface, clBlack, 88)};
  }

  const int n = static_cast<int>(std::min<size_t>(m_tabs.size(), kMaxTabs));
  TRect header;
  TabRects tabs{};
  LAYOUT(canvas, header, tabs);

  TRect page = ClientRect();
  // The page starts at half the header's height, so the tabs straddle its top edge.
  if (n > 0) page.Top = kHeaderHeight / 2;
  ZRNROUNDFILL(canvas, page, kPageRadius, c.border);
  // The border is what remains visible of the first fill once the page is filled one pixel further
  // in, with a radius one smaller to keep the corners parallel.
  const TRect inner = Rect(page.Left + 1, page.Top + 1, page.Right - 1, page.Bottom - 1);
  ZRNROUNDFILL(canvas, inner, kPageRadius - 1, c.page);
  if (n == 0) return;

  ZRNROUNDFILL(canvas, header, kPageRadius, c.header);
  canvas.Font = Font();
  const TColor separator = ZRNMIX(c.header, c.text, 22);
  for (int i = 0; i < n; ++i) {
    TRect r = tabs[static_cast<size_t>(i)];
    if (is_hidden(r)) continue;
    if (i == m_tab_index) {
      ZRNROUNDFILL(canvas, r, kPageRadius, c.selected);
      canvas.Font.Color = c.selected_text;
    } else {
      canvas.Font.Color = c.text;
      // Separators stand only between two visible, unselected neighbours. With four tabs shown and
      // the second selected, the only line is the one left of the fourth.
      if (i > 0 && i - 1 != m_tab_index && !is_hidden(tabs[static_cast<size_t>(i - 1)])) {
        canvas.Pen.Style = TPenStyle::psSolid;
        canvas.Pen.Width = 1;
        canvas.Pen.Color = separator;
        canvas.MoveTo(r.Left, 6);
        canvas.LineTo(r.Left, 18);
      }
    }
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.DrawText(m_tabs[static_cast<size_t>(i)], r, kCaptionFlags);
  }

  if (!m_arrows) return;
  const bool left_enabled = m_first_visible > 0;
  const bool right_enabled = is_hidden(tabs[static_cast<size_t>(n - 1)]);
  const TColor disabled = ZRNMIX(c.text, c.header, 65);
  // The sign of tip_dx turns the arrow: with -2 and a centre at (277, 11) the tip is at x 275 and
  // the base at 279, from y 7 to 15.
  auto button = [&](const TRect& r, bool enabled, int tip_dx) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = c.header;
    canvas.FillRect(r);
    // A one-pixel frame inside the rectangle.
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = c.border;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(r);
    const TColor arrow = enabled ? c.text : disabled;
    canvas.Pen.Color = arrow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = arrow;
    const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    const int32_t points[] = {cx + tip_dx, cy, cx - tip_dx, cy - 4, cx - tip_dx, cy + 4};
    canvas.Polygon(points, 3);
  };
  button(m_left_arrow, left_enabled, -2);
  button(m_right_arrow, right_enabled, 2);
}

}  // namespace zrn
