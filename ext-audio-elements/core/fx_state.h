// Module state of the extension: one element list for the whole process (names are unique
// across every dialog of the host), the values SETPARENT leaves for later elements, and the
// status of the last call. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ext/ext_interface.h"
#include "ext-audio-elements/core/fx_element.h"

namespace zrn::fx {

using FxElementList = std::vector<std::unique_ptr<TVu>>;

extern FxElementList FxElements;
extern bool FxReady;
extern ExtPostEventProc FxEventProc;
extern uint64_t FxParentView;
extern int64_t FxDialogHandle;
extern bool FxDesignMode;
extern bool FxDebug;
extern int32_t FxStatus;
extern std::string FxResult;
// Pixels per point of the surfaces made from now on (from the host's screen; 1 offscreen).
extern double FxBackingScale;
// Set while a scene renders: its elements are private and never reach the host's views.
extern bool FxOffscreen;

// Index of the first element whose name equals `name` ignoring ASCII case; -1 when none.
int32_t FxFindByName(std::string_view name);
// The first PLATE in list order whose parent is `parent`, or none.
TVu* FxPlateFor(uint64_t parent);
// Takes the element out of the list and frees it with its view.
void FxRemoveElement(int32_t index);
// Repaints the element's view, when it has one.
void FxInvalidate(TVu& element);
// Gives a new element its view inside its parent (nothing without a parent or a view host).
void FxCreateView(TVu& element);

// Posts name + "CHANGE|" + dialog handle to the host; nothing when no post procedure is set.
void FxPostChange(const TVu& element);

}  // namespace zrn::fx
