// The colouring of script source: the ranges of a few lines against the token rules, and a
// RICHEDIT that applies them to its document (positions counted in characters, not bytes).
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

#include "controls/rich_edit.h"
#include "controls/script_colouring.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

constexpr int32_t kLabel = 0x800000, kComment = 0x008000, kDirective = 0x0000FF, kKeyword = 0,
                  kIdent = 0xFF0000, kVar = 0x0000FF, kNum = 0xFF00FF, kOther = 0;
constexpr uint8_t B = kStyleBold, I = kStyleItalic;

struct Case {
  const char* label;
  const char* text;
  std::vector<ColourRange> ranges;  // after the first, whole-text range
};

// Each token is one range with its colour and styles; blanks are no token; a command counts only
// as the first word of a line; "@" and "%" always take at least one character.
TEST(ScriptColouring, RangesPerLine) {
  const Case cases[] = {
      {"label.from_colon", "  :Loop", {{2, 5, kLabel, B}}},
      {"comment.rem", "rem x", {{0, 5, kComment, I}}},
      {"comment.hash_word", "#note a", {{0, 7, kComment, I}}},
      {"directive.then_ident", "#INCLUDE file", {{0, 8, kDirective, B}, {9, 4, kIdent, 0}}},
      {"command.first_word_any_case", "dialog create,Title",
       {{0, 6, kKeyword, B}, {7, 6, kIdent, 0}, {13, 1, kOther, 0}, {14, 5, kIdent, 0}}},
      {"command.not_second_word", "x dialog", {{0, 1, kIdent, 0}, {2, 6, kIdent, 0}}},
      {"variable.named", "%%counter", {{0, 9, kVar, 0}}},
      {"variable.one_char_then_ident", "%1x", {{0, 2, kVar, 0}, {2, 1, kIdent, 0}}},
      {"function.known_and_unknown", "@len(%a) @foo",
       {{0, 4, kKeyword, B}, {4, 1, kOther, 0}, {5, 2, kVar, 0}, {7, 1, kOther, 0}, {9, 4, kIdent, 0}}},
      {"number.hex_and_decimal", "$FF+12.5", {{0, 3, kNum, 0}, {3, 1, kOther, 0}, {4, 4, kNum, 0}}},
      {"number.dollar_not_hex", "$G", {{0, 1, kOther, 0}, {1, 1, kIdent, 0}}},
      {"string.closed_and_open", "\"a b\" \"c", {{0, 5, kIdent, 0}, {6, 2, kIdent, 0}}},
      // Regression: an "@" or "%" with nothing after it must still end the pass.
      {"at.alone_is_one_char", "x @", {{0, 1, kIdent, 0}, {2, 1, kIdent, 0}}},
      {"percent.alone_at_end", "%", {{0, 1, kVar, 0}}},
      {"multibyte.one_char", "x\xC3\xA9", {{0, 1, kIdent, 0}, {1, 2, kOther, 0}}},
      {"lines.each_own_first", "if x\nend", {{0, 2, kKeyword, B}, {3, 1, kIdent, 0}, {5, 3, kKeyword, B}}},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    std::vector<ColourRange> expected{{0, text.size(), kWindowTextColour, 0}};
    expected.insert(expected.end(), c.ranges.begin(), c.ranges.end());
    EXPECT_EQ(script_colour_ranges(text), expected) << c.label;
  }
  EXPECT_TRUE(script_colour_ranges("").empty()) << "an empty text requests no formatting";
}

// The document gets the colours at character positions: a two-byte character before a token
// moves it by one position, not two; the caret ends behind the text; GET reads lines with a
// break after each.
TEST(ScriptColouring, RichEditAppliesRanges) {
  ui_app();
  TForm form(nullptr);
  auto* e = new TZRNRichEdit(&form);
  e->SetParent(&form);
  e->ScriptSyntax = true;
  e->SETCODEZRN("\xC3\xA9 @len\r\n:Top");
  QTextEdit* w = e->editor();
  ASSERT_EQ(w->toPlainText(), QString::fromUtf8("\xC3\xA9 @len\n:Top"));
  auto format_at = [&](int pos) {
    QTextCursor c(w->document());
    c.setPosition(pos + 1);  // the format of the character before the cursor
    return c.charFormat();
  };
  EXPECT_EQ(format_at(2).foreground().color(), QColor(0, 0, 0)) << "@ of @len";
  EXPECT_EQ(format_at(2).fontWeight(), QFont::Bold);
  EXPECT_EQ(format_at(7).foreground().color(), QColor(0, 0, 0x80)) << "label colour $800000";
  EXPECT_EQ(format_at(7).fontWeight(), QFont::Bold);
  EXPECT_EQ(w->textCursor().position(), w->toPlainText().size());
  EXPECT_EQ(e->LinesText(), "\xC3\xA9 @len\n:Top\n");
  EXPECT_EQ(e->Font().Name, "Consolas");
  EXPECT_EQ(e->Font().Size, 10);
}

}  // namespace
}  // namespace zrn::test
