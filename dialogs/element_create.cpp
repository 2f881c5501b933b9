// DIALOG ADD and REMOVE: the type word selects a row of the element-type table; the common
// set-up names the element, places it with scaling and automatic parenting into frames, then
// the type reads its own items.
#include <QWidget>

#include <memory>

#include "controls/appearance.h"
#include "controls/group_frame.h"
#include "controls/design_handle.h"
#include "dialogs/element_args.h"
#include "dialogs/element_types.h"
#include "dialogs/ext_element.h"
#include "dialogs/menu_bar.h"
#include "engine/ext/ext_host.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/deferred_free.h"
#include "platform/ui/screen.h"

namespace zrn {
namespace {

constexpr int kStylePos = 1, kMenuPos = 62, kDdeItemPos = 156;

// Frames that take the elements whose top-left corner lies inside them.
bool is_frame(const TControl* c) { return dynamic_cast<const TZRNCustomGroup*>(c) != nullptr; }

// Geometry step: the name, then top, left, width, height (defaults scaled like given values),
// then the innermost frame created earlier that holds the top-left corner becomes the parent.
bool place_element(TZRNDialog& d, TControl& e, ElementArgs& args, int32_t w, int32_t h) {
  const std::string name = args.next_item();
  if (!is_identifier(name)) { ERRNO = 23; return false; }
  if (!e.SetName(name)) { ERRNO = 21; return false; }
  int32_t top = d.SCALE(args.next_number(10));
  int32_t left = d.SCALE(args.next_number(10));
  const int32_t width = d.SCALE(args.next_number(w));
  const int32_t height = d.SCALE(args.next_number(h));
  TWinControl* parent = &d;
  for (int i = 0; i < d.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(d.Component(i));
    if (!c || c == &e || !is_frame(c) || c->Parent() != parent) continue;
    if (c->Left() <= left && left < c->Left() + c->Width() && c->Top() <= top && top < c->Top() + c->Height()) {
      parent = c;
      left -= c->Left();
      top -= c->Top();
    }
  }
  e.SetParent(parent);
  e.SetBounds(left, top, width, height > 0 ? height : e.Height());
  return true;
}

void create_element(TZRNDialog& d, const ElementType& type, ElementArgs& args) {
  const int32_t text_height = screen_pixels_per_inch() / 6 + 2;
  const int32_t dh = type.default_height >= kTextHeights ? (type.default_height / kTextHeights) * text_height
                                                           : type.default_height;
  std::unique_ptr<TControl> e;
  try {
    e.reset(type.create(d));
    if (type.has_geometry && !place_element(d, *e, args, type.default_width, dh)) return;
    if (type.setup) type.setup(d, *e, args);
  } catch (const ElementRefused& refused) {
    ERRNO = refused.error;
    return;
  } catch (...) {
    // What the set-up applied before the failure stays; the element itself stays only when it
    // was placed and named.
    ERRNO = 21;
    if (!e || e->Name().empty() || !e->Parent()) return;
  }
  e.release();
}

// An element type of a loaded extension: the placeholder is placed like any element, then the
// extension hears of it.
void create_extension_element(TZRNDialog& d, const std::string& type_word, int32_t extension,
                              ElementArgs& args) {
  auto e = std::make_unique<TZRNExtElement>(&d, type_word, extension);
  if (!place_element(d, *e, args, 0, 0)) return;
  if (d.design_mode) e->OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
  TZRNExtElement* element = e.release();
  const TWinControl* parent = element->Parent();
  const uint64_t parent_handle = parent ? parent->Handle() : d.Handle();
  element->announce(parent_handle, d.Handle(), d.design_mode, args.take_rest());
}

}  // namespace

void TZRNDialog::CREATECONTROL(const std::string& block) {
  if (block.empty()) return;
  ElementArgs args(block);
  const std::string type_word = args.next_item();
  const int pos = keyword_pos(kElementTypeWords, upper_ascii(type_word));
  if (pos == kDdeItemPos) {
    ERRNO = 21;
  } else if (pos == kStylePos) {
    define_styles(*this, args);
  } else if (pos == kMenuPos) {
    add_menu(*this, args);
  } else if (const ElementType* type = is_element_type_start(pos) ? element_type_at(pos) : nullptr) {
    create_element(*this, *type, args);
  } else {
    const int32_t extension = ext_for_element_type(type_word);
    if (extension < 0 || !is_identifier(type_word)) ERRNO = 14;
    else create_extension_element(*this, type_word, extension, args);
  }
  // A new element on a dialog already on screen takes on the dialog's appearance at once.
  if (QWidget* w = widget(); w && w->isVisible()) MACSTYLEDIALOG(*this);
}

void TZRNDialog::REMOVECONTROL(std::string_view name) {
  if (!is_identifier(name)) { ERRNO = 23; return; }
  if (TComponent* c = FindComponent(name)) {
    if (design_mode && design_handle) design_handle->DETACH();
    // Controls inside a windowed element that the dialog owns go first, last first; controls a
    // composite element made for itself are its own to free.
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      std::vector<TControl*> inner;
      std::function<void(TWinControl*)> collect = [&](TWinControl* p) {
        for (TControl* child : p->children()) {
          if (auto* cw = dynamic_cast<TWinControl*>(child)) collect(cw);
          if (child->Owner() == this) inner.push_back(child);
        }
      };
      collect(w);
      for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
        (*it)->SetParent(nullptr);
        (*it)->ChangeOwner(nullptr);
        schedule_free(*it);
      }
    }
    if (auto* ext = dynamic_cast<TZRNExtElement*>(c)) ext->send_remove();
    if (auto* ctl = dynamic_cast<TControl*>(c)) ctl->SetParent(nullptr);
    c->ChangeOwner(nullptr);
    schedule_free(c);
    return;
  }
  for (auto it = styles.begin(); it != styles.end(); ++it) {
    if (same_text_ignoring_case(it->name, name)) {
      styles.erase(it);
      return;
    }
  }
  ERRNO = 23;
}

}  // namespace zrn
