// Where an element lives on screen. The model and the renderers never depend on a toolkit: a
// view host (installed by the code that embeds elements in the runtime's dialogs) makes one view
// per element inside the parent that SETPARENT named. Without a host, or without a parent, an
// element has no view and exists only in the element list (as in scene rendering).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zrn::fx {

struct TVu;

class FxView {
 public:
  virtual ~FxView() = default;  // takes the view out of its parent
  virtual void place(const TVu& element) = 0;  // after Left, Top, Width or Height changed
  virtual void set_visible(bool visible) = 0;
  virtual void focus() = 0;
  virtual void invalidate() = 0;
  virtual uint64_t handle() const = 0;  // the number DLGPOS answers
};

class FxViewHost {
 public:
  virtual ~FxViewHost() = default;
  // The element's view inside element.Parent; none when that parent is not known (any more).
  // May set element.HostView.
  virtual std::unique_ptr<FxView> create_view(TVu& element) = 0;
  // Class names of a parent and of its content view, for the debug log; empty when unknown.
  virtual std::string parent_class(uint64_t parent) = 0;
  virtual std::string content_class(uint64_t parent) = 0;
  // A plate painted under its host view (no view of its own) changed: that view repaints.
  virtual void plate_changed(const TVu& plate) = 0;
  // The element has left the list (its view is gone already); plates under host views repaint
  // them, and the host's hooks go once no such plate is left.
  virtual void element_removed(const TVu& element) = 0;
};

// The host in use (none by default); the caller keeps it alive while it is installed.
void FxSetViewHost(FxViewHost* host);
FxViewHost* FxCurrentViewHost();

}  // namespace zrn::fx
