// SET: the value text of one element, by the element's type.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "ext-audio-elements/core/fx_cassette.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_levels.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_text_util.h"

namespace zrn::fx {

namespace {

constexpr double kCounterTenths = 10000;

// COUNTER: tenths of the number, wrapped into 0..9999. The reduction stays in floating point
// so that no value (1e30 included) overflows an integer conversion.
bool set_counter(TVu& e, std::string text) {
  if (fx_upper(text) == "RESET") {
    e.CountTenths = 0;
    return true;
  }
  if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  const std::optional<double> v = fx_parse_decimal(text);
  if (!v || !std::isfinite(*v * 10)) return false;
  double tenths = std::fmod(std::nearbyint(*v * 10), kCounterTenths);  // halves to even
  if (tenths < 0) tenths += kCounterTenths;
  e.CountTenths = static_cast<int32_t>(tenths);
  return true;
}

bool is_plain_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

void FxSetValue(TVu& e, const std::string& text) {
  if (e.Kind == kCounter) {
    if (!set_counter(e, text)) FxStatus = kFxStatusBadRequest;
    FxInvalidate(e);
    return;
  }
  if (e.Kind == kCassette && FxCassetteSet(e, text)) return;
  if (e.Kind == kPlate) {
    FxStatus = kFxStatusBadRequest;
    return;
  }
  if (const std::optional<int32_t> n = fx_parse_int32(text)) {
    if (FxIsPolled(e) && FxLevelPolling()) return;  // the level file drives it
    e.Value = std::clamp(*n, 0, 100);
    FxInvalidate(e);
    return;
  }
  if (fx_upper(text.substr(0, 6)) == "SPEED=") return;
  if (is_plain_file(text)) {
    e.MediaPath = text;
    return;
  }
  FxStatus = kFxStatusBadRequest;
}

}  // namespace zrn::fx
