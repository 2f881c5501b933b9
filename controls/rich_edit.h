// TZRNRichEdit: the RICHEDIT element, a multi-line rich-text memo over QTextEdit. With the
// script-syntax flag, text the script sets is coloured as script source: every range of the
// colouring is applied in one edit block, its byte offsets mapped to the document's positions.
#pragma once

#include <string>

#include "platform/ui/control.h"

class QTextEdit;

namespace zrn {

enum class TScrollStyle : uint8_t { ssNone, ssAutoVertical, ssAutoBoth };

class TZRNRichEdit : public TWinControl {
 public:
  explicit TZRNRichEdit(TComponent* owner);

  // Lines.Text: the lines, each followed by a line break (LF).
  std::string LinesText() const;
  void SetLinesText(const std::string& text);
  void ClearLines();
  bool ScriptSyntax = false;
  void SetReadOnly(bool value);
  bool WordWrap() const;
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return m_scroll; }
  void SetScrollBars(TScrollStyle value);

  void SETCODEZRN(const std::string& text);
  void COLORIZEZRN();
  void SCROLLTOEND();

  QTextEdit* editor() const;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  TScrollStyle m_scroll = TScrollStyle::ssAutoBoth;
};

}  // namespace zrn
