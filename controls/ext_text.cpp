/*
 * Lays out a caption with markup tags: it is split into lines at CR and each line into segments
 * between tags, while the tags change the canvas font. DODRAWTEXT does this both for measuring,
 * which gives the auto-size bounds, and for painting, which also records a rectangle for each
 * link. MouseMove looks the pointer up in those rectangles and keeps the index, which Click uses
 * to raise the link event or open the link. Measuring empties the link list, so links exist again
 * only after the next paint.
 */
#include "controls/ext_text.h"

#include <QImage>
#include <QPainter>

#include "controls/markup_text.h"
#include "controls/mouse_over.h"
#include "platform/os/process.h"
#include "platform/ui/cursor.h"
#include "support/names.h"

namespace zrn {
namespace {

// Applies to captions with tags; one without tags is not limited by it.
constexpr int kMaxLines = 255;
constexpr int32_t kHandCursor = -21;
constexpr TColor kLinkColour = 0xFF0000;

// A static inside the function exists from the first call on, whatever the order of static
// initialisation. An empty function means the desktop's opener is used.
std::function<bool(const std::string&)>& link_opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// Strips spaces and control characters alike; a blank string becomes empty. The cast keeps UTF-8
// bytes above 127 from counting as negative and being stripped.
std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
  return s.substr(a, b - a);
}

// The text between the tag and the first ">", removed with that ">"; empty without one.
std::string take_parameter(std::string& text, size_t tag_length) {
  // Example with a tag length of 2: "<A=x>Go" returns "=x" and leaves "<AGo"; PROCFRM then erases
  // the two characters of the tag itself.
  const size_t close = text.find('>');
  if (close == std::string::npos) return {};
  std::string parameter = text.substr(tag_length, close - tag_length);
  text.erase(tag_length, close + 1 - tag_length);
  return parameter;
}

}  // namespace

bool open_link(const std::string& link) {
  if (link.empty() || link[0] == '-') return false;
  // A replaced opener comes after the refusals, so it does not see refused links.
  if (link_opener()) return link_opener()(link);
  os::SpawnOptions options;
  options.argv = {"xdg-open", link};
  options.input = os::Stdio::kNull;
  auto process = os::Process::start(options);
  if (!process) return false;
  // True says that the opener was started, not that it could open the link.
  process->detach();
  return true;
}

void set_link_opener(std::function<bool(const std::string&)> opener) { link_opener() = std::move(opener); }

// Lives for one DODRAWTEXT call and carries the state of open tags from segment to segment and
// line to line.
struct TZRNExtText::DrawState {
  bool enabled_colours = true;
  TColor saved_colour = 0;
  uint8_t saved_style = 0;
  int32_t line_width = 0;
  TFont base;  // the control's font with its size resolved
};

TZRNExtText::TZRNExtText(TComponent* owner) : TGraphicControl(owner) { ControlStyle |= csClickEvents; }

TZRNExtText::~TZRNExtText() {
  FREEANCHORINFO();
  // MouseMove makes this control the mouse holder, so it has to be released before the object
  // goes.
  release_mouse_holder(this);
}

// Switching it off keeps the current bounds, since adjust_size then returns at once.
void TZRNExtText::SetAutoSize(bool value) {
  m_auto_size = value;
  adjust_size();
}

void TZRNExtText::TextChanged() {
  adjust_size();
  Invalidate();
}

void TZRNExtText::FontChanged() {
  adjust_size();
  Invalidate();
}

std::string TZRNExtText::GETLABELTEXT() const { return markup_label_text(Caption()); }

void TZRNExtText::FREEANCHORINFO() {
  m_links.clear();
  m_in_link = false;
}

// Expects text to start with a tag, applies it to the canvas font and removes it. The loop goes on
// after a match, so a following tag that stands later in the table is handled in the same call;
// others wait for the next round of draw_line, whose loop ends only because tags are removed here.
void TZRNExtText::PROCFRM(TCanvas& canvas, DrawState& st, std::string& text, bool measuring) {
  for (size_t k = 0; k < std::size(kFormatTags); ++k) {
    const std::string_view tag = kFormatTags[k];
    if (!starts_with_tag(text, tag)) continue;
    TFont& f = canvas.Font;
    switch (static_cast<FormatTag>(k)) {
      case FormatTag::kBold: f.Style |= fsBold; break;
      case FormatTag::kBoldEnd: f.Style &= ~fsBold; break;
      case FormatTag::kItalic: f.Style |= fsItalic; break;
      case FormatTag::kItalicEnd: f.Style &= ~fsItalic; break;
      case FormatTag::kUnderline: f.Style |= fsUnderline; break;
      case FormatTag::kUnderlineEnd: f.Style &= ~fsUnderline; break;
      // Sizes add to the current size: 9 becomes 13 here and 11 with the next tag. The end tag
      // returns to the base size and the whole base style, so it also ends italic or underline set
      // by tags.
      case FormatTag::kSize1: f.Size += 4; f.Style |= fsBold; break;
      case FormatTag::kSize2: f.Size += 2; f.Style |= fsBold; break;
      case FormatTag::kSizeEnd: f.Size = st.base.Size; f.Style = st.base.Style; break;
      case FormatTag::kLink: {
        const std::string parameter = take_parameter(text, tag.size());
        st.saved_colour = f.Color;
        st.saved_style = f.Style;
        f.Style |= fsUnderline;
        if (st.enabled_colours) f.Color = kLinkColour;
        // DODRAWTEXT measures each line before drawing it; recording in both passes would list
        // links twice.
        if (!measuring) {
          m_in_link = true;
          m_current = TAnchorInfo{trimmed(markup_field(parameter, 2, '=')), TRect{}};
        }
        break;
      }
      case FormatTag::kLinkEnd:
        // Colour and style return to what they were at the link's start, undoing changes made
        // inside the link.
        f.Color = st.saved_colour;
        f.Style = st.saved_style;
        if (!measuring && m_in_link) {
          m_in_link = false;
          m_links.push_back(m_current);
        }
        break;
      case FormatTag::kColour: {
        // Read even when colours are off, because the parameter has to leave the text. A result of
        // -1 keeps the current colour.
        const int32_t colour = STCOLOR(take_parameter(text, tag.size()));
        if (st.enabled_colours && colour != -1) f.Color = colour;
        break;
      }
      case FormatTag::kColourEnd:
        if (st.enabled_colours) f.Color = Font().Color;
        break;
    }
    text.erase(0, tag.size());
  }
}

void TZRNExtText::draw_segment(TCanvas& canvas, DrawState& st, TRect& q, const std::string& segment,
                               bool measuring) {
  const std::string s = segment.empty() ? std::string(" ") : segment;
  if (m_in_link) m_current.rect = q;
  const int tw = canvas.TextWidth(s), th = canvas.TextHeight(s);
  if (measuring) {
    // Leaves the segment's size in q; DODRAWTEXT takes the line height from there.
    q.Right = q.Left + tw;
    q.Bottom = q.Top + th;
  } else {
    TRect at = q;
    canvas.DrawText(s, at, dt::kNoPrefix | dt::kSingleLine | dt::kNoClip);
  }
  // While drawing, q keeps the right and bottom edges of the whole area, so the link's rectangle
  // gets its size from the text.
  if (m_in_link) {
    m_current.rect.Right = m_current.rect.Left + tw;
    m_current.rect.Bottom = m_current.rect.Top + th;
  }
  // Segments 30 and 20 wide, measured from Left 0, move Left to 30 and then 50 and give a line
  // width of 50.
  st.line_width += q.Right - q.Left;
  q.Left += tw;
}

void TZRNExtText::draw_line(TCanvas& canvas, DrawState& st, TRect& q, std::string line, bool measuring) {
  // Positions count from 1, and 0 means no tag. In "ab</A>cd" p is 3: "ab" is drawn and erased,
  // PROCFRM removes the tag, and "cd" is drawn after the loop.
  for (size_t p = find_first_format_tag(line); p != 0; p = find_first_format_tag(line)) {
    if (p > 1) draw_segment(canvas, st, q, line.substr(0, p - 1), measuring);
    line.erase(0, p - 1);
    PROCFRM(canvas, st, line, measuring);
  }
  if (!line.empty()) draw_segment(canvas, st, q, line, measuring);
  // A link ends with its line; what follows on the next line is plain text.
  if (m_in_link) {
    std::string end = "</A>";
    PROCFRM(canvas, st, end, measuring);
  }
}

void TZRNExtText::DODRAWTEXT(TCanvas& canvas, TRect& r, bool measuring) {
  const std::string text = GETLABELTEXT();
  DrawState st;
  // Done for measuring too, so old rectangles do not outlive a changed caption.
  FREEANCHORINFO();
  st.base = Font();
  // A font without a size takes that of the desktop font, then Qt's default, because the size tags
  // need a real number to add to.
  if (st.base.Size == 0) st.base.Size = desktop_font().Size;
  if (st.base.Size == 0) st.base.Size = QFont().pointSize();
  if (st.base.Color == -1) st.base.Color = clWindowText;
  canvas.Font = st.base;
  // Without tags one DrawText call does all lines; drawing this way leaves r unchanged.
  if (find_first_format_tag(text) == 0) {
    uint32_t flags = dt::kNoPrefix;
    if (Alignment == TAlignment::taRightJustify) flags |= dt::kRight;
    else if (Alignment == TAlignment::taCenter) flags |= dt::kCenter;
    TRect at = r;
    if (measuring) {
      int widest = 0, total = 0;
      for (int n = 1;; ++n) {
        const std::string line = markup_field(text, n, '\r');
        if (line.empty()) break;
        widest = std::max(widest, canvas.TextWidth(line));
        total += canvas.TextHeight(line);
      }
      r.Right = r.Left + widest;
      r.Bottom = r.Top + total;
      return;
    }
    std::string lines = text;
    for (char& c : lines)
      if (c == '\r') c = '\n';
    canvas.DrawText(lines, at, flags);
    return;
  }
  int widest = m_auto_size ? 0 : Width();
  int total = 0;
  TRect r2 = r;
  for (int n = 1; n <= kMaxLines; ++n) {
    const std::string line = markup_field(text, n, '\r');
    if (line.empty()) break;
    TRect r3 = r;
    st.line_width = 0;
    // The measuring pass applies the line's tags to the font. Restoring it lets the drawing pass
    // start from the same font; in a pure measurement the font simply carries on into the next
    // line.
    const TFont kept = canvas.Font;
    // Measured before drawing because right and centred lines need their width to find their left
    // edge.
    draw_line(canvas, st, r3, line, true);
    if (!measuring) canvas.Font = kept;
    if (m_auto_size && st.line_width > widest) widest = st.line_width;
    total += r3.Bottom - r3.Top;
    if (!measuring) {
      const int line_width = st.line_width;
      int left = r.Left + 1;
      if (Alignment == TAlignment::taRightJustify) left = r.Right - line_width - 1;
      else if (Alignment == TAlignment::taCenter) left = r.Left + (r.Right - r.Left - line_width) / 2;
      r2.Left = left;
      st.enabled_colours = Enabled();
      if (!Enabled()) canvas.Font.Color = clBtnShadow;
      draw_line(canvas, st, r2, line, false);
      r2.Top = r.Top + total;
    }
  }
  // The 2 extra pixels leave one on each side: at this width the widest line starts at r.Left + 1
  // in all three alignments.
  r.Right = r.Left + widest + 2;
  r.Bottom = r.Top + total + 2;
}

void TZRNExtText::adjust_size() {
  if (!m_auto_size) return;
  // Only gives the painter a device to measure text on; nothing is drawn on it.
  QImage surface(1, 1, QImage::Format_RGB32);
  QPainter p(&surface);
  TCanvas canvas(&p);
  TRect r = Rect(0, 0, 32767, 32767);
  DODRAWTEXT(canvas, r, true);
  SetBounds(Left(), Top(), r.width(), r.height());
}

void TZRNExtText::Paint(TCanvas& canvas) {
  if (!Transparent) {
    canvas.Brush.Color = is_automatic_colour(effective_colour()) ? clForm : effective_colour();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
  }
  // A clear brush keeps text from painting a background of its own.
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect r = ClientRect();
  DODRAWTEXT(canvas, r, false);
}

void TZRNExtText::MouseMove(TShiftState shift, int x, int y) {
  m_hovered = -1;
  hand_over_mouse(this);
  take_mouse_holder(this);
  for (size_t i = 0; i < m_links.size(); ++i) {
    const TRect& l = m_links[i].rect;
    // The edges do not count: with Left 10 and Right 30, x hits from 11 to 29.
    if (l.Left < x && x < l.Right && l.Top < y && y < l.Bottom) {
      m_hovered = static_cast<int32_t>(i);
      break;
    }
  }
  set_screen_cursor(m_hovered >= 0 ? kHandCursor : Cursor());
  TGraphicControl::MouseMove(shift, x, y);
}

void TZRNExtText::CMMouseLeave() {
  set_screen_cursor(Cursor());
  m_hovered = -1;
  release_mouse_holder(this);
}

void TZRNExtText::Click() {
  // The list is rebuilt by every paint and measure: an index from an older list may be gone.
  if (m_hovered >= 0 && static_cast<size_t>(m_hovered) < m_links.size()) {
    // Copied, because the handler may change the caption and so empty m_links while the link is in
    // use.
    const std::string link = m_links[static_cast<size_t>(m_hovered)].link;
    set_screen_cursor(Cursor());
    if (OnAnchorClick) OnAnchorClick(this, link);
    else open_link(link);
  }
  TGraphicControl::Click();
}

}  // namespace zrn
