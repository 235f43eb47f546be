// Lines, rectangles, ellipses and single pixels.
#include <algorithm>
#include <climits>
#include <utility>
#include <cmath>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/polygon_spans.h"
#include "gdi/raster.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {
namespace {

const PenObject& SelectedPen(const DeviceContext& dc) {
  PenObject* pen = FindPen(dc.pen);
  return pen ? *pen : *FindPen(HPEN{StockHandle(BLACK_PEN)});
}

// Offset of the minor coordinate at step i of a line whose major extent is
// `major` and minor extent `minor` (both >= 0): the exact value rounded to
// the nearest pixel, ties toward the start.
// (Extents stay below 2^31, so the products fit in 64 bits.)
long long MinorOffset(long long i, long long minor, long long major) { return (2 * i * minor + major - 1) / (2 * major); }

// Whether a styled pen draws step k (counted from the last MoveToEx).
bool StyleOn(int style, int k) {
  switch (style) {
    case PS_DOT: return k % 2 == 0;
    case PS_DASH: return k % 8 < 6;
    default: return true;
  }
}

// Calls emit(x0, x1) for each part of [x0, x1) on surface row y that lies in
// the DC's effective clip (EffectiveClip's pixels), without making the
// region: the parts come out disjoint, as each region's rectangles are.
template <typename Emit>
void ForEachClippedRun(const DeviceContext& dc, const Surface& s, int y, int x0, int x1, Emit emit) {
  if (y < 0 || y >= s.Height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, s.Width());
  if (x0 >= x1) return;
  const auto throughClipRegion = [&](int a, int b) {
    if (!dc.clipRegion) {
      emit(a, b);
      return;
    }
    const int row = y - dc.origin.y;
    for (const RECT& r : dc.clipRegion->Rects()) {
      if (row < r.top || row >= r.bottom) continue;
      const int from = std::max(a, r.left + dc.origin.x), to = std::min(b, r.right + dc.origin.x);
      if (from < to) emit(from, to);
    }
  };
  if (!dc.visible) {
    throughClipRegion(x0, x1);
    return;
  }
  for (const RECT& r : dc.visible->Rects()) {
    if (y < r.top || y >= r.bottom) continue;
    const int from = std::max(x0, r.left), to = std::min(x1, r.right);
    if (from < to) throughClipRegion(from, to);
  }
}

// The same down column x: emit(y0, y1) for each part of [y0, y1) in the
// clip. A region's rectangles holding one column do not overlap in y.
template <typename Emit>
void ForEachClippedColumnRun(const DeviceContext& dc, const Surface& s, int x, int y0, int y1, Emit emit) {
  if (x < 0 || x >= s.Width()) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, s.Height());
  if (y0 >= y1) return;
  const auto throughClipRegion = [&](int a, int b) {
    if (!dc.clipRegion) {
      emit(a, b);
      return;
    }
    const int column = x - dc.origin.x;
    for (const RECT& r : dc.clipRegion->Rects()) {
      if (column < r.left || column >= r.right) continue;
      const int from = std::max(a, r.top + dc.origin.y), to = std::min(b, r.bottom + dc.origin.y);
      if (from < to) emit(from, to);
    }
  };
  if (!dc.visible) {
    throughClipRegion(y0, y1);
    return;
  }
  for (const RECT& r : dc.visible->Rects()) {
    if (x < r.left || x >= r.right) continue;
    const int from = std::max(y0, r.top), to = std::min(y1, r.bottom);
    if (from < to) throughClipRegion(from, to);
  }
}

// [x0, x1) of row y in one value through the mix.
void MixRun(Surface& s, int y, int x0, int x1, std::uint32_t value, int rop2) {
  const std::uint32_t mask = ValueMaskOf(s.Format());
  if (rop2 == R2_COPYPEN) {
    s.FillRow(y, x0, x1, value & mask);
    return;
  }
  for (int x = x0; x < x1; ++x) s.Set(x, y, Rop2(rop2, value, s.Get(x, y)) & mask);
}

// A one-pixel solid line along a row or a column, the commonest line by far
// (rulers, frames, the outlines of boxes seen square on): its pixels are a
// run, drawn as such through the clip. The same pixels as the stepped walk.
void DrawStraightLine(DeviceContext& dc, Surface& s, int x0, int y0, long long dx, long long dy, std::uint32_t on) {
  if (dy == 0) {
    // [x0, x0 + dx) or (x0 + dx, x0].
    const long long from = dx > 0 ? x0 : x0 + dx + 1, to = dx > 0 ? x0 + dx : x0 + 1LL;
    ForEachClippedRun(dc, s, y0, ClampCoordinate(from), ClampCoordinate(to),
                      [&](int a, int b) { MixRun(s, y0, a, b, on, dc.rop2); });
    return;
  }
  const long long from = dy > 0 ? y0 : y0 + dy + 1, to = dy > 0 ? y0 + dy : y0 + 1LL;
  const std::uint32_t mask = ValueMaskOf(s.Format());
  ForEachClippedColumnRun(dc, s, x0, ClampCoordinate(from), ClampCoordinate(to), [&](int a, int b) {
    if (dc.rop2 == R2_COPYPEN) {
      s.FillColumn(x0, a, b, on & mask);
      return;
    }
    for (int y = a; y < b; ++y) s.Set(x0, y, Rop2(dc.rop2, on, s.Get(x0, y)) & mask);
  });
}

// Draws the line from a to b (logical), the end point excluded. Only the
// steps whose pixels can reach the clip are walked.
void DrawLine(DeviceContext& dc, POINT a, POINT b) {
  const PenObject& pen = SelectedPen(dc);
  int x0 = SurfaceX(dc, a.x), y0 = SurfaceY(dc, a.y);
  long long dx = static_cast<long long>(SurfaceX(dc, b.x)) - x0, dy = static_cast<long long>(SurfaceY(dc, b.y)) - y0;
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  long long steps = std::max(adx, ady);
  long long phase = dc.dotPhase;
  dc.dotPhase = static_cast<int>((phase + steps) & 0xFFFF);  // only its parity and dash position matter
  Surface* s = TargetSurface(dc);
  if (!s || pen.style == PS_NULL || steps == 0) return;
  if (pen.style == PS_SOLID && pen.width <= 1 && (dx == 0 || dy == 0)) {
    DrawStraightLine(dc, *s, x0, y0, dx, dy, SolidValue(dc, s->Format(), pen.colour));
    return;
  }
  RegionData clipRegion = EffectiveClip(dc);
  if (clipRegion.IsEmpty()) return;
  const std::vector<RECT>& clip = clipRegion.Rects();
  std::uint32_t on = SolidValue(dc, pen.colour);
  std::uint32_t off = SolidValue(dc, dc.bkColour);
  bool styled = pen.style != PS_SOLID && pen.width == 1;  // wide styled pens draw solid
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int lo = pen.width / 2;
  // The steps whose major coordinate lies within the clip's bounds, widened by the pen.
  RECT bounds = clipRegion.Bounds();
  bool xMajor = adx >= ady;
  long long start = xMajor ? x0 : y0, dir = xMajor ? sx : sy;
  long long low = (xMajor ? bounds.left : bounds.top) - pen.width, high = (xMajor ? bounds.right : bounds.bottom) + pen.width;
  long long first = dir > 0 ? low - start : start - high;
  long long last = dir > 0 ? high - start : start - low;
  first = std::max<long long>(first, 0);
  last = std::min<long long>(last, steps - 1);
  // A wide pen covers the union of w x w squares centred on the pixels; on
  // each row that union is one run, which is drawn once (so that XOR mixes
  // do not cancel where squares overlap).
  std::vector<std::pair<int, int>> runs;
  if (pen.width > 1) runs.assign(static_cast<std::size_t>(bounds.bottom - bounds.top), {INT_MAX, INT_MIN});
  for (long long i = first; i <= last; ++i) {
    int x, y;
    if (xMajor) {
      x = static_cast<int>(x0 + sx * i);
      y = static_cast<int>(y0 + sy * MinorOffset(i, ady, adx));
    } else {
      y = static_cast<int>(y0 + sy * i);
      x = static_cast<int>(x0 + sx * MinorOffset(i, adx, ady));
    }
    if (pen.width > 1) {
      for (int v = std::max(y - lo, bounds.top); v < std::min(y - lo + pen.width, bounds.bottom); ++v) {
        auto& run = runs[static_cast<std::size_t>(v - bounds.top)];
        run = {std::min(run.first, x - lo), std::max(run.second, x - lo + pen.width)};
      }
    } else if (!styled || StyleOn(pen.style, static_cast<int>((phase + i) & 0xFFFF))) {
      PlotPixel(*s, clip, x, y, on, dc.rop2);
    } else if (dc.bkMode == OPAQUE) {
      PlotPixel(*s, clip, x, y, off, dc.rop2);
    }
  }
  RealizedBrush ink;
  ink.kind = RealizedBrush::Kind::Solid;
  ink.solid = on;
  for (std::size_t k = 0; k < runs.size(); ++k)
    if (runs[k].first < runs[k].second)
      FillSpan(*s, clip, bounds.top + static_cast<int>(k), runs[k].first, runs[k].second, ink, dc.rop2);
}

// The pixels of row y inside the ellipse inscribed in [l, r) x [t, b):
// those whose centres lie inside it, as [x0, x1); empty when x0 >= x1.
// Exact in integers: with X = 2x + 1 - (l + r), Y = 2y + 1 - (t + b),
// A = r - l, B = b - t, a centre is inside when X²B² + Y²A² <= A²B².
void EllipseRow(int l, int t, int r, int b, int y, int& x0, int& x1) {
  // Products of four coordinates need 128 bits.
  using Wide = __int128;
  Wide A = static_cast<long long>(r) - l, B = static_cast<long long>(b) - t;
  x0 = x1 = 0;
  if (A <= 0 || B <= 0) return;
  Wide Y = 2LL * y + 1 - (static_cast<long long>(t) + b);
  Wide rest = A * A * B * B - Y * Y * A * A;
  if (rest < 0) return;
  auto inside = [&](int x) {
    Wide X = 2LL * x + 1 - (static_cast<long long>(l) + r);
    return X * X * B * B <= rest;
  };
  double half = std::sqrt(static_cast<double>(rest)) / static_cast<double>(B);  // max |X|
  double centre2 = static_cast<double>(l) + r;
  int left = static_cast<int>(std::clamp(std::floor((centre2 - half - 1) / 2), static_cast<double>(l), static_cast<double>(r)));
  while (left > l && inside(left - 1)) --left;
  while (left < r && !inside(left)) ++left;
  int right = static_cast<int>(std::clamp(std::ceil((centre2 + half - 1) / 2), static_cast<double>(l) - 1, static_cast<double>(r) - 1));
  while (right >= left && !inside(right)) --right;
  while (right + 1 < r && inside(right + 1)) ++right;
  x0 = left;
  x1 = right + 1;
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->position;
  dc->position = POINT{x, y};
  dc->dotPhase = 0;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  DrawLine(*dc, dc->position, POINT{x, y});
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  int phase = dc->dotPhase;
  dc->dotPhase = 0;
  for (int i = 1; i < count; ++i) DrawLine(*dc, points[i - 1], points[i]);
  dc->dotPhase = phase;
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  Surface* s = TargetSurface(*dc);
  if (!s) return FALSE;
  // The interior by the polygon pixel rule (as CreatePolygonRgn), through the mix.
  RealizedBrush brush = RealizeBrush(*dc, dc->brush);
  if (brush.kind != RealizedBrush::Kind::Null) {
    std::vector<POINT> device(points, points + count);
    for (POINT& p : device) p = POINT{SurfaceX(*dc, p.x), SurfaceY(*dc, p.y)};
    RegionData clip = EffectiveClip(*dc);
    const std::vector<RECT>& rects = clip.Rects();
    RECT bounds = clip.Bounds();
    ForEachPolygonSpan(device.data(), count, dc->polyFillMode, bounds.top, bounds.bottom,
                       [&](int y, int x0, int x1) { FillSpan(*s, rects, y, x0, x1, brush, dc->rop2); });
  }
  // Then the closed outline with the pen, its style phase starting at the first point.
  int phase = dc->dotPhase;
  dc->dotPhase = 0;
  for (int i = 0; i < count; ++i) DrawLine(*dc, points[i], points[(i + 1) % count]);
  dc->dotPhase = phase;
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hBrush) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !rect || !FindBrush(hBrush)) return 0;
  Surface* s = TargetSurface(*dc);
  if (!s) return 0;
  RealizedBrush brush = RealizeBrush(*dc, hBrush);
  std::vector<RECT> clip = EffectiveClip(*dc).Rects();
  int x0 = SurfaceX(*dc, rect->left), x1 = SurfaceX(*dc, rect->right);
  int y0 = std::max(SurfaceY(*dc, rect->top), 0), y1 = std::min(SurfaceY(*dc, rect->bottom), s->Height());
  for (int y = y0; y < y1; ++y) FillSpan(*s, clip, y, x0, x1, brush, R2_COPYPEN);
  return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  Surface* s = TargetSurface(*dc);
  if (!s) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int l = SurfaceX(*dc, left), r = SurfaceX(*dc, right), t = SurfaceY(*dc, top), b = SurfaceY(*dc, bottom);
  const PenObject& pen = SelectedPen(*dc);
  int w = pen.style == PS_NULL ? 0 : pen.width;
  RealizedBrush brush = RealizeBrush(*dc, dc->brush);
  RealizedBrush outline;
  outline.kind = RealizedBrush::Kind::Solid;
  outline.solid = SolidValue(*dc, pen.colour);
  std::vector<RECT> clip = EffectiveClip(*dc).Rects();
  // The outline is the ellipse less the one inscribed in the box shrunk by
  // the pen width; the interior is that inner ellipse.
  for (int y = std::max(t, 0); y < std::min(b, s->Height()); ++y) {
    int ox0, ox1, ix0, ix1;
    EllipseRow(l, t, r, b, y, ox0, ox1);
    if (ox0 >= ox1) continue;
    EllipseRow(l + w, t + w, r - w, b - w, y, ix0, ix1);
    if (ix0 >= ix1) ix0 = ix1 = ox1;
    FillSpan(*s, clip, y, ix0, ix1, brush, dc->rop2);
    if (w > 0) {
      FillSpan(*s, clip, y, ox0, ix0, outline, dc->rop2);
      FillSpan(*s, clip, y, ix1, ox1, outline, dc->rop2);
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  Surface* s = TargetSurface(*dc);
  int sx = SurfaceX(*dc, x), sy = SurfaceY(*dc, y);
  if (!s || !InEffectiveClip(*dc, sx, sy)) return CLR_INVALID;
  std::uint32_t v = SolidValue(*dc, colour);
  s->Set(sx, sy, v);
  return ValueToRgb(s->Format(), v, Screen().Palette());
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  Surface* s = TargetSurface(*dc);
  int sx = SurfaceX(*dc, x), sy = SurfaceY(*dc, y);
  if (!s || !InEffectiveClip(*dc, sx, sy)) return CLR_INVALID;
  return ValueToRgb(s->Format(), s->Get(sx, sy), Screen().Palette());
}

}  // namespace w16
