// TZRNEdit: the EDIT element. A single line over QLineEdit; once it wants returns (MULTI) it is
// multi-line over QPlainTextEdit, the hosted widget being swapped with everything it showed.
// Texts use LF line breaks; CR LF and lone CR given to it become LF.
#pragma once

#include <QString>

#include "controls/save_key.h"
#include "controls/script_text_mark.h"
#include "platform/ui/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace zrn {

class TZRNEdit : public TWinControl, public TScriptTextMark, public TSaveKeyHolder {
 public:
  explicit TZRNEdit(TComponent* owner);
  std::string Text() const;
  void SetText(const std::string& text);
  std::string current_text() const override { return Text(); }

  bool WordWrap() const { return m_word_wrap; }
  bool WantReturns() const { return m_want_returns; }
  bool WantTabs() const { return m_want_tabs; }
  bool ScrollBars() const { return m_scroll_bars; }
  void SETWORDWRAP(bool value);
  void SETWANTRETURNS(bool value);
  void SETWANTTABS(bool value);
  void SETSCROLLBARS(bool value);
  // Caret behind the last character (multi-line edits only).
  void SCROLLTOEND();

  // A password edit shows "*" for every character. It stays on one line, since the multi-line
  // widget cannot mask its text.
  bool PasswordChar() const { return m_password; }
  void SetPasswordChar(bool on);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool on);
  void SetTextHint(const std::string& hint);
  bool multi_line() const { return m_plain != nullptr; }
  // Enter pressed in an edit without WantReturns (the ENTER option).
  TNotifyEvent OnEnterKey;

  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool WantsKey(uint16_t key, TShiftState shift) const override;
  // The dialog-code answer: bit 2 (wants Tab) follows WantTabs.
  uint32_t dialog_code() const;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  void rebuild();  // the hosted widget's kind follows WantReturns and the password flag
  void make_line(const QString& text);
  void make_plain(const QString& text);
  void apply_flags();
  void insert_text(const QString& text);
  QString qtext() const;

  QLineEdit* m_line = nullptr;
  QPlainTextEdit* m_plain = nullptr;
  bool m_word_wrap = false, m_want_returns = false, m_want_tabs = false, m_scroll_bars = false;
  bool m_password = false, m_read_only = false;
  QString m_hint;
};

// CR LF and lone CR turned into LF.
std::string lf_line_breaks(std::string_view text);

}  // namespace zrn
