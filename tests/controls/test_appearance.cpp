// Dialog appearance on the fixed palettes: the window's appearance from its colour, the standard
// widgets' palettes from their elements' colours (whatever element class hosts them), list boxes
// drawn by TMacDrawer, and the window shape.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include <memory>

#include "controls/appearance.h"
#include "controls/colour_helpers.h"
#include "controls/group_frame.h"
#include "controls/list_drawer.h"
#include "controls/radio_group.h"
#include "platform/ui/appearance.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

// An element over any standard widget, as the standard-control classes are.
class Hosted : public TWinControl {
 public:
  Hosted(TComponent* owner, QWidget* w) : TWinControl(owner) { adopt_widget(w); }
};

TColor rgb_of(const QColor& c) { return rgb_colour(c.red(), c.green(), c.blue()); }
TColor role(const TControl* c, QPalette::ColorRole r) { return rgb_of(c->widget()->palette().color(QPalette::Active, r)); }

const TColor kDarkWindow = rgb_of(fixed_palette(true).color(QPalette::Window));
const TColor kLightWindow = rgb_of(fixed_palette(false).color(QPalette::Window));

class Appearance : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    use_fixed_appearance();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 320, 240);
  }
  template <typename W>
  Hosted* host(TWinControl* parent = nullptr) {
    auto* c = new Hosted(form.get(), new W());
    c->SetParent(parent ? parent : form.get());
    c->SetBounds(10, 10, 120, 60);
    return c;
  }
  static void colours(TControl* c, TColor back, TColor text) {
    c->SetColor(back);
    TFont f = c->Font();
    f.Color = text;
    c->SetFont(f);
  }
  std::unique_ptr<TForm> form;
};

// A colour of its own below brightness 110 is dark, else light; an automatic colour leaves the
// application's appearance, also after a dark one.
TEST_F(Appearance, WindowFollowsItsColour) {
  struct Row { const char* label; TColor colour; bool own_palette; TColor window; };
  const Row rows[] = {
      {"dark", 0x2B2B2B, true, kDarkWindow},
      {"light", 0xC0C0C0, true, kLightWindow},
      {"button_face", clBtnFace, false, kLightWindow},
      {"default_after_dark", clDefault, false, kLightWindow},
  };
  for (const Row& r : rows) {
    form->SetColor(r.colour);
    MACSTYLEDIALOG(*form);
    EXPECT_EQ(form->widget()->testAttribute(Qt::WA_SetPalette), r.own_palette) << r.label;
    EXPECT_EQ(role(form.get(), QPalette::Window), r.window) << r.label;
  }
}

// Each kind of standard widget on a dark dialog: automatic colours show the window's appearance;
// a background of its own brings its own appearance; text colours where the kind shows them,
// never on a combo box.
TEST_F(Appearance, StandardWidgetsRecoloured) {
  form->SetColor(0x202020);
  Hosted* automatic = host<QLineEdit>();
  Hosted* white_edit = host<QLineEdit>();
  colours(white_edit, clWhite, clDefault);
  Hosted* red_text = host<QLineEdit>();
  colours(red_text, clDefault, rgb_colour(255, 0, 0));
  Hosted* combo = host<QComboBox>();
  colours(combo, clDefault, rgb_colour(255, 0, 0));
  Hosted* check = host<QCheckBox>();
  colours(check, clDefault, rgb_colour(0, 255, 0));
  Hosted* memo = host<QPlainTextEdit>();
  colours(memo, rgb_colour(0, 0, 128), rgb_colour(255, 255, 0));
  // A colour the element had before, set on the widget by its class, gives way.
  automatic->widget()->setPalette(fixed_palette(false));
  MACSTYLEDIALOG(*form);
  const QPalette& dark = fixed_palette(true);
  const QPalette& light = fixed_palette(false);
  EXPECT_EQ(role(automatic, QPalette::Base), rgb_of(dark.color(QPalette::Base)));
  EXPECT_EQ(role(automatic, QPalette::Text), clWhite);
  EXPECT_EQ(role(white_edit, QPalette::Base), clWhite) << "own light appearance, white field";
  EXPECT_EQ(role(white_edit, QPalette::Text), clBlack);
  EXPECT_EQ(role(white_edit, QPalette::Window), rgb_of(light.color(QPalette::Window)));
  EXPECT_EQ(role(red_text, QPalette::Text), rgb_colour(255, 0, 0));
  EXPECT_EQ(role(combo, QPalette::Text), clWhite) << "the appearance's text colour";
  EXPECT_EQ(role(combo, QPalette::ButtonText), clWhite);
  EXPECT_EQ(role(check, QPalette::WindowText), rgb_colour(0, 255, 0));
  EXPECT_EQ(role(memo, QPalette::Base), rgb_colour(0, 0, 128));
  EXPECT_EQ(role(memo, QPalette::Text), rgb_colour(255, 255, 0));
  // Disabled text keeps the appearance's dimmed colour.
  EXPECT_EQ(rgb_of(red_text->widget()->palette().color(QPalette::Disabled, QPalette::Text)),
            rgb_of(dark.color(QPalette::Disabled, QPalette::Text)));
}

// A frame with a dark colour of its own on a light dialog gives its buttons the dark appearance.
TEST_F(Appearance, FrameChildrenInheritItsAppearance) {
  auto* radio = new TZRNRadio(form.get());
  radio->SetParent(form.get());
  radio->SetBounds(10, 10, 120, 80);
  radio->SETITEMS({"a", "b"});
  radio->SetColor(0x303030);
  // A list inside a coloured frame shows the frame's appearance, never the frame's colour.
  auto* frame = new TZRNGroup(form.get());
  frame->SetParent(form.get());
  frame->SetBounds(150, 10, 150, 150);
  frame->SetColor(rgb_colour(255, 0, 0));
  Hosted* list = host<QListWidget>(frame);
  MACSTYLEDIALOG(*form);
  EXPECT_EQ(role(radio->Button(0), QPalette::WindowText), clWhite);
  EXPECT_EQ(role(form.get(), QPalette::Window), kLightWindow);
  EXPECT_EQ(role(list, QPalette::Base), rgb_of(fixed_palette(true).color(QPalette::Base)));
}

// List boxes with colours of their own are drawn by TMacDrawer: rows on the list's background
// (the window colour when it has none), the selected row 26 % toward the text colour; a list
// that draws its rows its own way keeps its drawing.
TEST_F(Appearance, ListBoxesDrawnByTheDrawer) {
  Hosted* list = host<QListWidget>();
  auto* lw = static_cast<QListWidget*>(list->widget());
  lw->addItems({QStringLiteral("one"), QStringLiteral("two")});
  colours(list, clDefault, rgb_colour(0, 0, 255));
  Hosted* own_drawing = host<QListWidget>();
  colours(own_drawing, clBlack, clWhite);
  struct Mine : QStyledItemDelegate { using QStyledItemDelegate::QStyledItemDelegate; };
  auto* mine = new Mine(own_drawing->widget());
  static_cast<QListWidget*>(own_drawing->widget())->setItemDelegate(mine);
  Hosted* plain = host<QListWidget>();
  MACSTYLEDIALOG(*form);
  EXPECT_EQ(lw->itemDelegate(), &TMacDrawer::instance());
  EXPECT_EQ(static_cast<QListWidget*>(own_drawing->widget())->itemDelegate(), mine);
  EXPECT_NE(static_cast<QListWidget*>(plain->widget())->itemDelegate(), &TMacDrawer::instance());

  lw->setCurrentRow(1);
  form->Show();
  const QImage img = lw->viewport()->grab().toImage();
  const QRect row0 = lw->visualItemRect(lw->item(0)), row1 = lw->visualItemRect(lw->item(1));
  EXPECT_EQ(pixel_of(img, row0.right() - 2, row0.center().y()), clWhite);
  EXPECT_EQ(pixel_of(img, row1.right() - 2, row1.center().y()), ZRNMIX(clWhite, rgb_colour(0, 0, 255), 26));
  EXPECT_EQ(pixel_of(img, 2, row0.center().y()), clWhite) << "text starts 6 pixels in";
}

// Only the region shows; an empty region shows nothing at all (not the whole window).
TEST_F(Appearance, WindowShape) {
  MACSHAPEDIALOG(*form, QRegion(10, 10, 50, 20));
  EXPECT_TRUE(form->widget()->mask().contains(QPoint(20, 15)));
  EXPECT_FALSE(form->widget()->mask().contains(QPoint(100, 100)));
  MACSHAPEDIALOG(*form, QRegion());
  const QRegion mask = form->widget()->mask();
  EXPECT_FALSE(mask.isEmpty());
  EXPECT_TRUE((mask & QRegion(0, 0, form->Width(), form->Height())).isEmpty());
}

}  // namespace
}  // namespace zrn::test
