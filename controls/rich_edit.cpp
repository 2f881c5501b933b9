/*
 * Wraps a QTextEdit as a plain-text memo and lays script colouring over its text. SETCODEZRN runs
 * the whole path: it sets the text, COLORIZEZRN asks script_colour_ranges for byte ranges and
 * applies them as character formats, and SCROLLTOEND comes last. Text crosses between UTF-8
 * strings here and UTF-16 in the document, which is why PositionMap translates the offsets. The
 * methods that use the editor do nothing when there is none.
 */
#include "controls/rich_edit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

#include "controls/edit.h"
#include "controls/script_colouring.h"
#include "controls/standard_colours.h"

namespace zrn {
namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QColor qcolour(int32_t c) {
  // The colour value holds red in its lowest byte and blue in its third, so 0x800000 is a dark
  // blue.
  const TColor rgb = ColorToRGB(c == kWindowTextColour ? clWindowText : c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Byte offsets of the colouring into document positions: chunks between successive offsets are
// decoded in order, so the whole text is decoded once.
class PositionMap {
 public:
  explicit PositionMap(std::string_view text) : m_text(text) {}
  int at(size_t byte) {
    // A step back restarts the count. This happens after the first range, which spans the whole
    // text, when the next one begins near the start.
    if (byte < m_byte) {
      m_byte = 0;
      m_pos = 0;
    }
    // Counts UTF-16 units, as QTextCursor does: a two-byte "é" adds 1, a four-byte emoji adds 2.
    // Offsets must lie on character boundaries, or the halves would decode as replacement
    // characters.
    m_pos += static_cast<int>(qtext(m_text.substr(m_byte, byte - m_byte)).size());
    m_byte = byte;
    return m_pos;
  }

 private:
  std::string_view m_text;
  size_t m_byte = 0;
  int m_pos = 0;
};

}  // namespace

TZRNRichEdit::TZRNRichEdit(TComponent* owner) : TWinControl(owner) {
  auto* e = new QTextEdit();
  e->setAcceptRichText(false);
  adopt_widget(e);
  watch_inner_widget(e->viewport());
  SetTabStop(true);
  TFont f = Font();
  f.Name = "Consolas";
  f.Size = 10;
  SetFont(f);
  SetWordWrap(false);
  SetScrollBars(TScrollStyle::ssAutoBoth);
  SetBounds(0, 0, 185, 89);
}

QTextEdit* TZRNRichEdit::editor() const { return static_cast<QTextEdit*>(widget()); }

std::string TZRNRichEdit::LinesText() const {
  if (!editor()) return {};
  std::string t = editor()->toPlainText().toStdString();
  if (!t.empty() && t.back() != '\n') t += '\n';
  return t;
}

void TZRNRichEdit::SetLinesText(const std::string& text) {
  if (!editor()) return;
  // Lines.Text drops the break after the last line.
  std::string t = lf_line_breaks(text);
  // Only one break goes: "a\n\n" still ends in an empty line.
  if (!t.empty() && t.back() == '\n') t.pop_back();
  editor()->setPlainText(qtext(t));
}

void TZRNRichEdit::ClearLines() {
  if (editor()) editor()->clear();
}

void TZRNRichEdit::SetReadOnly(bool value) {
  if (editor()) editor()->setReadOnly(value);
}

bool TZRNRichEdit::WordWrap() const { return editor() && editor()->lineWrapMode() != QTextEdit::NoWrap; }
void TZRNRichEdit::SetWordWrap(bool value) {
  if (editor()) editor()->setLineWrapMode(value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TZRNRichEdit::SetScrollBars(TScrollStyle value) {
  m_scroll = value;
  if (!editor()) return;
  editor()->setVerticalScrollBarPolicy(value == TScrollStyle::ssNone ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  editor()->setHorizontalScrollBarPolicy(value == TScrollStyle::ssAutoBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TZRNRichEdit::SETCODEZRN(const std::string& text) {
  struct ScrollAtEnd {
    TZRNRichEdit* e;
    // Runs on leaving the function, after the colouring and even if that throws.
    ~ScrollAtEnd() { e->SCROLLTOEND(); }
  } at_end{this};
  SetLinesText(text);
  COLORIZEZRN();
}

void TZRNRichEdit::COLORIZEZRN() {
  QTextEdit* e = editor();
  if (!e) return;
  // Read back from the document, not taken from the caller, so that the offsets fit the text
  // actually held there.
  const std::string t = e->toPlainText().toStdString();
  const std::vector<ColourRange> ranges = script_colour_ranges(t);
  if (ranges.empty()) return;
  PositionMap map(t);
  QTextCursor cursor(e->document());
  // Groups all the format changes into one undo step.
  cursor.beginEditBlock();
  for (const ColourRange& r : ranges) {
    const int from = map.at(r.start);
    const int to = map.at(r.start + r.length);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(qcolour(r.colour));
    // Merging changes only the properties set here, so weight, italics, underline and strike-out
    // are given for every range to override what was there before.
    f.setFontWeight(r.styles & kStyleBold ? QFont::Bold : QFont::Normal);
    f.setFontItalic((r.styles & kStyleItalic) != 0);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    cursor.mergeCharFormat(f);
  }
  cursor.endEditBlock();
}

void TZRNRichEdit::SCROLLTOEND() {
  QTextEdit* e = editor();
  if (!e) return;
  QTextCursor c = e->textCursor();
  // Moving the caret to the end takes the view with it and drops any selection.
  c.movePosition(QTextCursor::End);
  e->setTextCursor(c);
}

void TZRNRichEdit::ColorChanged() {
  apply_standard_colours(widget(), is_automatic_colour(Color()) ? clWindow : Color(), {QPalette::Base},
                         Font().Color, {QPalette::Text});
}

// The text colour belongs to the font, so a font change needs the palette set again.
void TZRNRichEdit::FontChanged() { ColorChanged(); }

}  // namespace zrn
