// The dialog window: construction with its defaults, INITDLG with the dialog styles, scaling,
// what happens each time it is shown, and the window shape of the INVISIBLE style.
#include "dialogs/zrn_dialog.h"

#include <QWidget>

#include <algorithm>
#include <limits>

#include "controls/appearance.h"
#include "dialogs/dark_mode_walk.h"
#include "dialogs/dialog_images.h"
#include "controls/design_handle.h"
#include "dialogs/dialog_list.h"
#include "dialogs/menu_bar.h"
#include "dialogs/element_outline.h"
#include "engine/api.h"
#include "platform/ui/screen.h"
#include "support/names.h"
#include "support/registry/registry.h"

namespace zrn {

// The TZRNDialog constructor copies this into class_name, so a later change reaches only dialogs
// created after it.
std::string DLGCLASS;

namespace {

// Styles by the position of their first occurrence in the packed word.
constexpr std::string_view kStyleWords =
    "CLICKDRAGDROPDESIGNOMINOSYSAVEPOSMALLCAPONTOPAINTRESIZABLENOTITLEINVISIBLECOLORDDESERVERSCROLLBARSNAPBALLOONTIPSXPMENUSDARKNOACTIVATE";
// Positions are 1-based offsets into kStyleWords, where neighbouring words may share a letter:
// DESIGN covers 14 to 19 and NOMIN starts at 19 on the same N. Inserting a word shifts every
// position behind it.
enum StylePos : int {
  kClick = 1, kDragDrop = 6, kDesign = 14, kNoMin = 19, kNoSys = 23, kSavePos = 27, kSmallCap = 33,
  kOnTop = 41, kPaint = 45, kResizable = 50, kNoTitle = 59, kInvisible = 66, kColor = 75,
  kDdeServer = 80, kScrollBar = 89, kSnap = 98, kBalloonTips = 102, kXpMenus = 113, kDark = 120,
  kNoActivate = 124,
};
// INITDLG uses the index from keyword_index to pick a position from this list, so a new style
// needs an entry here as well as in the word string, the enum and apply_style.
constexpr std::initializer_list<int> kStyleStarts = {
    kClick, kDragDrop, kDesign, kNoMin, kNoSys, kSavePos, kSmallCap, kOnTop, kPaint, kResizable,
    kNoTitle, kInvisible, kColor, kDdeServer, kScrollBar, kSnap, kBalloonTips, kXpMenus, kDark,
    kNoActivate};

// The product is formed in 64 bits, the division drops the fraction, and the result is clamped to
// the int32_t range: 101 * 120 / 96 gives 126. A denominator of zero or less returns the value
// unchanged.
int32_t scale_by(int32_t v, int64_t numerator, int64_t denominator) {
  if (denominator <= 0) return v;
  const int64_t r = static_cast<int64_t>(v) * numerator / denominator;
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

TZRNDialog::TZRNDialog(TComponent* owner, TZRNDialog* owner_dialog)
    : TForm(owner), class_name(DLGCLASS), owner_dialog(owner_dialog) {
  // FormCreate: the desktop font, a fixed single border with the system menu and minimise box.
  SetFont(desktop_font());
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  OnCloseQuery = [this](TComponent*, bool& can_close) { FormCloseQuery(can_close); };
  OnClose = [this](TComponent*, TCloseAction& action) { FormClose(action); };
  OnShow = [this](TComponent*) { FormShow(); };
  OnResize = [this](TComponent*) {
    if (!resizable || !DLGSHOWING) return;
    // The shape is rebuilt before the size comparison, because the strip above the client area can
    // change while the client size stays the same.
    if (invisible) DOINVISIBLE();
    // Only a real change of client size queues RESIZE; INITDLG records the first size for this
    // comparison.
    if (ClientWidth() == last_client_width && ClientHeight() == last_client_height) return;
    last_client_width = ClientWidth();
    last_client_height = ClientHeight();
    SETEVENT("RESIZE", true);
  };
}

TZRNDialog::~TZRNDialog() {
  // The list entry is detached first. The components are then destroyed while this class still
  // exists, since virtual calls made after this body no longer reach its control_destroyed.
  if (slot) slot->detach();
  DestroyComponents();
}

void TZRNDialog::control_destroyed(TControl* control) {
  TForm::control_destroyed(control);
  // focus_control does not own its element, so it is cleared here to avoid a dangling pointer.
  if (focus_control == control) focus_control = nullptr;
}

// DLGSCALE is the pixel density the script's numbers are meant for. With 96 on a 120 screen, 200
// becomes 250; with DLGSCALE at zero or below, values pass unchanged.
int32_t TZRNDialog::SCALE(int32_t v) const {
  return DLGSCALE > 0 ? scale_by(v, screen_pixels_per_inch(), DLGSCALE) : v;
}

// The inverse of SCALE except for rounding: with 96 and 120, 101 scales to 126 and comes back as
// 100.
int32_t TZRNDialog::UNSCALE(int32_t v) const {
  return DLGSCALE > 0 ? scale_by(v, DLGSCALE, screen_pixels_per_inch()) : v;
}

std::string TZRNDialog::ZRNWINCLASSNAME() const {
  std::string t = trim_text(class_name);
  return t.empty() ? std::string("TZRNDialog") : t;
}

TControl* TZRNDialog::element(std::string_view name) const {
  // A component that is not a control, such as the snap component, also yields nullptr.
  return dynamic_cast<TControl*>(FindComponent(name));
}

// The first match wins. The pointer refers into the styles vector, so it must not be kept across
// an addition or removal.
TStyle* TZRNDialog::GETSTYLE(std::string_view name) {
  for (TStyle& s : styles)
    if (same_text_ignoring_case(s.name, name)) return &s;
  return nullptr;
}

// Runs once per recognised word, in block order, so a later border style replaces an earlier one.
// Several cases only set a flag that INITDLG acts on after the last word.
void TZRNDialog::apply_style(int position, const std::string& value) {
  switch (position) {
    case kClick: click_style = true; break;
    case kDragDrop:
      // The test sees only words already applied: DESIGN holds back a DRAGDROP, SAVEPOS or PAINT
      // that follows it in the block.
      if (!design_mode) {
        drag_drop = true;
        if (QWidget* w = widget()) w->setAcceptDrops(true);
      }
      break;
    case kDesign: design_mode = true; click_style = true; KeyPreview = true; break;
    case kNoMin: SetBorderIcons(BorderIcons() & ~biMinimize); break;
    case kNoSys: SetBorderIcons(BorderIcons() & ~biSystemMenu); break;
    case kSavePos:
      // The prefix keeps the key from being empty even without a name; an empty key is how INITDLG
      // and FormShow recognise that no position is to be restored.
      if (!design_mode) saved_position_key = trim_text("DialogPos " + value);
      break;
    case kSmallCap: SetBorderStyle(TBorderStyle::bsToolWindow); break;
    case kOnTop: SetFormStyle(TFormStyle::fsSystemStayOnTop); break;
    case kPaint:
      if (!design_mode) paint_style = true;
      break;
    case kResizable:
      // A tool window from an earlier SMALLCAP keeps its small title bar and gains a sizing
      // border, but no maximise box.
      if (BorderStyle() == TBorderStyle::bsToolWindow) {
        SetBorderStyle(TBorderStyle::bsSizeToolWin);
      } else {
        SetBorderStyle(TBorderStyle::bsSizeable);
        SetBorderIcons(BorderIcons() | biMaximize);
      }
      resizable = true;
      break;
    case kNoTitle: SetBorderStyle(TBorderStyle::bsNone); break;
    case kInvisible: invisible = true; break;
    case kColor: {
      const int32_t c = STCOLOR(upper_ascii(value));
      // An unrecognised colour leaves the form's colour alone and is reported through ERRNO.
      if (c == -1) ERRNO = 16;
      else SetColor(c);
      break;
    }
    case kDdeServer: ERRNO = 16; break;
    case kScrollBar: SetBorderStyle(TBorderStyle::bsSizeable); SetAutoScroll(true); break;
    case kSnap: snap_requested = true; break;
    case kBalloonTips: tip_style = 64; break;
    case kXpMenus: menu_skinning = true; break;
    case kDark: dark = true; break;
    case kNoActivate: no_activate = true; break;
    default: break;
  }
}

// A negative top centres the dialog and ignores left. styles_block holds items separated by NUL,
// each a word with an optional value after the first blank, as in "SAVEPOS main".
void TZRNDialog::INITDLG(const std::string& title, int32_t top, int32_t left, int32_t width,
                         int32_t height, const std::string& styles_block) {
  SetCaption(title);
  if (top < 0) {
    Position = TPosition::poScreenCenter;
  } else {
    Position = TPosition::poDesigned;
    SetBounds(left, top, Width(), Height());
  }
  size_t start = 0;
  while (start < styles_block.size()) {
    size_t end = styles_block.find('\0', start);
    // The last item needs no closing NUL; start then passes the end and the loop stops.
    if (end == std::string::npos) end = styles_block.size();
    const std::string item = styles_block.substr(start, end - start);
    start = end + 1;
    std::string word = item, value;
    if (size_t blank = item.find(' '); blank != std::string::npos) {
      word = item.substr(0, blank);
      value = trim_text(item.substr(blank, 255));
    }
    word = upper_ascii(trim_text(word));
    // Empty items, as from two NULs in a row, are skipped without an error.
    if (word.empty()) continue;
    const int index = keyword_index(kStyleWords, kStyleStarts, word);
    if (index < 0) {
      // An unknown word sets ERRNO, but the remaining styles are still applied.
      ERRNO = 14;
      continue;
    }
    apply_style(*(kStyleStarts.begin() + index), value);
  }
  // This waits until all words are read, so that a COLOR placed after DARK is still seen as the
  // script's own colour and kept.
  if (dark) apply_dark_colours();
  SetClientWidth(SCALE(width));
  SetClientHeight(SCALE(height));
  // The dialog is not listed yet: its first RESIZE would carry no valid dialog number, so only
  // the size is recorded.
  last_client_width = ClientWidth();
  last_client_height = ClientHeight();
  if (snap_requested && !design_mode) snap = new TZRNMagnet(this);
  if (click_style) OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState, int x, int y) { MouseClickEvent(s, b, x, y); };
  if (paint_style) OnPaint = [this](TComponent*) { FormPaintEvent(); };
  if (drag_drop) OnDropFiles = [this](const std::vector<std::string>& names) { FormDropFiles(names); };
  if (design_mode) {
    attach_form_key_up();
    design_handle = new TZRNHandle(this);
    design_handle->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) { HandleMouseUp(); };
    design_handle->OnKeyUp = [this](TComponent*, uint16_t& key, TShiftState) { HandleKeyUp(key); };
  }
  if (!saved_position_key.empty()) {
    TFormPos pos;
    // Only the placement mode changes here: FormShow applies a stored position only under
    // poDesigned. Without a stored entry, a centred dialog stays centred.
    if (read_form_pos(saved_position_key, pos)) Position = TPosition::poDesigned;
  }
}

void TZRNDialog::FormShow() {
  // Children are stacked in their order, last created on top; controls without a window stay
  // below every windowed sibling, as they are painted on their parent.
  auto restack = [](const std::vector<TControl*>& kids) {
    for (TControl* c : kids)
      if (!c->is_windowed()) c->BringToFront();
    for (TControl* c : kids)
      if (c->is_windowed()) c->BringToFront();
  };
  restack(children());
  MACSTYLEDIALOG(*this);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Component(i));
    if (w && w->Parent()) restack(w->children());
  }
  if (!saved_position_key.empty() && Position == TPosition::poDesigned) {
    const bool sizeable = BorderStyle() == TBorderStyle::bsSizeable || BorderStyle() == TBorderStyle::bsSizeToolWin;
    // The geometry starts from the current bounds before the registry lookup.
    FormGeometry g{0, Top(), Left(), Width(), Height()};
    if (GETFORMPOSFROMREGISTRY(saved_position_key, g, sizeable, screen_width())) {
      // A stored position is only trusted as far as it keeps the window reachable on screen.
      const int32_t w = std::clamp(g.width, 1, std::max(1, screen_width()));
      const int32_t h = std::clamp(g.height, 1, std::max(1, screen_height()));
      // At least 40 pixels, or the whole width of a narrower window, stay on screen: on a 1920
      // screen a window 300 wide can start no further right than 1880.
      const int32_t l = std::clamp(g.left, 0, std::max(0, screen_width() - std::min(w, 40)));
      const int32_t t = std::clamp(g.top, 0, std::max(0, screen_height() - std::min(h, 40)));
      SetBounds(l, t, w, h);
      if (g.state == 2) SetWindowState(TWindowState::wsMaximized);
    }
  }
  show_menu_pictures(*this);
  // The shape comes after the stored bounds are restored, since it is cut from the final size.
  if (invisible && Height() > 0 && Width() > 0) DOINVISIBLE();
  THEMESACTIVE = false;
}

// Starts from the whole window, cuts out the client area and adds back the outline of each visible
// direct child, leaving the strip above and the elements.
void TZRNDialog::DOINVISIBLE() {
  // Our window sizes carry no window-manager frame: the only part outside the client area is the
  // strip above it (a menu bar).
  const int32_t dx = 0;
  const int32_t dy = Height() - ClientHeight();
  QRegion region(0, 0, Width(), Height());
  region -= QRegion(dx, dy, ClientWidth(), ClientHeight());
  for (TControl* c : children()) {
    if (!c->Visible()) continue;
    // Child positions are relative to the client area, the region to the window: with height 320
    // and client height 300, a child at top 10 lands at 30.
    region += element_outline(*c).translated(c->Left() + dx, c->Top() + dy);
  }
  MACSHAPEDIALOG(*this, region);
  window_region = region;
  if (QWidget* w = widget()) w->update();
}

void TZRNDialog::SETEVENT(const std::string& name, bool dedupe) {
  // Only the newest buffered event is compared, and by name alone: two RESIZE in a row become one,
  // but RESIZE, CLICK, RESIZE stays three.
  if (dedupe && !EVENTBUF.empty() && same_text_ignoring_case(EVENTBUF.back().name, name)) return;
  ADDEVENT(upper_ascii(name), index(), 0, 0);
}

// Dark colours: the form's own colour is kept when the script chose one; the default or
// button-face colour becomes the dark background. What was there is saved for the way back.
void TZRNDialog::apply_dark_colours() {
  saved_colour = Color();
  saved_text_colour = Font().Color;
  // Remembers whether the background was replaced, so that SETDARKMODE puts back only what was
  // changed here.
  dark_face = Color() == clDefault || Color() == clBtnFace;
  if (dark_face) SetColor(0x202020);
  TFont f = Font();
  f.Color = 0xFFFFFF;
  SetFont(f);
}

void TZRNDialog::SETDARKMODE(bool on) {
  // Besides saving work, this guard protects the saved colours: a second switch to dark would
  // store the dark ones as the originals.
  if (on == dark) return;
  if (on) {
    apply_dark_colours();
  } else {
    if (dark_face) SetColor(saved_colour);
    TFont f = Font();
    f.Color = saved_text_colour;
    SetFont(f);
    dark_face = false;
  }
  dark = on;
  for_each_control([on](TControl* c) { adjust_for_dark_mode(*c, on); });
  // The window's own appearance follows the next time it is shown.
  Invalidate();
}

}  // namespace zrn
