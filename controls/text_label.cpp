/*
 * Draws a caption and can keep its width in step with it. Paint derives the DrawText flags from
 * the fields afresh each time, so a setter need only store its value and request a repaint;
 * changes that can alter the measured width go through adjust_size.
 */
#include "controls/text_label.h"

#include <QFontMetrics>

namespace zrn {

TZRNText::TZRNText(TComponent* owner) : TGraphicControl(owner) {
  ParentColor = true;
  SetBounds(0, 0, 65, 17);
}

void TZRNText::SETELLIPSISTYPE(TEllipsisType value) {
  m_ellipsis = value;
  // Automatic sizing would fit the width to the whole caption and leave nothing to shorten; going
  // back to etNone does not switch it on again.
  if (value != TEllipsisType::etNone) m_auto_size = false;
  Invalidate();
}

void TZRNText::SetAlignment(TAlignment value) {
  m_alignment = value;
  Invalidate();
}

void TZRNText::SetAutoSize(bool value) {
  m_auto_size = value;
  adjust_size();
}

void TZRNText::SetTransparent(bool value) {
  m_transparent = value;
  Invalidate();
}

void TZRNText::SetWordWrap(bool value) {
  m_word_wrap = value;
  adjust_size();
  Invalidate();
}

uint32_t TZRNText::text_flags() const {
  uint32_t flags = m_alignment == TAlignment::taCenter ? dt::kCenter
                   : m_alignment == TAlignment::taRightJustify ? dt::kRight : dt::kLeft;
  flags |= m_word_wrap ? dt::kWordBreak : dt::kSingleLine;
  if (m_ellipsis == TEllipsisType::etEnd) flags |= dt::kEndEllipsis;
  if (m_ellipsis == TEllipsisType::etPath) flags |= dt::kPathEllipsis;
  return flags;
}

// An automatically sized text takes the width of its caption; its height stays as placed.
void TZRNText::adjust_size() {
  // Wrapped text is excluded because its line breaks depend on the very width that would be set
  // here.
  if (!m_auto_size || m_word_wrap) return;
  const QFontMetrics fm(Font().to_qfont());
  const QString text = QString::fromUtf8(Caption().data(), static_cast<qsizetype>(Caption().size()));
  // The oversized rectangle keeps the label's present width out of the measurement, and the
  // mnemonic flag leaves the marker out: "&Open" measures as "Open".
  const QRect r = fm.boundingRect(QRect(0, 0, 32767, 32767), Qt::TextShowMnemonic, text);
  SetBounds(Left(), Top(), r.width(), Height());
}

void TZRNText::Paint(TCanvas& canvas) {
  if (!m_transparent) {
    canvas.Brush.Color = is_automatic_colour(effective_colour()) ? clForm : effective_colour();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
  }
  canvas.Font = Font();
  // A named style without a text colour leaves the automatic text colour.
  if (canvas.Font.Color == -1) canvas.Font.Color = clWindowText;
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect r = ClientRect();
  canvas.DrawText(Caption(), r, text_flags());
}

void TZRNText::TextChanged() {
  adjust_size();
  Invalidate();
}

void TZRNText::FontChanged() {
  adjust_size();
  Invalidate();
}

}  // namespace zrn
