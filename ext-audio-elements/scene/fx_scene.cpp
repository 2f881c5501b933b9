#include "ext-audio-elements/scene/fx_scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_text_util.h"
#include "ext-audio-elements/render/fx_plate.h"
#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// The live module state a scene replaces while it runs; put back by the destructor, so an
// exception restores it too.
class SceneScope {
 public:
  SceneScope()
      : m_elements(std::move(FxElements)),
        m_parent(FxParentView),
        m_dialog(FxDialogHandle),
        m_design(FxDesignMode),
        m_scale(FxBackingScale),
        m_status(FxStatus) {
    FxElements.clear();
    FxParentView = 0;
    FxDialogHandle = 0;
    FxDesignMode = true;  // keeps timers and level polling off
    FxBackingScale = 1;
    FxOffscreen = true;
  }
  ~SceneScope() {
    while (!FxElements.empty()) FxRemoveElement(static_cast<int32_t>(FxElements.size()) - 1);
    FxElements = std::move(m_elements);
    FxParentView = m_parent;
    FxDialogHandle = m_dialog;
    FxDesignMode = m_design;
    FxBackingScale = m_scale;
    FxStatus = m_status;
    FxOffscreen = false;
  }
  SceneScope(const SceneScope&) = delete;
  SceneScope& operator=(const SceneScope&) = delete;

 private:
  FxElementList m_elements;
  uint64_t m_parent;
  int64_t m_dialog;
  bool m_design;
  double m_scale;
  int32_t m_status;
};

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// One scene line as the host would send it; its status is not looked at. A scene names no
// live view, so SETPARENT lines are dropped.
void run_line(std::string_view line) {
  std::vector<std::string_view> items = split(line, ',');
  for (std::string_view& item : items) item = fx_trim_blanks(item);
  if (fx_upper(items.front()) == "SETPARENT") return;
  std::string block = "DIALOG";
  block += '\0';
  for (std::string_view item : items) {
    block.append(item);
    block += '\0';
  }
  block.append(4, '\0');
  FxStatus = 0;
  FxArgReader args(block.data(), block.data() + block.size());
  args.next();  // "DIALOG"
  FxDialogCommand(args);
}

void draw_elements(TFxSurface* surface) {
  TFxContext* c = FxContextForSurface(surface);
  FxFillRect(c, FxOpaque(FxRgb(240, 240, 240)), 0, 0, surface->width, surface->height);
  // Plates always lie under everything else, whatever the line order.
  for (const auto& e : FxElements) {
    if (e->Kind != kPlate) continue;
    FxFillWithTexture(c, FxPlateTexture(*e), e->Left, e->Top, e->Width, e->Height, e->Left,
                      e->Top);
  }
  FxContextFree(c);
  // A fresh context per element: an error one element's drawing leaves in cairo stays there.
  for (const auto& e : FxElements) {
    if (e->Kind == kPlate) continue;
    c = FxContextForSurface(surface);
    FxTranslate(c, e->Left, e->Top);
    FxRect(c, 0, 0, e->Width, e->Height);
    FxClip(c);
    FxDrawElement(*e, c, e->Width, e->Height);
    FxContextFree(c);
  }
}

}  // namespace

int32_t FxRenderScene(const char* scene, int32_t width, int32_t height, const char* png_path) {
  int32_t result = kFxRenderNothing;
  try {
    SceneScope scope;
    std::string text = scene != nullptr ? scene : "";
    std::erase(text, '\r');
    for (std::string_view line : split(text, '\n')) {
      if (!fx_trim_blanks(line).empty()) run_line(line);
    }
    std::unique_ptr<TFxSurface, void (*)(TFxSurface*)> surface(
        FxSurfaceCreate(true, width, height), FxSurfaceFree);
    if (surface == nullptr) return kFxRenderNothing;
    draw_elements(surface.get());
    result = FxSurfaceWritePng(surface.get(), png_path);
  } catch (...) {
    return kFxRenderNothing;
  }
  return result;
}

int32_t FxRenderPng(int32_t type_index, const char* params, int32_t value, int32_t width,
                    int32_t height, const char* png_path) {
  if (type_index < 0 || type_index >= kKindCount) return kFxRenderNothing;
  try {
    std::string words = params != nullptr ? params : "";
    // Style words are separated by "|"; line breaks would start further scene lines.
    for (char& ch : words) {
      if (ch == '|' || ch == '\r' || ch == '\n') ch = ',';
    }
    const std::string scene = std::string("ADD,") + kFxTypeWords[type_index] + ",R,0,0," +
                              std::to_string(width) + "," + std::to_string(height) + "," +
                              std::to_string(value) + ",," + words;
    return FxRenderScene(scene.c_str(), width, height, png_path);
  } catch (...) {
    return kFxRenderNothing;
  }
}

}  // namespace zrn::fx
