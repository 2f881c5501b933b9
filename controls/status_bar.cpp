/*
 * Draws a status bar that keeps itself along the bottom of its parent. SetBounds forces the docked
 * position, and a DockWatch event filter on the parent's client area calls it again after each
 * resize. Changes to the panels travel from the panel through its collection to the bar, which
 * repaints as a whole; Paint then shows either the simple text or the panels at the extents
 * panel_layout works out.
 */
#include "controls/status_bar.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdint>

#include "controls/colour_helpers.h"
#include "platform/ui/form.h"

namespace zrn {
namespace {

constexpr int32_t kBarHeight = 24;
constexpr int32_t kSideMargin = 12;
constexpr uint32_t kTextFlags = dt::kEndEllipsis | dt::kNoPrefix | dt::kSingleLine | dt::kVCenter;

// Re-docks the bar whenever its parent's client area changes size.
class DockWatch : public QObject {
 public:
  DockWatch(TMacStatus* bar, QObject* parent) : QObject(parent), m_bar(bar) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Only reacts and never consumes: the false below lets the parent handle its own resize as
    // usual.
    if (event->type() == QEvent::Resize) m_bar->dock_bottom();
    return false;
  }

 private:
  TMacStatus* m_bar;
};

struct StatusColours {
  TColor background, line, text;
};

// Light is mixed into a dark surface and dark into a light one, with the least for the background
// and the most for the text.
StatusColours colours_on(TColor surface) {
  if (is_dark_surface(surface))
    return {ZRNMIX(surface, clWhite, 6), ZRNMIX(surface, clWhite, 18), ZRNMIX(surface, clWhite, 80)};
  return {ZRNMIX(surface, clBlack, 4), ZRNMIX(surface, clBlack, 16), ZRNMIX(surface, clBlack, 78)};
}

// Font colours that stand for "the usual text colour" and give way to the derived one.
bool is_plain_text_colour(TColor c) { return is_automatic_colour(c) || c == clWindowText || c == clBtnText; }

uint32_t alignment_flag(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify: return dt::kRight;
    case TAlignment::taCenter: return dt::kCenter;
    default: return dt::kLeft;
  }
}

void draw_text(TCanvas& canvas, const std::string& text, TRect r, uint32_t flags) {
  // A narrow panel leaves no room for text: Paint takes 6 pixels off its width, so a panel of 6 or
  // less gets none.
  if (r.width() > 0 && r.height() > 0) canvas.DrawText(text, r, flags);
}

}  // namespace

// ---- panels ---------------------------------------------------------------------------------

void TMacStatusPanel::changed() {
  if (m_collection) m_collection->UPDATE(this);
}

void TMacStatusPanel::SETTEXT(const std::string& v) {
  if (v == m_text) return;
  m_text = v;
  changed();
}

void TMacStatusPanel::SETWIDTH(int32_t v) {
  if (v == m_width) return;
  m_width = v;
  changed();
}

void TMacStatusPanel::SETALIGNMENT(TAlignment v) {
  if (v == m_alignment) return;
  m_alignment = v;
  changed();
}

// The collection owns the panel. The returned pointer survives later ADD calls, since only the
// owning pointers move when the vector grows, but not Clear.
TMacStatusPanel* TMacStatusPanels::ADD() {
  m_items.push_back(std::make_unique<TMacStatusPanel>(this));
  UPDATE(nullptr);
  return m_items.back().get();
}

void TMacStatusPanels::Clear() {
  m_items.clear();
  UPDATE(nullptr);
}

void TMacStatusPanels::UPDATE(TMacStatusPanel*) {
  if (m_owner) m_owner->Invalidate();
}

// ---- the bar --------------------------------------------------------------------------------

TMacStatus::TMacStatus(TComponent* owner)
    : TGraphicControl(owner), m_panels(std::make_unique<TMacStatusPanels>(this)) {
  ControlStyle |= csClickEvents;
  SetBounds(0, 0, Width(), kBarHeight);
}

TMacStatus::~TMacStatus() {
  // The collection must stop reaching the bar before the bar goes. The watch holds a bare pointer
  // to the bar, so it is deleted too; the QPointer is null if Qt has already freed it.
  m_panels->detach_owner();
  delete m_dock_watch.data();
}

void TMacStatus::SETSIMPLEPANEL(bool b) {
  if (b == m_simple_panel) return;
  m_simple_panel = b;
  Invalidate();
}

void TMacStatus::SETSIMPLETEXT(const std::string& s) {
  if (s == m_simple_text) return;
  m_simple_text = s;
  Invalidate();
}

void TMacStatus::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // With a parent, left, top and width are replaced: a height of 24 in a client area 400 high
  // gives top 376. Without one the given bounds are used as they are.
  if (const TWinControl* p = Parent()) {
    left = 0;
    width = p->ClientWidth();
    top = p->ClientHeight() - height;
  }
  TGraphicControl::SetBounds(left, top, width, height);
}

void TMacStatus::SetParent(TWinControl* parent) {
  // The old watch goes first, or resizes of the former parent would still move the bar.
  delete m_dock_watch.data();
  TGraphicControl::SetParent(parent);
  if (!parent) return;
  if (QWidget* area = parent->container_widget()) {
    // A child of our own widget: it goes with the bar, and Qt drops a freed filter by itself.
    m_dock_watch = new DockWatch(this, widget());
    area->installEventFilter(m_dock_watch);
  }
  dock_bottom();
}

void TMacStatus::FontChanged() {
  TGraphicControl::FontChanged();
  Invalidate();
}

std::vector<TMacStatus::PanelSpan> TMacStatus::panel_layout(int32_t width) const {
  std::vector<PanelSpan> spans;
  int32_t x = kSideMargin;
  const int n = m_panels->Count();
  for (int i = 0; i < n; ++i) {
    // The last panel ignores its own width and takes what is left: for a bar of 400 and widths 80,
    // 100, 60 the spans are {12, 80}, {92, 100} and {192, 196}.
    const int32_t pw = i == n - 1 ? width - x - kSideMargin : m_panels->GETITEM(i)->Width();
    // Stopping, rather than skipping the panel, keeps span i belonging to panel i, which Paint
    // relies on.
    if (pw < 1) break;
    spans.push_back({x, pw});
    // Widths a script gives may be huge: the sum stays within 32 bits.
    x = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + pw, INT32_MAX / 2));
  }
  return spans;
}

void TMacStatus::Paint(TCanvas& canvas) {
  const StatusColours c = colours_on(ZRNPARENTRGB(this));
  const TRect r = ClientRect();
  const int32_t w = r.width(), h = r.height();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = c.background;
  canvas.FillRect(r);
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Pen.Width = 1;
  canvas.Pen.Color = c.line;
  canvas.MoveTo(0, 0);
  canvas.LineTo(w, 0);

  canvas.Font = Font();
  // A font colour chosen explicitly is kept; the usual ones give way to the colour derived from
  // the surface.
  if (is_plain_text_colour(canvas.Font.Color)) canvas.Font.Color = c.text;
  canvas.Brush.Style = TBrushStyle::bsClear;

  if (m_simple_panel || m_panels->Count() == 0) {
    draw_text(canvas, m_simple_text, Rect(kSideMargin, 1, w - kSideMargin, h), kTextFlags);
    return;
  }
  const std::vector<PanelSpan> spans = panel_layout(w);
  // Taken from the panel count, not from the spans: when the layout stops early, the last panel
  // drawn still gets its separator. The count is at least 1 here.
  const size_t last = static_cast<size_t>(m_panels->Count() - 1);
  for (size_t i = 0; i < spans.size(); ++i) {
    const TMacStatusPanel* panel = m_panels->GETITEM(static_cast<int>(i));
    const int32_t x = spans[i].left, pw = spans[i].width;
    draw_text(canvas, panel->Text(), Rect(x + 2, 1, x + pw - 4, h), kTextFlags | alignment_flag(panel->Alignment()));
    if (i != last) {
      canvas.MoveTo(x + pw - 1, 5);
      canvas.LineTo(x + pw - 1, h - 4);
    }
  }
}

// ---- the element ----------------------------------------------------------------------------

TZRNStatus::TZRNStatus(TComponent* owner) : TMacStatus(owner) {
  // Read once, at construction; with an owner that is not a form SizeGrip stays false.
  if (const auto* form = dynamic_cast<const TForm*>(owner)) {
    const TBorderStyle b = form->BorderStyle();
    SizeGrip = b == TBorderStyle::bsSizeable || b == TBorderStyle::bsSizeToolWin;
  }
}

}  // namespace zrn
