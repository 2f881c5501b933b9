// Offscreen rendering for outside callers: a scene of DIALOG sub-command lines builds elements
// in a private list (no views, no timers), which are drawn into an opaque picture and written
// as PNG. The host's own elements and settings are set aside and come back unchanged.
#pragma once

#include <cstdint>

namespace zrn::fx {

inline constexpr int32_t kFxRenderWritten = 0;
inline constexpr int32_t kFxRenderWriteFailed = 1;
inline constexpr int32_t kFxRenderNothing = -1;

int32_t FxRenderScene(const char* scene, int32_t width, int32_t height, const char* png_path);
int32_t FxRenderPng(int32_t type_index, const char* params, int32_t value, int32_t width,
                    int32_t height, const char* png_path);

}  // namespace zrn::fx
