/*
 * Shows one text in one of two Qt widgets: a QLineEdit, or a QPlainTextEdit while returns are
 * wanted and no password is set. Setters store a flag and then call apply_flags, which pushes the
 * flags into the current widget; the two flags that decide the widget's kind go through rebuild,
 * which swaps the widget and carries text and caret across. After the constructor exactly one of
 * m_line and m_plain is set, and the other methods branch on that. Text enters with its line
 * breaks already turned into LF.
 */
#include "controls/edit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

#include "controls/standard_colours.h"

namespace zrn {
namespace {

// Return and Tab count as plain keys only without these modifiers; with one held, KeyDown leaves
// them to the inherited handler, except for OnEnterKey, which ignores modifiers.
constexpr TShiftState kShiftKeys = ssShift | ssAlt | ssCtrl | ssMeta;

// A single-line edit without horizontal scrolling takes no more text than it shows; shortening
// stays allowed, so a text the script set too long can still be edited down.
class FitValidator : public QValidator {
 public:
  // The edit is also the validator's QObject parent, so deleting the edit deletes the validator
  // and m_edit does not dangle.
  explicit FitValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {}
  State validate(QString& input, int&) const override {
    if (input.size() <= m_edit->text().size()) return Acceptable;
    // The input holds the real characters even in password mode, so the width is taken from as
    // many asterisks as there are characters.
    const QString shown = m_edit->echoMode() == QLineEdit::Password ? QString(input.size(), QChar('*')) : input;
    const QMargins m = m_edit->textMargins();
    const int room = m_edit->contentsRect().width() - m.left() - m.right() - 4;
    return QFontMetrics(m_edit->font()).horizontalAdvance(shown) <= room ? Acceptable : Invalid;
  }

 private:
  QLineEdit* m_edit;
};

// The length is passed along, so a zero byte inside the string does not end the text early.
QString from_utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Example: "a\r\nb\rc" becomes "a\nb\nc". The result is at most as long as the input, so the
// reserved size suffices.
std::string lf_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skips the LF of a CR LF pair, which would otherwise give two breaks. The bounds test
      // covers a CR as the last character.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// make_line must come first: adopt_widget and the height both need the widget it stores in m_line.
TZRNEdit::TZRNEdit(TComponent* owner) : TWinControl(owner) {
  make_line(QString());
  adopt_widget(m_line);
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, m_line->sizeHint().height());
}

// Every change of the text (the user's and the script's) reaches OnChange; the dialog tells the
// two apart by the text the script recorded.
void TZRNEdit::make_line(const QString& text) {
  auto* e = new QLineEdit();
  // Set before the signal is connected, so the first text raises no OnChange.
  e->setText(text);
  QObject::connect(e, &QLineEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
  m_line = e;
  // Clearing the other pointer keeps just one set; multi_line() reads nothing but m_plain.
  m_plain = nullptr;
}

void TZRNEdit::make_plain(const QString& text) {
  auto* e = new QPlainTextEdit();
  e->setPlainText(text);
  QObject::connect(e, &QPlainTextEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
  m_plain = e;
  m_line = nullptr;
}

// A password overrides wanted returns: with both flags on the edit is a single line, and dropping
// the password later makes it multi-line without another SETWANTRETURNS.
void TZRNEdit::rebuild() {
  const bool want_plain = m_want_returns && !m_password;
  // The kind stays, but the flags still have to be applied: a password switched on in a single
  // line changes its echo mode.
  if (want_plain == multi_line()) {
    apply_flags();
    return;
  }
  // Text and caret are read now because make_plain and make_line overwrite the pointers to the old
  // widget.
  const QString text = qtext();
  const int caret = m_plain ? m_plain->textCursor().position() : m_line->cursorPosition();
  // The change signal of the new widget's first text is not a change of the element's text.
  const TNotifyEvent on_change = std::move(OnChange);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  OnChange = nullptr;
  if (want_plain) {
    make_plain(text);
    replace_widget(m_plain);
    // The text area of a QPlainTextEdit is a separate viewport widget that receives the mouse
    // events, so it has to be watched too.
    watch_inner_widget(m_plain->viewport());
  } else {
    make_line(text);
    replace_widget(m_line);
  }
  OnChange = on_change;
  // The new widget starts with Qt's defaults; flags and colours must be set again.
  apply_flags();
  ColorChanged();
  if (m_plain) {
    QTextCursor c = m_plain->textCursor();
    // QTextCursor refuses a position beyond the end of the document, hence the limit.
    c.setPosition(std::min<int>(caret, static_cast<int>(text.size())));
    m_plain->setTextCursor(c);
  } else {
    m_line->setCursorPosition(caret);
  }
}

// Can be called at any time and repeatedly. Flags that mean nothing to the current widget, such as
// scroll bars on a single line, stay stored and take effect after a swap.
void TZRNEdit::apply_flags() {
  if (m_line) {
    m_line->setEchoMode(m_password ? QLineEdit::Password : QLineEdit::Normal);
    // The password character is "*", whatever the style would draw.
    m_line->setStyleSheet(m_password ? QStringLiteral("lineedit-password-character: 42") : QString());
    m_line->setReadOnly(m_read_only);
    m_line->setPlaceholderText(m_hint);
    // Acts only when the wanted and the present state differ, so repeated calls do not pile up
    // validators owned by the edit.
    if (m_word_wrap != (m_line->validator() != nullptr)) {
      delete m_line->validator();
      m_line->setValidator(m_word_wrap ? new FitValidator(m_line) : nullptr);
    }
  } else if (m_plain) {
    m_plain->setReadOnly(m_read_only);
    m_plain->setPlaceholderText(m_hint);
    m_plain->setTabChangesFocus(!m_want_tabs);
    m_plain->setLineWrapMode(m_word_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The bars are shown permanently or not at all. Lines wrapped to the widget's width need no
    // horizontal bar, so scroll bars with word wrap give the vertical one only.
    m_plain->setVerticalScrollBarPolicy(m_scroll_bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_plain->setHorizontalScrollBarPolicy(m_scroll_bars && !m_word_wrap ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
  }
}

QString TZRNEdit::qtext() const {
  if (m_plain) return m_plain->toPlainText();
  return m_line ? m_line->text() : QString();
}

std::string TZRNEdit::Text() const { return qtext().toStdString(); }

void TZRNEdit::SetText(const std::string& text) {
  const QString t = from_utf8(lf_line_breaks(text));
  if (m_plain) {
    // setPlainText resets caret and undo history and signals a change even for an equal text. The
    // comparison works because t already has LF breaks, as toPlainText does.
    if (m_plain->toPlainText() != t) m_plain->setPlainText(t);
  } else if (m_line) {
    m_line->setText(t);
  }
}

void TZRNEdit::SETWORDWRAP(bool value) {
  if (value == m_word_wrap) return;
  m_word_wrap = value;
  apply_flags();
}

void TZRNEdit::SETWANTRETURNS(bool value) {
  if (value == m_want_returns) return;
  m_want_returns = value;
  rebuild();
}

void TZRNEdit::SETWANTTABS(bool value) {
  if (value == m_want_tabs) return;
  m_want_tabs = value;
  apply_flags();
}

void TZRNEdit::SETSCROLLBARS(bool value) {
  if (value == m_scroll_bars) return;
  m_scroll_bars = value;
  apply_flags();
}

void TZRNEdit::SCROLLTOEND() {
  if (!m_want_returns || !m_plain) return;
  // textCursor() returns a copy; the move shows only once it is set back.
  QTextCursor c = m_plain->textCursor();
  c.movePosition(QTextCursor::End);
  m_plain->setTextCursor(c);
}

void TZRNEdit::SetPasswordChar(bool on) {
  if (on == m_password) return;
  m_password = on;
  rebuild();
}

void TZRNEdit::SetReadOnly(bool on) {
  m_read_only = on;
  apply_flags();
}

void TZRNEdit::SetTextHint(const std::string& hint) {
  m_hint = from_utf8(hint);
  apply_flags();
}

void TZRNEdit::insert_text(const QString& text) {
  // Qt's insert calls also work on read-only widgets, so the flag is checked here.
  if (m_read_only) return;
  if (m_plain) m_plain->insertPlainText(text);
  else if (m_line) m_line->insert(text);
}

// A key set to 0 is used up. A read-only edit uses up Return and Tab as well, although insert_text
// then adds nothing.
void TZRNEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnEnterKey && !m_want_returns && key == vk::kReturn) {
    key = 0;
    OnEnterKey(this);
    return;
  }
  if (m_want_returns && key == vk::kReturn && (shift & kShiftKeys) == 0) {
    insert_text(QStringLiteral("\n"));
    key = 0;
    return;
  }
  // The multi-line widget types a wanted Tab itself; the single line would move the focus.
  if (m_want_tabs && m_line && key == vk::kTab && (shift & kShiftKeys) == 0) {
    insert_text(QStringLiteral("\t"));
    key = 0;
    return;
  }
  TWinControl::KeyDown(key, shift);
}

bool TZRNEdit::WantsKey(uint16_t key, TShiftState shift) const {
  // Must match the first test in KeyDown, which handles the same key.
  if (key == vk::kReturn && OnEnterKey && !m_want_returns) return true;
  if (key == vk::kTab) return (dialog_code() & 2) != 0;
  return TWinControl::WantsKey(key, shift);
}

// Examples: 0x89 with neither flag, 0x8D with returns, 0x8B with tabs, 0x8F with both.
uint32_t TZRNEdit::dialog_code() const {
  // What a standard edit answers: it wants arrows and characters; multi-line ones all keys.
  uint32_t code = 0x1 | 0x8 | 0x80 | (m_want_returns ? 0x4 : 0);
  return m_want_tabs ? code | 0x2 : code & ~0x2u;
}

void TZRNEdit::ColorChanged() {
  QWidget* w = widget();
  apply_standard_colours(w, is_automatic_colour(Color()) ? clWindow : Color(), {QPalette::Base},
                         Font().Color, {QPalette::Text});
}

// The text colour comes from the font, so a new font means setting the colours again.
void TZRNEdit::FontChanged() { ColorChanged(); }

}  // namespace zrn
