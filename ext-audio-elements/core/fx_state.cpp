/*
 * Keeps the process-wide element list with its shared settings, and reports element changes to the
 * installed view host and to the event procedure. The list owns its elements: lookups hand out an
 * index, which shifts when an earlier element goes, or a raw pointer, which lasts as long as its
 * element. With FxOffscreen set, no view is made and the view host hears nothing.
 */
#include "ext-audio-elements/core/fx_state.h"

#include <algorithm>
#include <cstring>

#include "ext-audio-elements/core/fx_text_util.h"
#include "ext-audio-elements/core/fx_timers.h"

namespace zrn::fx {

FxElementList FxElements;
bool FxReady = false;
ExtPostEventProc FxEventProc = nullptr;
uint64_t FxParentView = 0;
int64_t FxDialogHandle = 0;
bool FxDesignMode = false;
bool FxDebug = false;
int32_t FxStatus = 0;
std::string FxResult;
double FxBackingScale = 1.0;
bool FxOffscreen = false;

namespace {
FxViewHost* g_view_host = nullptr;
}

void FxSetViewHost(FxViewHost* host) { g_view_host = host; }
FxViewHost* FxCurrentViewHost() { return g_view_host; }

// The position in kFxTypeWords is the kind number itself, so the table's order matters. The match
// is exact, including case; -1 means an unknown word.
int32_t FxKindOf(std::string_view word) {
  for (int32_t k = 0; k < kKindCount; ++k) {
    if (word == kFxTypeWords[k]) return k;
  }
  return -1;
}

int32_t FxFindByName(std::string_view name) {
  for (size_t i = 0; i < FxElements.size(); ++i) {
    if (fx_same_ascii(FxElements[i]->Name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

TVu* FxPlateFor(uint64_t parent) {
  for (const auto& e : FxElements) {
    if (e->Kind == kPlate && e->Parent == parent) return e.get();
  }
  return nullptr;
}

void FxRemoveElement(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= FxElements.size()) return;
  // The record goes out of the list first, so a view that calls back while it is torn down
  // no longer finds it.
  std::unique_ptr<TVu> gone = std::move(FxElements[static_cast<size_t>(index)]);
  // Erasing the emptied entry moves later elements down one place.
  FxElements.erase(FxElements.begin() + index);
  if (gone->Animating) FxTimerStop(gone->AnimTimer);
  gone->View.reset();
  // The record is still alive here, freed only on return, so the host can read its fields but must
  // not keep the reference.
  if (!FxOffscreen && g_view_host != nullptr) g_view_host->element_removed(*gone);
}

void FxInvalidate(TVu& element) {
  if (element.View) {
    element.View->invalidate();
  } else if (element.Kind == kPlate && element.HostView != 0 && !FxOffscreen &&
             g_view_host != nullptr) {
    g_view_host->plate_changed(element);
  }
}

void FxCreateView(TVu& element) {
  if (element.Parent == 0 || FxOffscreen || g_view_host == nullptr) return;
  element.View = g_view_host->create_view(element);
  if (element.View) {
    element.View->place(element);
    element.View->invalidate();
  }
}

void FxPostChange(const TVu& element) {
  if (FxEventProc == nullptr) return;
  // The host copies the text at once; the fixed buffer keeps the size the host may rely on.
  static char buffer[256];
  // An element named VU with dialog handle 7 posts "VUCHANGE|7".
  const std::string text = element.Name + "CHANGE|" + std::to_string(element.DialogHandle);
  // Longer text is cut at 255 bytes, which leaves room for the terminator.
  const size_t n = std::min<size_t>(text.size(), 255);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  FxEventProc(buffer);
}

}  // namespace zrn::fx
