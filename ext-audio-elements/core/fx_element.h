// The element record and the table of element types. A record is the whole model of one element:
// the renderers read it, the DIALOG interpreter writes it, and a view (when the element has a
// place on screen) only shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ext-audio-elements/core/fx_view.h"
#include "ext-audio-elements/draw/fx_surface.h"

namespace zrn::fx {

// Type indices: stored in each element, they select its renderer.
enum FxKind : int32_t {
  kVuMeter = 0,
  kSlider,
  kBarGraph,
  kKnob,
  kSevenSeg,
  kPower,
  kSwitch,
  kKey,
  kCounter,
  kCassette,
  kLed,
  kJack,
  kPlate,
  kKindCount
};

inline constexpr const char* kFxTypeWords[kKindCount] = {
    "VUMETER", "SLIDER", "BARGRAPH", "KNOB", "SEVENSEG", "POWER", "SWITCH",
    "KEY",     "COUNTER", "CASSETTE", "LED",  "JACK",     "PLATE"};

// The name list Init hands the host: "~" makes each name a dialog element type.
inline constexpr const char* kFxInitList =
    "~VUMETER|~SLIDER|~BARGRAPH|~KNOB|~SEVENSEG|~POWER|~SWITCH|~KEY|~COUNTER|~CASSETTE|~LED|"
    "~JACK|~PLATE";

// Packed colours: red in the lowest byte, then green, then blue.
inline constexpr uint32_t kFxDefaultBack = 18u | (20u << 8) | (26u << 16);

// The type index of an upper-cased type word, -1 when it names no type.
int32_t FxKindOf(std::string_view word);

struct FxSurfaceDeleter {
  void operator()(TFxSurface* s) const { FxSurfaceFree(s); }
};

struct TVu {
  std::string Name;  // upper-cased
  int32_t Value = 0;
  int64_t DialogHandle = 0;
  uint64_t Parent = 0;    // the host's parent handle from SETPARENT; 0 for offscreen elements
  uint64_t HostView = 0;  // where the view went inside Parent (set by the view host)
  std::unique_ptr<FxView> View;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Tip;
  int32_t Kind = kVuMeter;
  std::string Skin;
  bool Horizontal = false;
  bool Bevel3D = false;
  bool Classic = false;
  bool HasBack = false;
  uint32_t BackColor = kFxDefaultBack;
  std::string Channel;
  std::string MediaPath;
  std::string AutoSource;
  bool Auto = false;
  bool Lamp = false;
  bool Fluo = false;
  bool Scale = false;
  std::string KeySymbol;
  bool Round = false;
  bool Silver = false;
  bool Pressed = false;
  int32_t CountTenths = 0;
  bool Reel = false;
  bool Loaded = true;
  std::string Label;
  std::string PendingLabel;
  bool LabelPending = false;
  int32_t TargetSpeed = 0;
  double LeftAngle = 0, RightAngle = 0;
  double Speed = 0;
  int32_t InsertPos = 0;
  int32_t InsertDir = 0;
  bool CardSide = false;
  int32_t FlipPos = 0;
  std::string InfoText;
  bool Animating = false;
  int32_t AnimTimer = 0;
  bool Drag = false;
  // PLATE texture, made on first use for CacheWidth x CacheHeight points.
  std::unique_ptr<TFxSurface, FxSurfaceDeleter> PlateCache;
  int32_t CacheWidth = 0, CacheHeight = 0;
  bool Disabled = false;
  bool OwnPlateView = false;
};

}  // namespace zrn::fx
