/*
 * Wraps a cairo context for the renderers and drops calls whose numbers cairo would refuse. Path
 * and transform calls go to cairo at once, whereas paint is only recorded and becomes cairo's
 * source when a fill, stroke or paint runs. Paint and font are stacked beside cairo's own state,
 * so save and restore move both together. Creating a context saves the target's state and freeing
 * it restores that state, so each created context has to be freed before its target is used for
 * anything else.
 */
#include "ext-audio-elements/draw/fx_context.h"

#include <cmath>

namespace zrn::fx {

namespace {

bool finite(double a) { return std::isfinite(a); }
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

bool usable(const TFxContext* c) { return c != nullptr && c->target != nullptr; }

// Shapes and text have separate antialiasing settings in cairo, so turning it off for shapes
// leaves text to the font options. Hinting is off for glyph shapes and metrics alike, so neither
// is fitted to the pixel grid. cairo copies the options, which is why they can be destroyed here.
void set_cairo_defaults(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

cairo_pattern_t* gradient_pattern(const TFxGradient& g) {
  cairo_pattern_t* p = g.radial ? cairo_pattern_create_radial(g.x0, g.y0, g.r0, g.x1, g.y1, g.r1)
                                : cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
  for (int i = 0; i < g.stop_count; ++i) {
    const double* k = g.colors[i];
    cairo_pattern_add_color_stop_rgba(p, g.offsets[i], k[0], k[1], k[2], k[3]);
  }
  // Beyond its ends the gradient continues with the nearest stop's colour.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  return p;
}

// Makes the paint cairo's source; false when it draws nothing (a gradient without stops).
bool apply_paint(TFxContext* c) {
  // cairo fixes a source to the transform in force when it is set. As that happens here, gradient
  // and pattern coordinates follow the transform at drawing time, not the one at the time the
  // paint was chosen.
  const FxPaintState& p = c->paint;
  switch (p.kind) {
    case kPaintGradient: {
      const TFxGradient& g = p.gradient;
      if (g.stop_count == 0) return false;
      // A single stop is one flat colour, so no pattern is needed.
      if (g.stop_count == 1) {
        const double* k = g.colors[0];
        cairo_set_source_rgba(c->target, k[0], k[1], k[2], k[3]);
        return true;
      }
      cairo_pattern_t* pattern = gradient_pattern(g);
      cairo_set_source(c->target, pattern);
      // cairo holds its own reference to the source, so this drops only ours.
      cairo_pattern_destroy(pattern);
      return true;
    }
    case kPaintSurface:
      if (p.pattern == nullptr) return false;
      cairo_set_source_surface(c->target, p.pattern->image, p.pattern_x, p.pattern_y);
      return true;
    default:
      cairo_set_source_rgba(c->target, p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]);
      return true;
  }
}

}  // namespace

TFxContext* FxContextCreate(cairo_t* target, TFxSurface* surface) {
  if (target == nullptr) return nullptr;
  auto* c = new TFxContext;
  c->target = target;
  c->surface = surface;
  cairo_save(target);
  // cairo_save does not cover the path, so one left over on the target would otherwise join the
  // first shape drawn here.
  cairo_new_path(target);
  set_cairo_defaults(target);
  return c;
}

TFxContext* FxContextForSurface(TFxSurface* surface) {
  if (surface == nullptr) return nullptr;
  cairo_t* cr = cairo_create(surface->image);
  TFxContext* c = FxContextCreate(cr, surface);
  // Marks the cairo context as made here, so that FxContextFree destroys it; a target passed in by
  // the caller is left to the caller.
  c->owns_target = true;
  return c;
}

void FxContextFree(TFxContext* c) {
  if (c == nullptr) return;
  // Saves still open are unwound first, so that the final restore pairs with the save made on
  // creation.
  for (; c->depth > 0; --c->depth) cairo_restore(c->target);
  cairo_new_path(c->target);
  cairo_restore(c->target);
  if (c->owns_target) {
    cairo_surface_mark_dirty(cairo_get_target(c->target));
    cairo_destroy(c->target);
  }
  delete c;
}

bool FxContextHealthy(const TFxContext* c) {
  return usable(c) && cairo_status(c->target) == CAIRO_STATUS_SUCCESS;
}

void FxSave(TFxContext* c) {
  // Saves beyond 16 levels are ignored, which keeps the index inside the arrays.
  if (!usable(c) || c->depth == kFxStackDepth) return;
  c->saved_paint[c->depth] = c->paint;
  c->saved_font[c->depth] = c->font;
  ++c->depth;
  cairo_save(c->target);
}

void FxRestore(TFxContext* c) {
  if (!usable(c) || c->depth == 0) return;
  // The depth drops first because it counts the used levels: with depth 3 the latest save lies at
  // index 2.
  --c->depth;
  c->paint = c->saved_paint[c->depth];
  c->font = c->saved_font[c->depth];
  cairo_restore(c->target);
}

void FxTranslate(TFxContext* c, double dx, double dy) {
  if (usable(c) && finite(dx, dy)) cairo_translate(c->target, dx, dy);
}

void FxScale(TFxContext* c, double sx, double sy) {
  // A zero scale makes the matrix singular, which cairo answers with a lasting error.
  if (usable(c) && finite(sx, sy) && sx != 0 && sy != 0) cairo_scale(c->target, sx, sy);
}

void FxNewSubPath(TFxContext* c) {
  // Only noted here; the next line or arc acts on it, and a move or rectangle clears it.
  if (usable(c)) c->sub_path = true;
}

void FxMoveTo(TFxContext* c, double x, double y) {
  if (!usable(c) || !finite(x, y)) return;
  cairo_move_to(c->target, x, y);
  c->x = x;
  c->y = y;
  c->sub_path = false;
}

void FxLineTo(TFxContext* c, double x, double y) {
  if (!usable(c) || !finite(x, y)) return;
  // Without a point to start from, or after a request for a new sub-path, the line's end becomes
  // the starting point and nothing is drawn yet.
  if (c->sub_path || !cairo_has_current_point(c->target)) {
    FxMoveTo(c, x, y);
    return;
  }
  cairo_line_to(c->target, x, y);
  c->x = x;
  c->y = y;
}

void FxClosePath(TFxContext* c) {
  if (usable(c) && cairo_has_current_point(c->target)) cairo_close_path(c->target);
}

void FxRect(TFxContext* c, double x, double y, double w, double h) {
  if (!usable(c) || !finite(x, y) || !finite(w, h)) return;
  cairo_rectangle(c->target, x, y, w, h);
  c->sub_path = false;
}

void FxArc(TFxContext* c, double cx, double cy, double r, double a1, double a2) {
  if (!usable(c) || !finite(cx, cy) || !finite(a1, a2) || !finite(r) || r < 0) return;
  // cairo joins an arc to the current point with a straight line, unless a new sub-path is begun
  // first.
  if (c->sub_path) {
    cairo_new_sub_path(c->target);  // the arc then starts with a move to its first point
    c->sub_path = false;
  }
  cairo_arc(c->target, cx, cy, r, a1, a2);
  // The current point becomes the arc's end: centre (10, 10), radius 5 and a2 = 0 give (15, 10).
  c->x = cx + r * std::cos(a2);
  c->y = cy + r * std::sin(a2);
}

void FxSetLineWidth(TFxContext* c, double w) {
  if (usable(c) && finite(w)) cairo_set_line_width(c->target, w < 0 ? 0 : w);
}

void FxSetLineCap(TFxContext* c, int32_t cap) {
  if (usable(c)) cairo_set_line_cap(c->target, cap == 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
}

void FxSetLineJoin(TFxContext* c, int32_t join) {
  if (usable(c)) {
    cairo_set_line_join(c->target, join == 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  }
}

void FxSetSourceRgba(TFxContext* c, double r, double g, double b, double a) {
  if (!usable(c)) return;
  c->paint.kind = kPaintSolid;
  const double v[4] = {r, g, b, a};
  // Each component is limited to 0..1, so 1.5 becomes 1, and a non-finite one becomes 0.
  for (int i = 0; i < 4; ++i) c->paint.rgba[i] = finite(v[i]) ? std::fmin(1, std::fmax(0, v[i])) : 0;
}

void FxSetSourceRgb(TFxContext* c, double r, double g, double b) { FxSetSourceRgba(c, r, g, b, 1); }

// The caller owns the gradient and releases it with FxFreeGradient. Non-finite coordinates become
// 0.
TFxGradient* FxLinearGradient(double x0, double y0, double x1, double y1) {
  auto* g = new TFxGradient;
  g->x0 = finite(x0) ? x0 : 0;
  g->y0 = finite(y0) ? y0 : 0;
  g->x1 = finite(x1) ? x1 : 0;
  g->y1 = finite(y1) ? y1 : 0;
  return g;
}

TFxGradient* FxRadialGradient(double x0, double y0, double r0, double x1, double y1, double r1) {
  TFxGradient* g = FxLinearGradient(x0, y0, x1, y1);
  g->radial = true;
  // cairo refuses negative radii with an error that would stay with the context.
  g->r0 = finite(r0) && r0 > 0 ? r0 : 0;
  g->r1 = finite(r1) && r1 > 0 ? r1 : 0;
  return g;
}

void FxAddStop(TFxGradient* g, double offset, double r, double gr, double b, double a) {
  // Stops past the eighth are dropped without notice.
  if (g == nullptr || g->stop_count >= kFxMaxStops) return;
  const int i = g->stop_count++;
  g->offsets[i] = finite(offset) ? std::fmin(1, std::fmax(0, offset)) : 0;
  const double v[4] = {r, gr, b, a};
  for (int k = 0; k < 4; ++k) g->colors[i][k] = finite(v[k]) ? std::fmin(1, std::fmax(0, v[k])) : 0;
}

void FxFreeGradient(TFxGradient* g) { delete g; }

void FxSetSourceGradient(TFxContext* c, const TFxGradient* g) {
  if (!usable(c) || g == nullptr) return;
  c->paint.kind = kPaintGradient;
  // Copied by value, so the caller may change or free the gradient straight afterwards.
  c->paint.gradient = *g;
}

void FxSetSourceSurface(TFxContext* c, const TFxSurface* s, double x, double y) {
  if (!usable(c)) return;
  c->paint.kind = kPaintSurface;
  // Only the pointer is kept, so the surface has to outlive each drawing call that uses this
  // paint, including after a restore brings it back.
  c->paint.pattern = s;
  c->paint.pattern_x = finite(x) ? x : 0;
  c->paint.pattern_y = finite(y) ? y : 0;
}

void FxFill(TFxContext* c) {
  if (!usable(c)) return;
  if (apply_paint(c)) {
    cairo_fill(c->target);
  } else {
    // cairo_fill uses up the path; clearing it here gives the same outcome when the paint draws
    // nothing, so the shape does not leak into the next one.
    cairo_new_path(c->target);
  }
  c->sub_path = false;
}

void FxStroke(TFxContext* c) {
  if (!usable(c)) return;
  if (apply_paint(c)) {
    cairo_stroke(c->target);
  } else {
    cairo_new_path(c->target);
  }
  c->sub_path = false;
}

void FxClip(TFxContext* c) {
  if (!usable(c)) return;
  // A clip can only shrink the drawable area and also uses up the path. To widen the area again,
  // put FxSave before it and FxRestore after.
  cairo_clip(c->target);
  c->sub_path = false;
}

void FxPaint(TFxContext* c) {
  // Covers the whole clip area and, unlike a fill, leaves the current path in place.
  if (usable(c) && apply_paint(c)) cairo_paint(c->target);
}

}  // namespace zrn::fx
