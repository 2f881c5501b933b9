// The picture elements drawn on a form and read back from a grab: a BITMAP at its size, stretched
// and auto-sized; a BITBTN's glyph placement, its transparent bottom-left colour, the disabled
// copy that keeps the original mask, and its caption under the glyph.
#include <QBuffer>
#include <QImage>

#include "controls/bit_button.h"
#include "controls/bitmap_element.h"
#include "controls/mouse_over.h"
#include "engine/dialog_services.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

std::string png_bytes(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return data.toStdString();
}

// A square glyph of `fill` with a magenta bottom-left pixel and a grey stripe (128) in row 4.
QImage glyph(int size, QRgb fill) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(fill);
  for (int x = 0; x < size; ++x) img.setPixel(x, 4, qRgb(128, 128, 128));
  img.setPixel(0, size - 1, qRgb(255, 0, 255));
  img.setPixel(5, size - 1, qRgb(255, 0, 255));
  return img;
}

class PictureElements : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    form->SetColor(clWhite);
  }
};

TEST_F(PictureElements, BitmapNaturalStretchedAndAutoSized) {
  auto* natural = add<TZRNBitmap>(10, 10, 100, 100);
  auto* stretched = add<TZRNBitmap>(120, 10, 64, 64);
  auto* sized = add<TZRNBitmap>(200, 10, 100, 100);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  ASSERT_TRUE(natural->load_picture_bytes(png_bytes(red)));
  stretched->SETSTRETCH(true);
  ASSERT_TRUE(stretched->load_picture_bytes(png_bytes(red)));
  sized->SETAUTOSIZE(true);
  QImage wide(48, 32, QImage::Format_RGB32);
  wide.fill(qRgb(0, 0, 255));
  ASSERT_TRUE(sized->load_picture_bytes(png_bytes(wide)));
  show();
  EXPECT_EQ(sized->Width(), 48);
  EXPECT_EQ(sized->Height(), 32);
  EXPECT_EQ(sized->Left(), 200);
  const QImage n = image(natural);
  EXPECT_EQ(n.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(n.pixel(16, 16), qRgb(255, 255, 255));  // the surface shows where the picture ends
  const QImage s = image(stretched);
  EXPECT_EQ(s.pixel(63, 63), qRgb(255, 0, 0));
  EXPECT_EQ(image(sized).pixel(47, 31), qRgb(0, 0, 255));
  EXPECT_TRUE(natural->picture_loaded);
  EXPECT_EQ(natural->Picture.Bitmap.depth(), 24);
}

TEST_F(PictureElements, BitBtnGlyphPlacementMaskAndCaption) {
  auto* plain = add<TZRNBitBtn>(10, 10, 40, 40);
  auto* captioned = add<TZRNBitBtn>(60, 10, 40, 60);
  ASSERT_TRUE(plain->load_picture_bytes(png_bytes(glyph(32, qRgb(0, 128, 0)))));
  ASSERT_TRUE(captioned->load_picture_bytes(png_bytes(glyph(32, qRgb(0, 128, 0)))));
  captioned->SETCAPTION("Go");
  show();
  const QImage p = image(plain);
  EXPECT_EQ(p.pixel(4, 4 + 5), qRgb(0, 128, 0));   // drawn at (4, 4)
  EXPECT_EQ(p.pixel(3, 10), qRgb(255, 255, 255));
  // The bottom-left colour is transparent wherever it occurs.
  EXPECT_EQ(p.pixel(4 + 5, 4 + 31), qRgb(255, 255, 255));
  const QImage c = image(captioned);
  EXPECT_EQ(c.pixel(4, 2 + 5), qRgb(0, 128, 0));   // with a caption at (4, 2)
  int dark_rows = 0;
  for (int y = 36; y < 60; ++y)
    for (int x = 0; x < 40; ++x)
      if (qGray(c.pixel(x, y)) < 128) { ++dark_rows; break; }
  EXPECT_GT(dark_rows, 3);  // the caption lies under the glyph
}

// A grey stripe grays to the same value as magenta's bottom-left pixel would: the mask comes
// from the original glyph, so the stripe stays visible and only magenta is a hole.
TEST_F(PictureElements, DisabledGlyphKeepsOriginalMask) {
  auto* b = add<TZRNBitBtn>(10, 10, 40, 40);
  QImage g = glyph(32, qRgb(0, 128, 0));
  g.setPixel(0, 31, qRgb(128, 128, 128));  // bottom-left grey: the stripe has the key colour
  ASSERT_EQ(qGray(qRgb(164, 120, 80)), 128);
  for (int x = 0; x < 32; ++x) g.setPixel(x, 8, qRgb(164, 120, 80));
  ASSERT_TRUE(b->load_picture_bytes(png_bytes(g)));
  b->SetEnabled(false);
  show();
  const QImage d = b->disabled_glyph();
  EXPECT_EQ(qAlpha(d.pixel(3, 4)), 0);  // the key colour is a hole
  EXPECT_EQ(qAlpha(d.pixel(3, 20)), 255);
  EXPECT_EQ(qAlpha(d.pixel(3, 8)), 255);  // grays to the key's grey, still opaque
  const QImage shown = image(b);
  const QRgb body = shown.pixel(4 + 3, 4 + 20);
  EXPECT_EQ(qRed(body), qGreen(body));  // grey
  EXPECT_GT(qGray(body), qGray(qRgb(0, 128, 0)));  // lightened
}

// The mouse-over hand-over: without an enter handler a BITMAP takes no part; from one BITBTN
// to the next the first one's leave comes before the second one's enter; a freed holder is
// forgotten.
TEST_F(PictureElements, MouseOverHandOver) {
  MOUSEINCONTROL = nullptr;
  std::string log;
  auto* quiet = add<TZRNBitmap>(0, 0, 30, 30);
  auto* a = add<TZRNBitBtn>(40, 0, 30, 30);
  auto* b = add<TZRNBitBtn>(80, 0, 30, 30);
  auto* pic = add<TZRNBitmap>(120, 0, 30, 30);
  for (auto [c, name] : {std::pair<TControl*, std::string>{a, "a"}, {b, "b"}, {pic, "p"}}) {
    c->OnMouseEnter = [&log, name](TComponent*) { log += name + "+ "; };
    c->OnMouseLeave = [&log, name](TComponent*) { log += name + "- "; };
  }
  quiet->MouseMove(0, 5, 5);
  EXPECT_EQ(mouse_over_holder(), nullptr);
  a->MouseMove(0, 5, 5);
  b->MouseMove(0, 5, 5);
  pic->MouseMove(0, 5, 5);
  EXPECT_EQ(log, "a+ a- b+ b- p+ ");
  EXPECT_EQ(mouse_over_holder(), pic);
  delete pic;
  EXPECT_EQ(mouse_over_holder(), nullptr);
  a->MouseMove(0, 5, 5);
  EXPECT_EQ(log, "a+ a- b+ b- p+ a+ ");
  MOUSEINCONTROL = nullptr;
}

}  // namespace
}  // namespace zrn::test
