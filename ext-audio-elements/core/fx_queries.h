// The queries of FuncProc: GETTIP, DLGTEXT and DLGPOS. The answer goes to FxResult.
#pragma once

#include "ext-audio-elements/core/fx_args.h"

namespace zrn::fx {

inline constexpr int32_t kFxStatusUnknownFunction = 7;

// A whole function block (its first item is the query name).
void FxQuery(FxArgReader& args);

}  // namespace zrn::fx
