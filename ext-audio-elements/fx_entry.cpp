// The exported entry points of zrn64fx70: the four of the extension interface and the two
// render exports. No exception leaves them: a caught one answers -1 (FuncProc: empty text).
#include <cstdint>

#include "engine/ext/ext_interface.h"
#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_queries.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/scene/fx_scene.h"
#include "ext-audio-elements/view/fx_qt_host.h"
#include "ext-audio-elements/view/fx_qt_timers.h"

// Passes a host's calls on to the zrn::fx code through functions with C linkage and default
// visibility. Init has to come first, because CommandProc and FuncProc turn callers away until it
// sets FxReady. Both reset the shared FxStatus before working, and StatProc reads back what was
// left there. The text from FuncProc lives in the shared FxResult, so its pointer is good until
// that string next changes.
#define ZRN_FX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kStatusNotForUs = 1;
constexpr int32_t kStatusFailed = -1;
constexpr int32_t kParametersPerBlock = 12;

}  // namespace

ZRN_FX_EXPORT const char* Init(uintptr_t, ExtPostEventProc post, const char*, int32_t* mp,
                               int32_t* bs) {
  if (mp != nullptr) *mp = kParametersPerBlock;
  if (bs != nullptr) *bs = 0;
  zrn::fx::FxEventProc = post;
  zrn::fx::FxReady = true;
  // Elements get views only in a host that offers its widget look-ups (the runtime does).
  try {
    // A throw here skips the remaining installation but not Init itself: FxReady is already set
    // and the list is still returned.
    zrn::fx::FxInstallQtTimers();
    zrn::fx::FxInstallQtViewHostFromProcess();
  } catch (...) {
  }
  return zrn::fx::kFxInitList;
}

ZRN_FX_EXPORT int32_t CommandProc(const char* block) {
  using namespace zrn::fx;
  if (!FxReady) return kStatusNotForUs;
  FxStatus = 0;
  try {
    FxArgReader args(block);
    // An unknown first word is answered with 1, the same as before Init, which keeps it distinct
    // from the -1 of a failure.
    if (args.next_upper() != "DIALOG") {
      FxStatus = kStatusNotForUs;
    } else {
      FxDialogCommand(args);
    }
  } catch (...) {
    FxStatus = kStatusFailed;
  }
  return FxStatus;
}

ZRN_FX_EXPORT const char* FuncProc(const char* block) {
  using namespace zrn::fx;
  if (!FxReady) return "";
  FxStatus = 0;
  try {
    FxResult.clear();
    FxArgReader args(block);
    FxQuery(args);
  } catch (...) {
    FxStatus = kStatusFailed;
    // Drops text the query may have written before it threw, so no partial answer gets out.
    FxResult.clear();
  }
  return FxResult.c_str();
}

ZRN_FX_EXPORT int32_t StatProc(void) { return zrn::fx::FxStatus; }

ZRN_FX_EXPORT int32_t FxRenderScene(const char* scene, int32_t width, int32_t height,
                                    const char* png_path) {
  return zrn::fx::FxRenderScene(scene, width, height, png_path);
}

ZRN_FX_EXPORT int32_t FxRenderPng(int32_t type_index, const char* params, int32_t value,
                                  int32_t width, int32_t height, const char* png_path) {
  return zrn::fx::FxRenderPng(type_index, params, value, width, height, png_path);
}
