// TZRNText: the TEXT element, a drawn label: its caption in its font, aligned, word-wrapped on
// request, shortened with an ellipsis at its end or in the middle of a path, on a transparent or
// filled background; "&" marks an accelerator as in other captions.
#pragma once

#include <cstdint>

#include "platform/ui/control.h"

namespace zrn {

enum class TEllipsisType : uint8_t { etNone, etPath, etEnd };

class TZRNText : public TGraphicControl {
 public:
  explicit TZRNText(TComponent* owner);

  TEllipsisType EllipsisType() const { return m_ellipsis; }
  void SETELLIPSISTYPE(TEllipsisType value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool value);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool value);

  // The DrawText flags the caption is drawn with.
  uint32_t text_flags() const;
  void Paint(TCanvas& canvas) override;

 protected:
  void TextChanged() override;
  void FontChanged() override;

 private:
  void adjust_size();

  TEllipsisType m_ellipsis = TEllipsisType::etNone;
  TAlignment m_alignment = TAlignment::taLeftJustify;
  bool m_auto_size = false;
  bool m_transparent = true;
  bool m_word_wrap = false;
};

}  // namespace zrn
