// The interpreter of "DIALOG" command blocks: SETPARENT, ADD and the element verbs. Statuses go
// to FxStatus: 0 success, 14 a bad type, name, verb or value, 18 no such element.
#pragma once

#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_element.h"

namespace zrn::fx {

inline constexpr int32_t kFxStatusBadRequest = 14;
inline constexpr int32_t kFxStatusNoElement = 18;

// The rest of a block whose first item was "DIALOG".
void FxDialogCommand(FxArgReader& args);

// ADD: the type word and everything after it.
void FxAddElement(FxArgReader& args);
// SET of one element with the value text.
void FxSetValue(TVu& element, const std::string& text);

}  // namespace zrn::fx
