// Dialog appearance through the dialog's own steps, in-process on the offscreen platform: the
// palette and background a shown dialog gets from its colour, an element added to a shown dialog
// styled at once, the dark-mode switch over every kind of element, and the INVISIBLE shape.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>

#include "controls/edit.h"
#include "controls/progress_bar.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/appearance.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

using test::pixel_of;

TColor rgb_of(const QColor& c) { return rgb_colour(c.red(), c.green(), c.blue()); }
TColor role(const TControl* c, QPalette::ColorRole r) { return rgb_of(c->widget()->palette().color(QPalette::Active, r)); }

// DIALOG ADD's argument block: each item followed by a NUL.
std::string block(std::initializer_list<const char*> items) {
  std::string b;
  for (const char* i : items) {
    b += i;
    b += '\0';
  }
  return b;
}

class Hosted : public TWinControl {
 public:
  Hosted(TComponent* owner, QWidget* w) : TWinControl(owner) { adopt_widget(w); }
};

class DialogAppearance : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
  }
  void run(const std::string& script, const std::function<void(TZRNDialog&)>& look) {
    test::run_with_groups(script, {&dialogs_group()}, {}, [&](test::RunResult&) {
      TZRNDialog* d = dialog_at(0);
      ASSERT_NE(d, nullptr);
      look(*d);
    });
  }
  static TColor background(TZRNDialog& d) { return pixel_of(d.container_widget()->grab().toImage(), 150, 80); }
};

// The dialog's background and the palette of its window and of an EDIT with automatic colours.
TEST_F(DialogAppearance, DarkAndLightDialogs) {
  struct Row { const char* label; const char* styles; TColor background; bool dark; };
  const Row rows[] = {
      {"dark_style", ",DARK", 0x202020, true},
      {"dark_colour", ",COLOR $2B2B2B", 0x2B2B2B, true},
      {"light_colour", ",COLOR $C0C0C0", 0xC0C0C0, false},
      {"system", "", 0xECECEC, false},
  };
  for (const Row& r : rows) {
    run(std::string("DIALOG CREATE,A,-1,0,300,200") + r.styles +
            "\nDIALOG ADD,EDIT,E1,10,10,100,20\nDIALOG ADD,EDIT,E2,40,10,100,20\nDIALOG SHOW\n",
        [&](TZRNDialog& d) {
          const QPalette& expected = fixed_palette(r.dark);
          EXPECT_EQ(background(d), r.background) << r.label;
          EXPECT_EQ(role(&d, QPalette::Window), rgb_of(expected.color(QPalette::Window))) << r.label;
          TControl* e = d.element("E1");
          EXPECT_EQ(role(e, QPalette::Text), r.dark ? clWhite : clBlack) << r.label;
          // DARK gives new edits the dark field colour; otherwise they show the appearance's.
          const TColor base = std::string(r.styles) == ",DARK" ? 0x2B2B2B : rgb_of(expected.color(QPalette::Base));
          EXPECT_EQ(role(e, QPalette::Base), base) << r.label;
        });
  }
}

TEST_F(DialogAppearance, ElementAddedToShownDialog) {
  run("DIALOG CREATE,A,-1,0,300,200,COLOR $2B2B2B\nDIALOG SHOW\nDIALOG ADD,EDIT,Late,10,10,100,20\n",
      [](TZRNDialog& d) { EXPECT_EQ(role(d.element("Late"), QPalette::Text), clWhite); });
}

// DIALOG SET,,DARK and LIGHT: automatic field colours become the dark field colour and back,
// combo boxes going back to the window colour, progress bars to the system colours; chosen
// colours stay; the dialog's own colours are saved and restored.
TEST_F(DialogAppearance, DarkModeSwitchWalksEveryElement) {
  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Walk", -1, 0, 300, 200, "");
  auto host = [&](QWidget* w, TWinControl* parent) {
    auto* c = new Hosted(&d, w);
    c->SetParent(parent);
    return c;
  };
  Hosted* combo = host(new QComboBox(), &d);
  Hosted* list = host(new QListWidget(), &d);
  Hosted* inner = host(new QLineEdit(), list);  // a field inside another control
  auto* edit = new TZRNEdit(&d);
  edit->SetParent(&d);
  auto* red = new TZRNEdit(&d);
  red->SetParent(&d);
  red->SetColor(0x0000FF);
  auto* bar = new TZRNProgress(&d);
  bar->SetParent(&d);
  auto* green_bar = new TZRNProgress(&d);
  green_bar->SetParent(&d);
  green_bar->SETBARCOLOR(0x00FF00);
  d.SETDARKMODE(true);
  EXPECT_EQ(bar->BarColor(), 0x2B2B2B);
  EXPECT_EQ(bar->SelectionColor(), 0xD77800);
  EXPECT_EQ(green_bar->BarColor(), 0x00FF00);
  EXPECT_EQ(green_bar->SelectionColor(), clDefault);
  EXPECT_EQ(d.Color(), 0x202020);
  EXPECT_EQ(d.Font().Color, 0xFFFFFF);
  EXPECT_EQ(combo->Color(), 0x2B2B2B);
  EXPECT_EQ(list->Color(), 0x2B2B2B);
  EXPECT_EQ(inner->Color(), 0x2B2B2B) << "the walk goes into the controls' children";
  EXPECT_EQ(edit->Color(), 0x2B2B2B);
  EXPECT_EQ(red->Color(), 0x0000FF);
  EXPECT_EQ(role(edit, QPalette::Base), 0x2B2B2B) << "shown at once";
  d.SETDARKMODE(false);
  EXPECT_EQ(d.Color(), clDefault);
  EXPECT_EQ(d.Font().Color, clWindowText);
  EXPECT_EQ(combo->Color(), clWindow);
  EXPECT_EQ(list->Color(), clDefault);
  EXPECT_EQ(edit->Color(), clDefault);
  EXPECT_EQ(red->Color(), 0x0000FF);
  EXPECT_EQ(bar->BarColor(), clBtnFace);
  EXPECT_EQ(bar->SelectionColor(), clHighlight);
  EXPECT_FALSE(d.dark_face);
  // A colour of its own is kept, and the dark-face flag says so.
  d.SetColor(0x00FF00);
  d.SETDARKMODE(true);
  EXPECT_EQ(d.Color(), 0x00FF00);
  EXPECT_FALSE(d.dark_face);
}

// The same switch over the script's own standard elements, shown: their widgets take the dark
// field colour at once and give it back.
TEST_F(DialogAppearance, DarkModeSwitchOnStandardElements) {
  run("DIALOG CREATE,A,-1,0,300,250\nDIALOG ADD,COMBO,C1,10,10,100,20,a|b\n"
      "DIALOG ADD,LIST,L1,40,10,100,60\nDIALOG ADD,SPIN,S1,110,10,80,24\nDIALOG ADD,CHECK,K1,140,10,80,20,x\n"
      "DIALOG SHOW\nDIALOG SET,,DARK\n",
      [](TZRNDialog& d) {
        for (const char* name : {"C1", "L1", "S1"}) EXPECT_EQ(d.element(name)->Color(), 0x2B2B2B) << name;
        EXPECT_EQ(role(d.element("L1"), QPalette::Base), 0x2B2B2B);
        EXPECT_EQ(role(d.element("S1"), QPalette::Base), 0x2B2B2B);
        EXPECT_NE(d.element("K1")->Color(), 0x2B2B2B);
        d.SETDARKMODE(false);
        EXPECT_EQ(d.element("C1")->Color(), clWindow);
        EXPECT_EQ(d.element("L1")->Color(), clDefault);
        EXPECT_EQ(d.element("S1")->Color(), clDefault);
      });
}

// A named style as a frame's one style item: the dialog's font with the style's flags, the
// background when given and the text colour always (here none: -1); an unknown word is 16.
TEST_F(DialogAppearance, NamedStyleOnFrames) {
  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Styles", -1, 0, 300, 200, "");
  TStyle bold;
  bold.name = "Bold";
  bold.background = 0x00FFFF;
  bold.bold = true;
  d.styles.push_back(bold);
  ERRNO = 0;
  d.CREATECONTROL(block({"GROUP", "G1", "10", "10", "100", "40", "Cap", "", "bold"}));
  d.CREATECONTROL(block({"RADIO", "R1", "60", "10", "100", "", "Pick", "a|b", "", "", "Bold"}));
  EXPECT_EQ(ERRNO, 0);
  for (const char* name : {"G1", "R1"}) {
    TControl* c = d.element(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->Color(), 0x00FFFF) << name;
    EXPECT_EQ(c->Font().Color, -1) << name;
    EXPECT_TRUE(c->Font().Style & fsBold) << name;
  }
  d.CREATECONTROL(block({"LINE", "L1", "120", "10", "100", "2", "Nosuch"}));
  EXPECT_EQ(ERRNO, 16);
  EXPECT_NE(d.element("L1"), nullptr);
}

// The window shows the strip above its client area and every visible element's rectangle; a
// frame's rectangle holds the elements inside it.
TEST_F(DialogAppearance, InvisibleShape) {
  run("DIALOG CREATE,S,-1,0,300,200,INVISIBLE\n"
      "DIALOG ADD,GROUP,G1,10,10,150,80,Frame\nDIALOG ADD,BUTTON,B1,30,20,60,24\n"
      "DIALOG ADD,BUTTON,B2,150,200,60,24\nDIALOG HIDE,B2\nDIALOG SHOW\n",
      [](TZRNDialog& d) {
        d.SetClientTopInset(20);  // as a menu bar takes it
        d.DOINVISIBLE();
        const QRegion mask = d.widget()->mask();
        EXPECT_TRUE(mask.contains(QPoint(250, 5))) << "the strip above the client area";
        EXPECT_TRUE(mask.contains(QPoint(10, 30)));
        EXPECT_TRUE(mask.contains(QPoint(159, 109)));
        EXPECT_FALSE(mask.contains(QPoint(160, 60)));
        EXPECT_FALSE(mask.contains(QPoint(100, 110)));
        EXPECT_FALSE(mask.contains(QPoint(210, 180))) << "a hidden element";
        EXPECT_EQ(mask, d.window_region);
      });
}

}  // namespace
}  // namespace zrn
