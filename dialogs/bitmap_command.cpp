/*
 * CMDBITMAP and FNBITMAP find a BITMAP element by name and choose a handler by word; the handler
 * then reads its own parameters from the Level one after another, so the order of the reads is the
 * syntax. DRAW chooses a second handler in the same way. Lines, shapes and text store the given
 * colours, pen width or font on the element, where a later command that leaves them out finds them
 * again, while flag words last for one drawing. Failures are reported through ERRNO or by clearing
 * OK.
 */
#include "dialogs/bitmap_command.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "commands/dialog_input/colour_text.h"
#include "controls/bitmap_element.h"
#include "dialogs/bitmap_drawing.h"
#include "dialogs/load_picture.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"
#include "support/os_path.h"
#include "support/safe_file.h"

namespace zrn {
namespace {

// Width and height both 0 stand for the whole picture, or for its natural size when placing one.
struct RectParams {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// Four separate statements keep the reads in the order x, y, width, height; a parameter that gives
// no number counts as 0.
RectParams GETRECTPARAMS(Level& lv) {
  RectParams r;
  r.x = TEXTTOINTDEF(GETPARAM(lv), 0);
  r.y = TEXTTOINTDEF(GETPARAM(lv), 0);
  r.width = TEXTTOINTDEF(GETPARAM(lv), 0);
  r.height = TEXTTOINTDEF(GETPARAM(lv), 0);
  return r;
}

// The named BITMAP element of the current dialog; errors 22, 23 and 42 as the command and the
// function share them. nullptr without an error for a name that is no identifier.
TZRNBitmap* bitmap_element(const std::string& name) {
  TZRNDialog* d = DLGSHOWING ? current_dialog() : nullptr;
  if (!d) {
    set_error(22);
    return nullptr;
  }
  TControl* c = d->element(name);
  if (!c) {
    set_error(23);
    return nullptr;
  }
  // A control of another kind casts to nullptr, so callers need only the one null test.
  auto* b = dynamic_cast<TZRNBitmap*>(c);
  if (!b) set_error(42);
  return b;
}

// Gives writable access to the element's own pixels for work that does not go through paint().
// Callers may even replace the whole image through the reference, as flood_fill does when it
// converts the format.
QImage& canvas_image(TZRNBitmap& b) { return const_cast<QImage&>(b.Picture.Bitmap.image()); }

// The whole picture, or a region of it; null when the region is not allowed.
QImage region_of(TZRNBitmap& b, const RectParams& r) {
  if (r.width == 0 && r.height == 0) return b.Picture.Bitmap.image();
  // 0 by 0 was answered above, so a single 0 side, such as 10 by 0, is refused here along with
  // negative and oversized regions.
  if (!bitmap_size_allowed(r.width, r.height) || r.width == 0 || r.height == 0) return QImage();
  // x and y are not limited: QImage::copy fills the part of the region outside the picture with
  // zero pixels.
  return b.Picture.Bitmap.image().copy(r.x, r.y, r.width, r.height);
}

void bitmap_save(Level& lv, TZRNBitmap& b) {
  const std::string file = GETREQPARAM(lv);
  const RectParams r = GETRECTPARAMS(lv);
  if (ERRNO) return;
  const QImage image = region_of(b, r);
  if (image.isNull()) return set_error(31);
  // A temporary file renamed over the target: a failed save keeps the old file whole.
  SafeFileWriter writer(OSPATH(file), file);
  // The steps run left to right and stop at the first failure, so commit() is reached only when
  // all the bytes were written.
  if (!writer.ok() || !writer.write(bmp24_bytes(image)) || !writer.commit()) set_error(31);
}

void bitmap_copy(Level& lv, TZRNBitmap& b) {
  const QImage image = region_of(b, GETRECTPARAMS(lv));
  if (image.isNull()) return set_error(31);
  QGuiApplication::clipboard()->setImage(image);
}

// Draws a picture held elsewhere onto the element's bitmap, as PASTE and LOAD do.
void place_picture(TZRNBitmap& b, const QImage& picture, RectParams r) {
  // Without a size the picture keeps its own, which also selects the unscaled Draw below.
  if (r.width == 0 && r.height == 0) {
    r.width = picture.width();
    r.height = picture.height();
  }
  if (!bitmap_size_allowed(r.width, r.height) || r.x < 0 || r.y < 0) return set_error(31);
  TBitmap& bitmap = b.Picture.Bitmap;
  if (bitmap.Empty()) {
    // An empty bitmap is first made large enough for offset plus picture: 100 by 50 at 10, 20
    // needs 110 by 70. The sums are 64-bit so that a huge offset cannot wrap round before the size
    // check.
    const int64_t w = int64_t{r.x} + picture.width(), h = int64_t{r.y} + picture.height();
    if (!bitmap_size_allowed(w, h)) return set_error(31);
    bitmap.SetSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  }
  // A bitmap that already has a picture is not enlarged; what falls outside it is cut off.
  bitmap.paint([&](TCanvas& c) {
    if (r.width == picture.width() && r.height == picture.height())
      c.Draw(r.x, r.y, picture);
    else
      c.StretchDraw(Rect(r.x, r.y, r.x + r.width, r.y + r.height), picture);
  });
  b.PICTURECHANGED();
}

void bitmap_paste(Level& lv, TZRNBitmap& b) {
  const RectParams r = GETRECTPARAMS(lv);
  // Text or nothing on the clipboard: nothing to paste, and no error.
  const QImage picture = QGuiApplication::clipboard()->image();
  if (picture.isNull()) return;
  place_picture(b, picture, r);
}

void bitmap_load(Level& lv, TZRNBitmap& b) {
  const std::string spec = GETREQPARAM(lv);
  const RectParams r = GETRECTPARAMS(lv);
  if (ERRNO) return;
  // The file is loaded into an ownerless element on the stack, so a failed load leaves the
  // target's picture as it was.
  TZRNBitmap holder(nullptr);
  if (!LOADPICTURE(&holder, spec) || holder.Picture.Empty()) return;
  place_picture(b, holder.Picture.Bitmap.image(), r);
}

// ---- DRAW ---------------------------------------------------------------------------------

void set_colour_if_given(TColor& target, const std::string& text) {
  // A negative result means the text gave no colour, and the stored one stays in force.
  const int32_t c = STCOLOR(text);
  if (c >= 0) target = c;
}

struct ShapeFlags {
  bool inverse = false, clear = false;
  TPenStyle style = TPenStyle::psSolid;
};

// Flag words one per parameter until an empty one; unknown words are ignored.
ShapeFlags read_flags(Level& lv, bool with_clear) {
  ShapeFlags f;
  // The words are told apart by their 1-based start: INVERSE 1, CLEAR 8, DASH 13, DOT 17. Without
  // CLEAR, DASH moves to 8 and DOT to 12, so 8 can be read only together with with_clear.
  const std::string_view packed = with_clear ? "INVERSECLEARDASHDOT" : "INVERSEDASHDOT";
  const int dash = with_clear ? 13 : 8, dot = with_clear ? 17 : 12;
  for (std::string word = GETPARAMUC(lv); !word.empty(); word = GETPARAMUC(lv)) {
    const int pos = keyword_pos(packed, word);
    if (pos == 1) f.inverse = true;
    else if (with_clear && pos == 8) f.clear = true;
    else if (pos == dash) f.style = TPenStyle::psDash;
    else if (pos == dot) f.style = TPenStyle::psDot;
  }
  return f;
}

// Draws with the element's canvas state, inverting when asked.
void draw_on(TZRNBitmap& b, const ShapeFlags& flags, const std::function<void(TCanvas&)>& draw) {
  // The flags change the canvas's pen and brush, not the element's, so CLEAR or DASH does not
  // carry over to the next drawing.
  auto setup = [&](TCanvas& c) {
    c.Pen = b.pen;
    c.Pen.Style = flags.style;
    c.Brush = b.brush;
    if (flags.clear) c.Brush.Style = TBrushStyle::bsClear;
    c.Font = b.font;
    draw(c);
  };
  // With no picture there is nothing to draw on and no error, but colours and widths read by the
  // caller are already stored.
  if (b.Picture.Empty()) return;
  if (flags.inverse) {
    draw_inverting(canvas_image(b), setup);
  } else {
    b.Picture.Bitmap.paint(setup);
  }
}

QRgb qrgb_of(TColor colour) {
  // System colours are resolved first. A TColor holds red in its lowest byte, so 0x0000FF becomes
  // qRgb(255, 0, 0).
  const TColor c = ColorToRGB(colour);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void draw_canvas(Level& lv, TZRNBitmap& b) {
  const int32_t w = TEXTTOINTDEF(GETPARAM(lv), 0), h = TEXTTOINTDEF(GETPARAM(lv), 0);
  // The colour is stored before the size is checked, so it changes even when the size is refused.
  set_colour_if_given(b.brush.Color, GETPARAM(lv));
  if (!bitmap_size_allowed(w, h)) return set_error(31);
  b.SetBounds(b.Left(), b.Top(), w, h);
  // If either side is 0 the image stays null, and set_image below replaces the old picture with
  // it.
  QImage image;
  if (w > 0 && h > 0) {
    image = QImage(w, h, QImage::Format_RGB32);
    image.fill(qrgb_of(b.brush.Color));
  }
  b.Picture.Bitmap.set_image(image, 32);
}

void draw_fill(Level& lv, TZRNBitmap& b) {
  const int32_t x = TEXTTOINTDEF(GETPARAM(lv), 0), y = TEXTTOINTDEF(GETPARAM(lv), 0);
  set_colour_if_given(b.brush.Color, GETPARAM(lv));
  if (b.Picture.Empty()) return;
  // The brush colour is used whether it was given now or left by an earlier command.
  flood_fill(canvas_image(b), x, y, qrgb_of(b.brush.Color));
}

struct Corners {
  int32_t x1, y1, x2, y2;
};
// The same four numbers are read, but the last two are the second corner, not a width and height.
Corners read_corners(Level& lv) {
  const RectParams r = GETRECTPARAMS(lv);
  return {r.x, r.y, r.width, r.height};
}

void draw_line(Level& lv, TZRNBitmap& b) {
  const Corners p = read_corners(lv);
  set_colour_if_given(b.pen.Color, GETPARAM(lv));
  b.pen.Width = TEXTTOINTDEF(GETPARAM(lv), b.pen.Width);
  // White stays on the element as its brush colour, so a later shape or fill that names no colour
  // uses it.
  b.brush.Color = 0xFFFFFF;
  const ShapeFlags flags = read_flags(lv, false);
  draw_on(b, flags, [&](TCanvas& c) {
    c.MoveTo(p.x1, p.y1);
    c.LineTo(p.x2, p.y2);
  });
}

enum class ShapeKind { kEllipse, kRoundBox, kBox };
// One parameter order serves the three shapes: corners, pen colour, brush colour, pen width,
// flags. CLEAR leaves the inside unfilled without losing the stored brush colour.
void draw_shape(Level& lv, TZRNBitmap& b, ShapeKind kind) {
  const Corners p = read_corners(lv);
  set_colour_if_given(b.pen.Color, GETPARAM(lv));
  set_colour_if_given(b.brush.Color, GETPARAM(lv));
  b.pen.Width = TEXTTOINTDEF(GETPARAM(lv), b.pen.Width);
  const ShapeFlags flags = read_flags(lv, true);
  const TRect r = Rect(p.x1, p.y1, p.x2, p.y2);
  draw_on(b, flags, [&](TCanvas& c) {
    switch (kind) {
      case ShapeKind::kEllipse: c.Ellipse(r); break;
      case ShapeKind::kRoundBox: c.RoundRect(r, 16, 16); break;
      case ShapeKind::kBox: c.Rectangle(r); break;
    }
  });
}

void draw_pixel(Level& lv, TZRNBitmap& b) {
  const int32_t x = TEXTTOINTDEF(GETPARAM(lv), 0), y = TEXTTOINTDEF(GETPARAM(lv), 0);
  // A colour that does not convert is -1, which the pixel takes as white.
  const int32_t colour = STCOLOR(GETPARAM(lv));
  QImage& image = canvas_image(b);
  // A null image has no valid position, so this test also covers an element without a picture.
  if (!image.valid(x, y)) return;
  image.setPixel(x, y, colour < 0 ? qRgb(255, 255, 255) : qrgb_of(colour));
}

// Letters only add styles: "BI" on an underlined font gives bold, italic and underline, and
// nothing here takes a style away. The letters must be upper case, which the callers' GETPARAMUC
// and GETARGUC provide.
uint8_t add_styles(uint8_t style, const std::string& letters) {
  for (char ch : letters) {
    if (ch == 'B') style |= fsBold;
    else if (ch == 'I') style |= fsItalic;
    else if (ch == 'U') style |= fsUnderline;
    else if (ch == 'S') style |= fsStrikeOut;
  }
  return style;
}

void draw_text(Level& lv, TZRNBitmap& b) {
  const int32_t x = TEXTTOINTDEF(GETPARAM(lv), 0), y = TEXTTOINTDEF(GETPARAM(lv), 0);
  const std::string text = GETREQPARAM(lv);
  // The text is required; leaving here keeps the font and colours unchanged when it is missing.
  if (ERRNO) return;
  const std::string face = GETPARAM(lv);
  if (!face.empty()) b.font.Name = face;
  const std::string size = GETPARAM(lv);
  if (!size.empty()) b.font.Size = TEXTTOINTDEF(size, b.font.Size);
  b.font.Style = add_styles(b.font.Style, GETPARAMUC(lv));
  const int32_t colour = STCOLOR(GETPARAM(lv));
  // The text colour also becomes the pen colour, so a later line without a colour is drawn in it.
  if (colour >= 0) b.pen.Color = b.font.Color = colour;
  set_colour_if_given(b.brush.Color, GETPARAM(lv));
  ShapeFlags flags;
  flags.clear = GETPARAMUC(lv) == "CLEAR";
  // Tested only after the settings were stored, so TEXT on an empty picture still chooses the font
  // for later commands. It clears OK but sets no error.
  if (b.Picture.Empty()) {
    OK = false;
    return;
  }
  draw_on(b, flags, [&](TCanvas& c) { c.TextOut(x, y, text); });
}

void bitmap_draw(Level& lv, TZRNBitmap& b) {
  const std::string sub = GETREQPARAMUC(lv);
  if (ERRNO) return;
  // The numbers are the 1-based starts of the words in the packed text, and their order must match
  // the cases. Neighbours may share letters: LINE at 10 ends on the E that begins ELLIPSE at 13,
  // and RBOX at 20 contains BOX at 21.
  switch (keyword_index("CANVASFILLINELLIPSERBOXPIXELTEXT", {1, 7, 10, 13, 20, 21, 24, 29}, sub)) {
    case 0: return draw_canvas(lv, b);
    case 1: return draw_fill(lv, b);
    case 2: return draw_line(lv, b);
    case 3: return draw_shape(lv, b, ShapeKind::kEllipse);
    case 4: return draw_shape(lv, b, ShapeKind::kRoundBox);
    case 5: return draw_shape(lv, b, ShapeKind::kBox);
    case 6: return draw_pixel(lv, b);
    case 7: return draw_text(lv, b);
    default: return set_error(14);
  }
}

void CMDBITMAP(Level& lv) {
  if (!DLGSHOWING || !current_dialog()) return set_error(22);
  const std::string verb = GETREQPARAMUC(lv);
  const std::string name = GETREQPARAM(lv);
  if (ERRNO) return;
  // A name that cannot be an identifier ends the command quietly, before the lookup could report
  // 23.
  if (!is_identifier(name)) return;
  TZRNBitmap* b = bitmap_element(name);
  if (!b) return;
  using Verb = void (*)(Level&, TZRNBitmap&);
  // Must stay in the order of the words below, since the keyword index picks the entry.
  static constexpr Verb kVerbs[] = {bitmap_save, bitmap_copy, bitmap_paste, bitmap_load, bitmap_draw};
  const int index = keyword_index("SAVECOPYPASTELOADRAW", {1, 5, 9, 14, 17}, verb);
  if (index < 0) return set_error(14);
  kVerbs[index](lv, *b);
  // A verb that set an error leaves the element without a repaint request.
  if (ERRNO == 0) b->Invalidate();
}

// ---- @BITMAP --------------------------------------------------------------------------------

std::string depth_text(const TZRNBitmap& b) {
  if (!b.picture_loaded) return "Unknown";
  // Only these depths are reported as numbers; any other reads as "Unknown".
  switch (const int32_t d = b.Picture.Bitmap.depth()) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return std::to_string(d);
    default: return "Unknown";
  }
}

std::string text_extent(Level& lv, const TZRNBitmap& b) {
  const std::string text = GETARG(lv);
  // The separator is made a string first, because adding a char to the literal "0" would move a
  // pointer instead of joining text.
  if (text.empty()) return "0" + std::string(1, FIELDSEP) + "0";
  // A copy of the element's font: its own drawing keeps its font whatever is measured here.
  TFont font = b.font;
  const std::string face = GETARG(lv);
  if (!face.empty()) font.Name = face;
  const std::string size = GETARG(lv);
  if (!size.empty()) font.Size = TEXTTOINTDEF(size, font.Size);
  font.Style = add_styles(font.Style, GETARGUC(lv));
  // Nothing is drawn on this single pixel; the painter only needs a device to measure text on. The
  // surface is declared before the painter so that it outlives it.
  QImage surface(1, 1, QImage::Format_RGB32);
  QPainter p(&surface);
  TCanvas canvas(&p);
  canvas.Font = font;
  return std::to_string(canvas.TextWidth(text)) + FIELDSEP + std::to_string(canvas.TextHeight(text));
}

void FNBITMAP(Level& lv, std::string& result) {
  const std::string name = GETARG(lv);
  const std::string op = GETARGUC(lv);
  if (!DLGSHOWING || !current_dialog()) return set_error(22);
  // Both arguments are needed, and result is left as it came in whenever an error is set.
  if (name.empty() || op.empty()) return set_error(11);
  TZRNBitmap* b = bitmap_element(name);
  if (!b) return;
  const TBitmap& bitmap = b->Picture.Bitmap;
  switch (keyword_index("TEXTSIZEDEPTHPIXEL", {1, 5, 9, 14}, op)) {
    case 0: result = text_extent(lv, *b); return;
    case 1: result = std::to_string(bitmap.Width()) + FIELDSEP + std::to_string(bitmap.Height()); return;
    case 2: result = depth_text(*b); return;
    case 3: {
      const int32_t x = TEXTTOINTDEF(GETARG(lv), 0), y = TEXTTOINTDEF(GETARG(lv), 0);
      // Outside the picture there is no colour to tell.
      if (!bitmap.image().valid(x, y)) {
        OK = false;
        return;
      }
      result = colour_to_text(bitmap.pixel(x, y));
      return;
    }
    default: set_error(13);
  }
}

constexpr CommandEntry kCommands[] = {{'1', CMDBITMAP}};
constexpr FunctionEntry kFunctions[] = {{55, FNBITMAP}};

}  // namespace

const HandlerGroup& bitmap_group() {
  // Built once, on the first call, so the returned reference stays valid afterwards.
  static const HandlerGroup g{"bitmap", kCommands, kFunctions};
  return g;
}

}  // namespace zrn
