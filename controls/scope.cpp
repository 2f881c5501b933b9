#include "controls/scope.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "controls/gauge_shade.h"
#include "platform/ui/timer.h"

namespace zrn {

TScope::TScope(TComponent* owner) : TGraphicControl(owner), m_timer(new TTimer(this)) {
  m_timer->SetEnabled(false);
  m_timer->OnTimer = [this](TComponent*) { UPDATESCOPE(); };
  m_timer->SetInterval(500);
  SetBounds(Left(), Top(), 208, 120);
  SETBASELINE(50);
  SETGRIDSIZE(16);
  Position = 50;
  SETINTERVAL(50);
  m_tick_count = 1;
  // No click events: a click handler given to a scope is never called.
  ControlStyle = csOpaque;
  m_ready = true;
}

TScope::~TScope() {
  // The timer goes first, so no tick reaches a scope that is half gone.
  delete m_timer;
  m_timer = nullptr;
}

uint32_t TScope::timer_interval() const { return m_timer->Interval(); }
bool TScope::timer_enabled() const { return m_timer->Enabled(); }

void TScope::recompute_zero() {
  m_zero_y = Height() - static_cast<int32_t>(round_even(Height() / 100.0 * m_baseline));
}

int32_t TScope::row_of(int32_t percent, int32_t height) const {
  // Computed in double: a 32-bit percentage times the height does not fit 32 bits. A row far
  // beyond the picture is drawn like one a few heights beyond it: the few pixels of the trace
  // that fall inside come out the same, and the line stays short.
  const double y = height - round_even(height / 100.0 * percent);
  const double reach = 8.0 * height + 16.0;
  return static_cast<int32_t>(std::clamp(y, -reach, height + reach));
}

void TScope::SETACTIVE(bool on) {
  recompute_zero();
  m_timer->SetInterval(static_cast<uint32_t>(std::max<int64_t>(0, int64_t{10} * m_interval)));
  m_timer->SetEnabled(on);
  m_active = on;
}

void TScope::SETINTERVAL(int32_t n) {
  m_timer->SetEnabled(false);
  recompute_zero();
  m_timer->SetInterval(static_cast<uint32_t>(std::clamp<int64_t>(int64_t{10} * n, 0, INT32_MAX)));
  m_interval = n;
  m_timer->SetEnabled(m_active);
}

void TScope::SETBASELINE(int32_t percent) {
  m_baseline = percent;
  recompute_zero();
  if (m_ready) {
    CLEAR();
    if (Parent()) Invalidate();
  }
}

void TScope::SETGRIDSIZE(int32_t n) {
  m_gridsize = (n / 2) * 2;
  if (m_ready) {
    CLEAR();
    if (Parent()) Invalidate();
  }
}

void TScope::CLEAR() {
  recompute_zero();
  m_previous_y = m_last_y = m_zero_y;
  m_tick_count = 1;
  const int32_t w = m_buffer.Width(), h = m_buffer.Height();
  m_buffer.paint([&](TCanvas& c) {
    c.Brush = TBrush{ScopeColor, TBrushStyle::bsSolid};
    c.FillRect(Rect(0, 0, w + 1, h + 1));
    c.Pen = TPen{Gridcolor, 1, TPenStyle::psSolid};
    // A grid spacing below 2 would never reach the edges: such a scope has no grid.
    if (m_gridsize >= 2) {
      for (int32_t x = w; x > 0; x -= m_gridsize) {
        c.MoveTo(x - 1, 0);
        c.LineTo(x - 1, h);
      }
      for (int32_t y = m_zero_y; y < h;) {
        y += m_gridsize;
        c.MoveTo(0, y);
        c.LineTo(w, y);
      }
      for (int32_t y = m_zero_y; y > 0;) {
        y -= m_gridsize;
        c.MoveTo(0, y);
        c.LineTo(w, y);
      }
    }
    c.Pen.Color = Basecolor;
    c.MoveTo(0, m_zero_y);
    c.LineTo(w, m_zero_y);
  });
}

void TScope::UPDATESCOPE() {
  const int32_t w = m_buffer.Width(), h = m_buffer.Height();
  if (w > 0 && h > 0) {
    // The picture moves two pixels to the left; only the column that opens is drawn anew.
    QImage& img = const_cast<QImage&>(m_buffer.image());
    const int bytes = img.bytesPerLine();
    for (int y = 0; y < h; ++y) {
      uchar* row = img.scanLine(y);
      if (w > 2) std::memmove(row, row + 8, static_cast<size_t>(bytes - 8));
    }
    m_buffer.paint([&](TCanvas& c) {
      // The two columns that opened, cleared as a two-pixel pen down the right edge would.
      c.Brush = TBrush{ScopeColor, TBrushStyle::bsSolid};
      c.FillRect(Rect(w - 2, 0, w, h));
      c.Pen = TPen{Gridcolor, 1, TPenStyle::psSolid};
      if (m_gridsize / 2 == m_tick_count) {
        c.MoveTo(w - 1, 0);
        c.LineTo(w - 1, h);
        m_tick_count = 0;
      }
      if (m_gridsize >= 2) {
        for (int32_t y = m_zero_y; y < h;) {
          y += m_gridsize;
          c.MoveTo(w - 2, y);
          c.LineTo(w, y);
        }
        for (int32_t y = m_zero_y; y > 0;) {
          y -= m_gridsize;
          c.MoveTo(w - 2, y);
          c.LineTo(w, y);
        }
      }
      c.Pen.Color = Basecolor;
      c.MoveTo(w - 2, m_zero_y);
      c.LineTo(w, m_zero_y);
      c.Pen.Color = Linecolor;
      const int32_t y = row_of(Position, h);
      c.MoveTo(w - 4, m_previous_y);
      c.LineTo(w - 2, m_last_y);
      c.LineTo(w, y);
      m_previous_y = m_last_y;
      m_last_y = y;
    });
  }
  ++m_tick_count;
  Invalidate();
  if (OnUpdate) OnUpdate(this);
}

void TScope::Paint(TCanvas& canvas) {
  if (m_buffer.Width() != Width() || m_buffer.Height() != Height()) m_buffer.SetSize(Width(), Height());
  if (!m_buffer.Empty()) canvas.Draw(0, 0, m_buffer.image());
  m_ready = true;
}

void TScope::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  const bool fresh = m_buffer.Empty();
  m_buffer.SetSize(Width(), Height());
  // What a freshly sized buffer shows until the trace has scrolled through: the background.
  if (fresh && !m_buffer.Empty()) {
    const int32_t w = m_buffer.Width(), h = m_buffer.Height();
    m_buffer.paint([&](TCanvas& c) {
      c.Brush = TBrush{ScopeColor, TBrushStyle::bsSolid};
      c.FillRect(Rect(0, 0, w, h));
    });
  }
}

}  // namespace zrn
