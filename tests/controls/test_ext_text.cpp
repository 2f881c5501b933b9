// The markup label: block tags into characters, the tag search on UTF-8 text, links and their
// rectangles from a paint, a click after the link list was rebuilt, and the line cap.
#include <QPainter>

#include "controls/ext_text.h"
#include "controls/markup_text.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

TEST(MarkupText, BlockTagsAndFields) {
  EXPECT_EQ(markup_label_text("<br>a<BR><br>b\n<tab>c"), "a\r \rb\tc");
  EXPECT_EQ(markup_label_text("<h1>Title</H1>text"), "<S1>Title</S>\rtext");
  EXPECT_EQ(markup_field("a\rb\rc", 2, '\r'), "b");
  EXPECT_EQ(markup_field("a\rb", 3, '\r'), "");
  EXPECT_EQ(markup_field(" HREF = x=y", 2, '='), " x");
  EXPECT_EQ(markup_field("nothing", 2, '='), "");
}

// Letters outside ASCII keep their bytes: the positions found are those of the text itself.
TEST(MarkupText, TagSearchFoldsAsciiOnly) {
  EXPECT_EQ(find_first_format_tag("straße <b>x</b>"), std::string("straße ").size() + 1);
  EXPECT_EQ(find_first_format_tag("ǅ<i>"), std::string("ǅ").size() + 1);
  EXPECT_EQ(find_first_format_tag("<color=red>"), 1u);
  EXPECT_EQ(find_first_format_tag("<x> plain"), 0u);
  EXPECT_EQ(markup_label_text("ßß<p>x"), "ßß\rx");
}

class ExtTextControl : public SurfaceFixture {};

TEST_F(ExtTextControl, LinksFromPaintAndStaleHoverIsIgnored) {
  auto* t = add<TZRNExtText>(10, 10, 300, 40);
  t->SetCaption("Go <a href=one>first</a> and <A HREF = two=x>second</A><br>"
                "<a href=three>split");
  std::vector<std::string> clicks;
  t->OnAnchorClick = [&](TComponent*, const std::string& link) { clicks.push_back(link); };
  show();
  (void)image(t);  // a paint builds the link list
  ASSERT_EQ(t->links().size(), 3u);
  EXPECT_EQ(t->links()[0].link, "one");
  EXPECT_EQ(t->links()[1].link, "two");
  EXPECT_EQ(t->links()[2].link, "three");  // ends with its line
  const TRect second = t->links()[1].rect;
  EXPECT_GT(second.Left, t->links()[0].rect.Right);
  t->MouseMove(0, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
  EXPECT_EQ(t->hovered_link(), 1);
  t->Click();
  EXPECT_EQ(clicks, std::vector<std::string>{"two"});
  // A measuring pass empties the list; the hovered index from before must not be used.
  t->SetAutoSize(true);
  EXPECT_TRUE(t->links().empty());
  t->Click();
  EXPECT_EQ(clicks.size(), 1u);
  t->CMMouseLeave();
  EXPECT_EQ(t->hovered_link(), -1);
}

TEST_F(ExtTextControl, LinesAreCappedAndHeadingsGrow) {
  auto* t = add<TZRNExtText>(0, 0, 10, 10);
  std::string many = "<b>x</b>";
  for (int i = 0; i < 300; ++i) many += "<br>line";
  t->SetCaption(many);
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter p(&scratch);
  TCanvas canvas(&p);
  TRect r = Rect(0, 0, 1000, 100000);
  t->SetAutoSize(true);
  t->DODRAWTEXT(canvas, r, true);
  canvas.Font = t->Font();
  const int line = canvas.TextHeight("line");
  EXPECT_EQ(r.Bottom, 255 * line + 2);
  t->SetCaption("<h1>Big</h1>small");
  TRect h = Rect(0, 0, 1000, 1000);
  t->DODRAWTEXT(canvas, h, true);
  EXPECT_GT(h.Bottom - 2, 2 * line);  // the heading line is taller than a plain one
}

}  // namespace
}  // namespace zrn::test
