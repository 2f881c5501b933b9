// DIALOG ADD lines of the button, picture and text elements against what they set: each line's
// option words in their order of tests, the named-style colour parts, the HELP and CANCEL keys,
// the click handlers with and without DESIGN, the shape and direction words, sizes and errors.
// In-process and offscreen: the made element is read directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ani_icon.h"
#include "controls/bit_button.h"
#include "controls/bitmap_element.h"
#include "controls/ext_text.h"
#include "controls/flat_button.h"
#include "controls/gradient.h"
#include "controls/group_frame.h"
#include "controls/shape.h"
#include "controls/task_icon.h"
#include "controls/text_label.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/dialog_services.h"
#include "engine/events/event_queue.h"
#include "support/names.h"
#include "tests/common/ui_app.h"

namespace zrn {
namespace {

// "A,B,,C" as the NUL-separated items DIALOG ADD hands over.
std::string block(const std::string& items) {
  // Commas always split, so no item in a row can hold a comma itself. An empty stretch becomes an
  // empty item: "A,,C" gives A, an empty item and C.
  std::string b;
  for (char c : items) b.push_back(c == ',' ? '\0' : c);
  // The last item needs its own NUL, since the loop writes one only where a comma stood.
  return b + '\0';
}

// The event a handler queues when it is fired, "" when it queues none, "none" when unset.
std::string queued(const std::function<void()>& fire, bool attached) {
  // Calling an empty std::function throws, so an unset handler is answered before anything is
  // fired.
  if (!attached) return "none";
  // Clearing first ties the result to this one firing. If a handler queued several events, the
  // name of the last would be returned.
  CLEAREVENTS();
  fire();
  return EVENTBUF.empty() ? std::string() : EVENTBUF.back().name;
}
std::string on_click(TControl& c) {
  // The lambda holds the control by reference, which is sound because queued() runs it before
  // returning.
  return queued([&] { c.OnClick(&c); }, static_cast<bool>(c.OnClick));
}
std::string on_mouse_down(TControl& c) {
  // Stands for a left press at 1,1 with no shift state.
  return queued([&] { c.OnMouseDown(&c, TMouseButton::mbLeft, {}, 1, 1); }, static_cast<bool>(c.OnMouseDown));
}
std::string on_enter(TControl& c) {
  return queued([&] { c.OnMouseEnter(&c); }, static_cast<bool>(c.OnMouseEnter));
}

// The reference form of dynamic_cast throws std::bad_cast when the line made another kind of
// element, so a row can't go on to read members of the wrong type.
template <typename T>
T& as(TControl& c) {
  return dynamic_cast<T&>(c);
}

using Check = std::function<void(TZRNDialog&, TControl&)>;

// One creation line and what it must leave behind. The error is compared for every row and the
// element must exist even when an error is expected; size and check may be left empty.
struct Row {
  std::string label;
  std::string dialog_styles;  // of DIALOG CREATE: "" or DESIGN
  std::string add;            // the items after DIALOG ADD, comma-separated
  // ERRNO right after the line under test. It is set to 0 just before that line, so the STYLE
  // lines that run earlier have no part in it.
  int32_t error;
  std::string size;  // "w x h" of the made element; empty: not checked
  // Runs last, on the finished element and its dialog, and may fire handlers. Left empty where the
  // error code is all the row is about.
  Check check;
};

// TColor keeps blue in the high byte and red in the low one, so pure blue is 0xFF0000, the reverse
// of the usual RGB notation.
constexpr TColor kBlue = 0xFF0000, kRed = 0x0000FF, kLime = 0x00FF00;

// The values repeat the "paint" style that the test body creates for each row; change the two
// together. The style's alignment is checked separately in the text rows.
void expect_paint_font(const TControl& c) {
  EXPECT_EQ(c.Font().Name, "Arial");
  EXPECT_EQ(c.Font().Size, 14);
  EXPECT_TRUE(c.Font().Style & fsBold);
}

// After the name and position come width, height, caption and tip, then the option words. BITBTN
// has one item more, the picture, ahead of its caption, so its options start one comma later than
// those of BUTTON.
std::vector<Row> button_rows() {
  return {
      {"button.caption_is_the_name", "", "BUTTON,OK,10,10", 0, "64 x 24",
       [](TZRNDialog& d, TControl& c) {
         EXPECT_EQ(c.Caption(), "OK");
         EXPECT_EQ(on_click(c), "OKBUTTON");
         EXPECT_FALSE(d.KeyPreview);
       }},
      {"button.style_and_words", "", "BUTTON,B1,10,10,80,30,Go,tip,paint,HAND,DEFAULT,MOUSEOVER,GLOW", 0,
       "80 x 30",
       [](TZRNDialog&, TControl& c) {
         // The first colour of "paint" (BLUE) becomes the face and the second (RED) the text. The
         // style name, cursor name and option words stand side by side in the same list of items.
         auto& b = as<TZRNFlatBtn>(c);
         EXPECT_EQ(b.Caption(), "Go");
         EXPECT_EQ(b.Face(), kBlue);
         EXPECT_EQ(b.TextColor(), kRed);
         expect_paint_font(b);
         EXPECT_EQ(b.Cursor(), CURSORSTYLE("HAND"));
         EXPECT_TRUE(b.Default());
         EXPECT_EQ(on_enter(b), "B1ENTER");
       }},
      {"button.style_without_colours_keeps_them", "", "BUTTON,B1,10,10,,,Go,,bare", 0, "",
       [](TZRNDialog&, TControl& c) {
         // "bare" names neither colour, and a button then stays at clDefault. A TEXT element
         // treats the same style differently: its font colour becomes -1.
         EXPECT_EQ(as<TZRNFlatBtn>(c).Face(), clDefault);
         EXPECT_EQ(as<TZRNFlatBtn>(c).TextColor(), clDefault);
       }},
      {"button.unknown_word_16_later_words_apply", "", "BUTTON,B1,10,10,,,Go,,NOSUCH,DEFAULT", 16, "",
       [](TZRNDialog&, TControl& c) { EXPECT_TRUE(as<TZRNFlatBtn>(c).Default()); }},
      {"button.cancel_keys_the_dialog", "", "BUTTON,cancel,10,10", 0, "",
       [](TZRNDialog& d, TControl& c) {
         // The name alone, in lower case here, makes this the cancel button. The event names are
         // still in upper case.
         EXPECT_TRUE(d.cancel_key);
         EXPECT_FALSE(d.help_key);
         EXPECT_TRUE(d.KeyPreview);
         uint16_t key = vk::kEscape;
         // Emptied so that the CANCELBUTTON found below can only come from the Escape key;
         // on_click() empties the queue again before it tests the click.
         CLEAREVENTS();
         d.OnKeyUp(&d, key, {});
         ASSERT_FALSE(EVENTBUF.empty());
         EXPECT_EQ(EVENTBUF.back().name, "CANCELBUTTON");
         EXPECT_EQ(on_click(c), "CANCELBUTTON");
       }},
      {"button.help_keys_the_dialog", "", "BUTTON,Help,10,10", 0, "",
       [](TZRNDialog& d, TControl&) {
         // For a BUTTON the key handler sits on the dialog. The BITBTN row for Help expects the
         // dialog's handler to stay unset.
         EXPECT_TRUE(d.help_key);
         EXPECT_TRUE(static_cast<bool>(d.OnKeyUp));
       }},
      {"button.design_clicks_no_keys", "DESIGN", "BUTTON,Cancel,10,10", 0, "",
       [](TZRNDialog& d, TControl& c) {
         // In a DESIGN dialog the name Cancel has no key meaning, and the click event ends in
         // CLICK instead of BUTTON.
         EXPECT_FALSE(d.cancel_key);
         EXPECT_EQ(on_click(c), "CANCELCLICK");
       }},
      {"bitbtn.help_on_its_own_key_releases", "", "BITBTN,Help,10,10,,,,Go", 0, "32 x 32",
       [](TZRNDialog& d, TControl& c) {
         EXPECT_EQ(as<TZRNBitBtn>(c).ButtonCaption(), "Go");
         EXPECT_TRUE(d.help_key);
         EXPECT_TRUE(d.KeyPreview);
         // The dialog gets the help flag and KeyPreview but no key handler; the button's own
         // OnKeyUp answers F1. Key and click both end in the same HELPBUTTON event.
         EXPECT_FALSE(static_cast<bool>(d.OnKeyUp));
         ASSERT_TRUE(static_cast<bool>(c.OnKeyUp));
         uint16_t key = vk::kF1;
         CLEAREVENTS();
         c.OnKeyUp(&c, key, {});
         ASSERT_FALSE(EVENTBUF.empty());
         EXPECT_EQ(EVENTBUF.back().name, "HELPBUTTON");
         EXPECT_EQ(on_click(c), "HELPBUTTON");
       }},
      {"bitbtn.cancel_gets_no_keys", "", "BITBTN,Cancel,10,10", 0, "",
       [](TZRNDialog& d, TControl& c) {
         // Unlike a BUTTON of this name, a BITBTN called Cancel leaves the dialog's keys alone.
         EXPECT_FALSE(d.cancel_key);
         EXPECT_FALSE(d.KeyPreview);
         EXPECT_FALSE(static_cast<bool>(c.OnKeyUp));
       }},
      {"bitbtn.style_is_its_font_only", "", "BITBTN,B1,10,10,,,,,,paint,DEFAULT,MOUSEOVER,WAIT", 0, "",
       [](TZRNDialog&, TControl& c) {
         // Face name, size and bold come from the style, while both of its colours are passed
         // over. The words after the style still apply.
         expect_paint_font(c);
         EXPECT_NE(c.Color(), kBlue);
         EXPECT_NE(c.Font().Color, kRed);
         EXPECT_TRUE(as<TZRNBitBtn>(c).Default());
         EXPECT_EQ(c.Cursor(), CURSORSTYLE("WAIT"));
         EXPECT_EQ(on_enter(c), "B1ENTER");
       }},
      {"bitbtn.glow_is_16", "", "BITBTN,B1,10,10,,,,,,GLOW", 16, "", {}},
      {"bitbtn.missing_glyph_ends_with_21", "", "BITBTN,B1,10,10,40,40,nosuch.bmp,Go,,DEFAULT", 21, "40 x 40",
       [](TZRNDialog&, TControl& c) {
         // Error 21 stops the line at the picture item: the size before it is already set (40 x
         // 40), but the caption "Go" and DEFAULT after it never take effect.
         EXPECT_EQ(as<TZRNBitBtn>(c).ButtonCaption(), "");
         EXPECT_FALSE(as<TZRNBitBtn>(c).Default());
       }},
      {"bitbtn.design_clicks", "DESIGN", "BITBTN,Help,10,10", 0, "",
       [](TZRNDialog& d, TControl& c) {
         EXPECT_FALSE(d.help_key);
         EXPECT_EQ(on_click(c), "HELPCLICK");
       }},
  };
}

// BITMAP and ANIICON take name, position, size, picture and tip before their options. TASKICON has
// no position or size, so its tip is already the third item after the type.
std::vector<Row> picture_rows() {
  return {
      {"bitmap.width_0_takes_the_picture_size", "", "BITMAP,P1,10,10,0,0", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_TRUE(as<TZRNBitmap>(c).AutoSize()); }},
      {"bitmap.given_width_is_kept", "", "BITMAP,P1,10,10", 0, "32 x 32",
       [](TZRNDialog&, TControl& c) {
         // An omitted width means the default 32 x 32. Only a width written as 0, as in the row
         // above, turns AutoSize on.
         EXPECT_FALSE(as<TZRNBitmap>(c).AutoSize());
         EXPECT_EQ(on_mouse_down(c), "none");
       }},
      {"bitmap.words_with_key_colours", "", "BITMAP,P1,10,10,,,,tip,STRETCH,invisible red,TRANSPARENT $00FF00,CLICK,MOUSEOVER",
       0, "",
       [](TZRNDialog&, TControl& c) {
         // A colour may follow its word after a space, as a name or as a $ value: "invisible red"
         // gives the key colour 0x0000FF. Giving TRANSPARENT a colour also fixes the transparent
         // mode to that colour.
         auto& b = as<TZRNBitmap>(c);
         EXPECT_TRUE(b.Stretch());
         EXPECT_TRUE(b.invisible);
         EXPECT_EQ(b.key_colour, kRed);
         EXPECT_TRUE(b.Picture.Bitmap.Transparent);
         EXPECT_EQ(b.Picture.Bitmap.TransparentColor, kLime);
         EXPECT_EQ(b.Picture.Bitmap.TransparentMode, TTransparentMode::tmFixed);
         EXPECT_EQ(on_mouse_down(b), "P1CLICK");
         EXPECT_EQ(on_enter(b), "P1ENTER");
       }},
      {"bitmap.words_without_colours", "", "BITMAP,P1,10,10,,,,,INVISIBLE,TRANSPARENTLY", 0, "",
       [](TZRNDialog&, TControl& c) {
         // Without a colour the key stays at -1 and the transparent mode is automatic. The longer
         // TRANSPARENTLY is accepted as TRANSPARENT.
         auto& b = as<TZRNBitmap>(c);
         EXPECT_TRUE(b.invisible);
         EXPECT_EQ(b.key_colour, -1);
         EXPECT_TRUE(b.Picture.Bitmap.Transparent);
         EXPECT_EQ(b.Picture.Bitmap.TransparentMode, TTransparentMode::tmAuto);
       }},
      {"bitmap.named_style_is_16", "", "BITMAP,P1,10,10,,,,,paint", 16, "", {}},
      {"bitmap.missing_picture_20_options_kept", "", "BITMAP,P1,10,10,,,nosuch.bmp,,STRETCH", 20, "",
       [](TZRNDialog&, TControl& c) { EXPECT_TRUE(as<TZRNBitmap>(c).Stretch()); }},
      {"bitmap.design_mouse_down", "DESIGN", "BITMAP,P1,10,10", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_mouse_down(c), "P1CLICK"); }},
      {"aniicon.style_is_its_background", "", "ANIICON,A1,10,10,,,,,paint", 0, "32 x 32",
       [](TZRNDialog&, TControl& c) {
         // The opposite of BITBTN: here the style's background is used and its font is not.
         EXPECT_EQ(c.Color(), kBlue);
         EXPECT_NE(c.Font().Name, "Arial");
         EXPECT_EQ(on_click(c), "none");
       }},
      {"aniicon.words_by_position", "", "ANIICON,A1,10,10,,,,,CLICKT,TRANS", 0, "",
       [](TZRNDialog&, TControl& c) {
         // CLICKT and TRANS both count although neither is the exact word, whereas ICK, a piece
         // from inside CLICK, is refused with 16 in the next row.
         EXPECT_TRUE(as<TZRNAniIcon>(c).Transparent);
         EXPECT_EQ(on_click(c), "A1CLICK");
       }},
      {"aniicon.fragment_inside_is_16", "", "ANIICON,A1,10,10,,,,,ICK", 16, "", {}},
      {"aniicon.design_clicks", "DESIGN", "ANIICON,A1,10,10", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_click(c), "A1CLICK"); }},
      {"taskicon.tip_balloons_mouse_over", "", "TASKICON,T1,,tip,INFOCLICK,MOUSEOVER", 0, "",
       [](TZRNDialog& d, TControl& c) {
         // The icon belongs to the dialog but is not active after creation. Its mouse-down handler
         // is there without a CLICK word; INFOCLICK concerns the balloon only.
         auto& t = as<TZRNTaskIcon>(c);
         EXPECT_EQ(t.ToolTip(), "tip");
         EXPECT_FALSE(t.Active());
         EXPECT_EQ(t.Parent(), &d);
         EXPECT_TRUE(static_cast<bool>(t.OnBalloonClick));
         EXPECT_EQ(on_enter(t), "T1ENTER");
         EXPECT_EQ(on_mouse_down(t), "T1CLICK");
       }},
      {"taskicon.cursor_name_is_16", "", "TASKICON,T1,,tip,HAND", 16, "", {}},
      {"taskicon.design_attaches_nothing", "DESIGN", "TASKICON,T1", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_mouse_down(c), "none"); }},
  };
}

// For GROUP and LINE a single style or cursor item is read, and in LINE it follows the height
// directly because there is no caption or tip.
std::vector<Row> text_rows() {
  return {
      {"text.height_40_wraps", "", "TEXT,T1,10,10,100,40,Hello", 0, "100 x 40",
       [](TZRNDialog&, TControl& c) {
         // The given height decides about wrapping: 40 wraps and 20, in the next row, does not.
         // The rows don't fix where between the two the change happens.
         auto& t = as<TZRNText>(c);
         EXPECT_TRUE(t.WordWrap());
         EXPECT_FALSE(t.AutoSize());
         EXPECT_TRUE(t.Transparent());
         EXPECT_EQ(t.Caption(), "Hello");
         EXPECT_EQ(on_mouse_down(t), "none");
       }},
      {"text.height_20_does_not_wrap", "", "TEXT,T1,10,10,100,20,Hello", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_FALSE(as<TZRNText>(c).WordWrap()); }},
      {"text.fitpath_on_a_sized_text", "", "TEXT,T1,10,10,100,20,x,,FITPATH", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(as<TZRNText>(c).EllipsisType(), TEllipsisType::etPath); }},
      {"text.fittext_on_a_sized_text", "", "TEXT,T1,10,10,100,20,x,,FITTEXT", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(as<TZRNText>(c).EllipsisType(), TEllipsisType::etEnd); }},
      {"text.fit_words_ignored_when_sized_automatically", "", "TEXT,T1,10,10,0,20,x,,FITPATH,FITTEXT", 0, "",
       [](TZRNDialog&, TControl& c) {
         // Width 0 makes the text size itself, so there is nothing to shorten, and FITPATH and
         // FITTEXT are accepted without effect or error.
         EXPECT_TRUE(as<TZRNText>(c).AutoSize());
         EXPECT_EQ(as<TZRNText>(c).EllipsisType(), TEllipsisType::etNone);
       }},
      {"text.style_colours_and_alignment", "", "TEXT,T1,10,10,100,20,x,,paint", 0, "",
       [](TZRNDialog&, TControl& c) {
         // A style with a background also makes the text opaque, since otherwise the colour would
         // not show.
         auto& t = as<TZRNText>(c);
         expect_paint_font(t);
         EXPECT_EQ(t.Color(), kBlue);
         EXPECT_FALSE(t.Transparent());
         EXPECT_EQ(t.Font().Color, kRed);
         EXPECT_EQ(t.Alignment(), TAlignment::taCenter);
       }},
      {"text.bare_style_text_colour_minus_one", "", "TEXT,T1,10,10,100,20,x,,bare", 0, "",
       [](TZRNDialog&, TControl& c) {
         // The text colour is taken over even when the style has none, so the font gets -1.
         // Without a background the element remains transparent.
         EXPECT_EQ(c.Font().Color, -1);
         EXPECT_TRUE(as<TZRNText>(c).Transparent());
       }},
      {"text.unknown_ignored_click_mouse_down", "", "TEXT,T1,10,10,100,20,x,,NOSUCH,paint,TRANSPARENT,CLICK", 0,
       "",
       [](TZRNDialog&, TControl& c) {
         // "paint" alone would make the text opaque; TRANSPARENT after it brings transparency
         // back. NOSUCH gives no error here, unlike on a BUTTON, where an unknown word is 16.
         EXPECT_TRUE(as<TZRNText>(c).Transparent());
         EXPECT_EQ(on_mouse_down(c), "T1CLICK");
       }},
      {"exttext.style_unknown_and_link_clicks", "", "EXTTEXT,X1,10,10,100,20,<b>x</b>,,paint,NOSUCH,CLICK", 0, "",
       [](TZRNDialog&, TControl& c) {
         // CLICK on an EXTTEXT is about its links: OnAnchorClick is set and a press elsewhere
         // queues nothing. In the DESIGN row below the two change places.
         auto& t = as<TZRNExtText>(c);
         EXPECT_FALSE(t.Transparent);
         EXPECT_EQ(t.Color(), kBlue);
         EXPECT_EQ(t.Font().Color, kRed);
         EXPECT_EQ(t.Alignment, TAlignment::taCenter);
         EXPECT_TRUE(static_cast<bool>(t.OnAnchorClick));
         EXPECT_EQ(on_mouse_down(t), "none");
       }},
      {"exttext.design_mouse_down", "DESIGN", "EXTTEXT,X1,10,10,0,20,x", 0, "",
       [](TZRNDialog&, TControl& c) {
         EXPECT_TRUE(as<TZRNExtText>(c).AutoSize());
         EXPECT_FALSE(static_cast<bool>(as<TZRNExtText>(c).OnAnchorClick));
         EXPECT_EQ(on_mouse_down(c), "X1CLICK");
       }},
      {"group.one_style_item", "", "GROUP,G1,10,10,,,Box,tip,paint,NOSUCH", 0, "180 x 40",
       [](TZRNDialog&, TControl& c) {
         // Only the first item after the tip is read, so the NOSUCH behind "paint" raises no
         // error. As the first item the same word gives 16.
         EXPECT_EQ(c.Caption(), "Box");
         EXPECT_EQ(c.Color(), kBlue);
         EXPECT_EQ(c.Font().Color, kRed);
         expect_paint_font(c);
         EXPECT_EQ(on_mouse_down(c), "none");
       }},
      {"group.cursor_item", "", "GROUP,G1,10,10,,,Box,,HAND", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(c.Cursor(), CURSORSTYLE("HAND")); }},
      {"group.unknown_item_is_16", "", "GROUP,G1,10,10,,,Box,,NOSUCH", 16, "", {}},
      {"line.style_item_after_the_geometry", "", "LINE,L1,10,10,100,2,paint", 0, "100 x 2",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(c.Color(), kBlue); }},
      {"line.unknown_item_is_16", "", "LINE,L1,10,10,100,2,NOSUCH", 16, "", {}},
      {"line.design_mouse_down", "DESIGN", "LINE,L1,10,10", 0, "180 x 40",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_mouse_down(c), "L1CLICK"); }},
  };
}

// The expected value is captured by copy because the returned check runs long after this function
// has ended.
Check shape_is(TShapeType expected) {
  return [expected](TZRNDialog&, TControl& c) { EXPECT_EQ(as<TZRNShape>(c).Shape, expected); };
}
Check direction_is(TGradientDirection expected) {
  return [expected](TZRNDialog&, TControl& c) { EXPECT_EQ(as<TZRNGradient>(c).Direction, expected); };
}

// Both elements take two colours between the size and the tip, so their option words start at the
// ninth item after the type. The word tables at the end are turned into rows of the same form.
std::vector<Row> shape_and_gradient_rows() {
  std::vector<Row> rows = {
      {"shape.colours_and_words", "", "SHAPE,S1,10,10,,,RED,BLUE,tip,ROUND,GLOW,CLICK", 0, "50 x 50",
       [](TZRNDialog&, TControl& c) {
         // The first colour fills the shape and the second draws its outline. ROUND by itself
         // means a rounded rectangle; ROUNDS, in the table below, is the rounded square.
         auto& s = as<TZRNShape>(c);
         EXPECT_EQ(s.Brush.Color, kRed);
         EXPECT_EQ(s.Pen.Color, kBlue);
         EXPECT_TRUE(s.border_given);
         EXPECT_EQ(s.Shape, TShapeType::stRoundRect);
         EXPECT_TRUE(s.glow);
         EXPECT_EQ(on_click(s), "S1CLICK");
       }},
      {"shape.no_border_and_inv_key", "", "SHAPE,S1,10,10,,,,,,INV $00FF00", 0, "",
       [](TZRNDialog&, TControl& c) {
         // An empty second colour counts as no border. INV is enough for INVISIBLE and still
         // carries its key colour.
         auto& s = as<TZRNShape>(c);
         EXPECT_FALSE(s.border_given);
         EXPECT_TRUE(s.invisible);
         EXPECT_EQ(s.key_colour, kLime);
         EXPECT_EQ(on_click(s), "none");
       }},
      {"shape.fragment_inside_a_slot_is_16", "", "SHAPE,S1,10,10,,,,,,ECT", 16, "", shape_is(TShapeType::stRectangle)},
      {"shape.design_clicks", "DESIGN", "SHAPE,S1,10,10", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_click(c), "S1CLICK"); }},
      {"gradient.colours_and_bands", "", "GRADIENT,G1,10,10,,,RED,BLUE", 0, "50 x 50",
       [](TZRNDialog&, TControl& c) {
         // Left and right ends come from the two colour items in that order, with 255 bands and no
         // fitting to the parent unless FIT is given.
         auto& g = as<TZRNGradient>(c);
         EXPECT_EQ(g.ColorFrom, kRed);
         EXPECT_EQ(g.ColorTo, kBlue);
         EXPECT_EQ(g.ColorCount, 255);
         EXPECT_FALSE(g.fits_parent());
         EXPECT_EQ(on_click(g), "none");
       }},
      {"gradient.fit_fills_the_dialog", "", "GRADIENT,G1,10,10,,,,,,FIT,CLICK", 0, "",
       [](TZRNDialog&, TControl& c) {
         EXPECT_TRUE(as<TZRNGradient>(c).fits_parent());
         EXPECT_EQ(on_click(c), "G1CLICK");
       }},
      {"gradient.fitx_is_16", "", "GRADIENT,G1,10,10,,,,,,FITX", 16, "", {}},
      {"gradient.design_clicks", "DESIGN", "GRADIENT,G1,10,10", 0, "",
       [](TZRNDialog&, TControl& c) { EXPECT_EQ(on_click(c), "G1CLICK"); }},
  };
  // Short forms, lower case and surrounding spaces are mixed in on purpose, as each must reach the
  // same shape as the plain word.
  const std::pair<const char*, TShapeType> shapes[] = {
      {"RECT", TShapeType::stRectangle},    {"RECTANGLE", TShapeType::stRectangle},
      {"SQUARE", TShapeType::stSquare},     {"ROUNDRECT", TShapeType::stRoundRect},
      {"ROUNDS", TShapeType::stRoundSquare}, {"ellipse", TShapeType::stEllipse},
      {" CIRCLE ", TShapeType::stCircle},
  };
  for (const auto& [word, shape] : shapes)
    rows.push_back({std::string("shape.word ") + word, "", std::string("SHAPE,S1,10,10,,,,,,") + word, 0, "",
                    shape_is(shape)});
  using D = TGradientDirection;
  // Several words begin alike yet must lead to different directions: TOP runs top to bottom while
  // TOPLEFT is a corner, and ELLIPTIC goes inward while ELLIPTICOUT goes outward.
  const std::pair<const char*, D> directions[] = {
      {"TOP", D::TopToBottom},          {"BOTTOMTOTOP", D::BottomToTop},    {"LEFT", D::LeftToRight},
      {"RIGHT", D::RightToLeft},        {"EDGESTOCENTER", D::EdgesToCenter}, {"CENTER", D::CenterToEdges},
      {"HCENTER", D::HCenterToEdges},   {"EDGESTOHC", D::EdgesToHCenter},   {"VCENTERTOEDGES", D::VCenterToEdges},
      {"EDGESTOVCENTER", D::EdgesToVCenter}, {"TOPLEFT", D::TopLeft},      {"BOTTOMLEFT", D::BottomLeft},
      {"TOPRIGHT", D::TopRight},        {"BOTTOMRIGHT", D::BottomRight},    {"ELLIPTIC", D::EllipticIn},
      {"ellipticout", D::EllipticOut},
  };
  for (const auto& [word, direction] : directions)
    rows.push_back({std::string("gradient.word ") + word, "", std::string("GRADIENT,G1,10,10,,,,,,") + word, 0,
                    "", direction_is(direction)});
  return rows;
}

TEST(CreationOptions, AddLinesAgainstWhatTheySet) {
  // Qt needs its application object before the first widget, so this precedes every dialog.
  test::ui_app();
  // Set before any dialog exists, because the rows compare sizes as plain numbers: 80,30 in a line
  // must read back as "80 x 30".
  DLGSCALE = 0;
  OPENEVENTQUEUE();
  std::vector<Row> rows = button_rows();
  // Each function's vector lives until its inner loop ends, so its rows can be moved out instead
  // of copied.
  for (auto* more : {&picture_rows, &text_rows, &shape_and_gradient_rows})
    for (Row& r : more()) rows.push_back(std::move(r));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // A new dialog for each row lets the rows reuse names such as B1 and T1, and keeps key flags
    // set by one row out of the next.
    TZRNDialog d(nullptr, nullptr);
    d.INITDLG("Options", 10, 10, 400, 300, r.dialog_styles);
    // Both styles exist in every row, so 16 for "paint" on a BITMAP means that the element takes
    // no style, not that the name is unknown.
    d.CREATECONTROL(block("STYLE,paint,Arial,14,BC,BLUE,RED"));
    d.CREATECONTROL(block("STYLE,bare"));
    ERRNO = 0;
    d.CREATECONTROL(block(r.add));
    EXPECT_EQ(ERRNO, r.error);
    // Takes the second item as the element's name: "BUTTON,OK,10,10" gives "OK,10,10" and then
    // "OK". With no further comma, as in "TASKICON,T1", find() returns npos and substr() keeps the
    // whole rest.
    const std::string after_type = r.add.substr(r.add.find(',') + 1);
    const std::string name = after_type.substr(0, after_type.find(','));
    TControl* c = d.element(name);
    // Fatal, because everything below reads through the pointer; a missing element therefore ends
    // the test and the remaining rows are not run.
    ASSERT_NE(c, nullptr);
    if (!r.size.empty()) {
      EXPECT_EQ(std::to_string(c->Width()) + " x " + std::to_string(c->Height()), r.size);
    }
    if (r.check) r.check(d, *c);
  }
  // The last checks leave their events behind, and the queue is emptied before it is closed.
  CLEAREVENTS();
  CLOSEEVENTQUEUE();
}

}  // namespace
}  // namespace zrn
