/*
 * Fills a trackbar from its items: range, position, hint, then options. The position is set first,
 * and apply_trackbar_range then moves it inside the limits. Options may replace it with a saved
 * number, and a vertical bar has its position mirrored after all options, so VER and SAVE work in
 * either order.
 */
#include "dialogs/trackbar_setup.h"

#include <algorithm>

#include "controls/trackbar.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {
namespace {

// The range item: min, max and page separated by "|"; each part applies only when it is a whole
// number; the position is kept inside as each limit moves.
void apply_trackbar_range(TZRNTrackbar& t, const std::string& range) {
  const RangeParts parts = range_parts(range);
  int32_t v = 0;
  if (text_to_int(parts.min, v)) {
    if (t.Position() < v) t.SetPosition(v);
    t.SetMin(v);
  }
  if (text_to_int(parts.max, v) && v > t.Min()) {
    // "0|10|2" with position 15 ends at position 10, with page, line and tick frequency all 2.
    if (t.Position() > v) t.SetPosition(v);
    t.SetMax(v);
  }
  if (text_to_int(parts.step, v)) {
    t.SetPageSize(v);
    t.SetLineSize(v);
  }
  t.SetFrequency(t.LineSize());
}

// 1-based starts of the words inside kWords; HOR at 9 shares its R with RIGHT at 11, so changing
// the string moves these values.
enum TrackbarWord : int { kClick = 1, kVertical = 6, kHorizontal = 9, kRight = 11, kLeft = 16, kBoth = 20, kSave = 24 };

}  // namespace

TControl* create_trackbar(TZRNDialog& dialog) { return new TZRNTrackbar(&dialog); }

void setup_trackbar(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNTrackbar&>(element);
  const std::string range = args.next_trimmed("");
  t.SetPosition(args.next_number(0));
  if (!range.empty()) apply_trackbar_range(t, range);
  hint_step(d, t, args);
  constexpr std::string_view kWords = "CLICKVERHORIGHTLEFTBOTHSAVE";
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    // Only the first three letters count, so VERTICAL and VER are the same.
    switch (keyword_pos(kWords, word.substr(0, 3))) {
      case kClick: t.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); }; break;
      case kVertical:
        t.SetOrientation(TTrackBarOrientation::trVertical);
        // Width and height are exchanged: a bar that reads 200 by 30 here is set to 30 by 200.
        t.SetBounds(t.Left(), t.Top(), t.Height(), t.Width());
        break;
      case kHorizontal: t.SetOrientation(TTrackBarOrientation::trHorizontal); break;
      case kRight: t.SetTickMarks(TTickMark::tmBottomRight); break;
      case kLeft: t.SetTickMarks(TTickMark::tmTopLeft); break;
      case kBoth: t.SetTickMarks(TTickMark::tmBoth); break;
      case kSave: {
        t.SaveKey = save_key_of(t, opt);
        int32_t v = 0;
        // On a vertical bar a stored 30 with limits 0 and 100 ends at 70, because the mirroring
        // follows.
        if (text_to_int(settings_read("", t.SaveKey, ""), v)) t.SetPosition(v);
        break;
      }
      default:
        if (!cursor_option(t, word)) ERRNO = 16;
        break;
    }
  });
  // On a vertical bar the value grows upward, whatever the range.
  if (t.Orientation() == TTrackBarOrientation::trVertical)
    t.SetPosition(static_cast<int32_t>(std::clamp<int64_t>(100 - int64_t{t.Position()}, t.Min(), t.Max())));
  if (d.design_mode) t.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
}

}  // namespace zrn
