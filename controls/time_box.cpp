/*
 * Shows the current time as a panel caption. Each timer tick runs TIMER1TIMER, which formats
 * TIMERNOW through time_of_day_text and sets the result as the caption; Paint draws whatever
 * caption is held and does not read the clock.
 */
#include "controls/time_box.h"

#include "commands/dates/datetime_format.h"
#include "platform/ui/timer.h"
#include "support/format_settings.h"
#include "support/timers.h"

namespace zrn {

std::string time_of_day_text(double now, bool seconds) {
  CivilDateTime t;
  std::string out;
  if (!decode_date_time(now, t)) return out;
  // A failed format may leave partial text in out, so it is cleared: the caller gets a complete
  // time or an empty string.
  if (!FORMATDATETIME(seconds ? "tt" : "t", t, FORMATSETTINGS(), out)) out.clear();
  return out;
}

TTimeBox::TTimeBox(TComponent* owner) : TCustomControl(owner), m_timer(new TTimer(this)) {
  ControlStyle |= csClickEvents | csSetCaption | csOpaque;
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
  // The caption stays blank until the first tick, one interval after construction.
  SetCaption(" ");
  m_timer->OnTimer = [this](TComponent*) { TIMER1TIMER(); };
  m_timer->SetInterval(1000);
  m_timer->SetEnabled(true);
}

void TTimeBox::TIMER1TIMER() { SetCaption(time_of_day_text(TIMERNOW(), Seconds)); }

void TTimeBox::SETBEVELOUTER(TPanelBevel bevel) {
  BevelOuter = bevel;
  Invalidate();
}

void TTimeBox::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  canvas.Brush = TBrush{effective_colour(), TBrushStyle::bsSolid};
  canvas.FillRect(r);
  if (BevelOuter != TPanelBevel::bvNone && r.width() > 1 && r.height() > 1) {
    const bool raised = BevelOuter == TPanelBevel::bvRaised;
    const TColor light = raised ? clBtnHighlight : clBtnShadow, dark = raised ? clBtnShadow : clBtnHighlight;
    canvas.Brush.Color = light;
    canvas.FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
    canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
    canvas.Brush.Color = dark;
    // The second colour is drawn last and at full length, so it owns the shared corners: at 185 by
    // 41 the top line covers x 0 to 183 and the right edge is x 184.
    canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
    canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  }
  canvas.Font = Font();
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect text = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  canvas.DrawText(Caption(), text, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
}

}  // namespace zrn
