/*
 * Writes pixels and row spans through a clip list, mixing values with the destination by Rop2 and
 * masking them to the pixel format; solid copies go straight to a row fill.
 */
#include "gdi/raster.h"

#include <algorithm>

namespace w16::detail {

bool InClip(const std::vector<RECT>& clip, int x, int y) {
  for (const RECT& r : clip)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void PlotPixel(Surface& s, const std::vector<RECT>& clip, int x, int y, std::uint32_t value, int rop2) {
  if (!InClip(clip, x, y)) return;
  // Inverting mixes set high bits: R2_NOTXORPEN of 1 and 1 gives 0xFFFFFFFF, which a mask of 1
  // cuts to 1.
  std::uint32_t mask = ValueMaskOf(s.Format());
  s.Set(x, y, Rop2(rop2, value, rop2 == R2_COPYPEN ? 0 : s.Get(x, y)) & mask);
}

void FillSpan(Surface& s, const std::vector<RECT>& clip, int y, int x0, int x1, const RealizedBrush& brush,
              int rop2) {
  if (brush.kind == RealizedBrush::Kind::Null || rop2 == R2_NOP) return;
  std::uint32_t mask = ValueMaskOf(s.Format());
  // The rectangles must not overlap: a pixel in two would be mixed twice, and R2_XORPEN would
  // cancel itself.
  for (const RECT& r : clip) {
    if (y < r.top || y >= r.bottom) continue;
    int a = std::max(x0, r.left), b = std::min(x1, r.right);
    if (a >= b) continue;
    if (brush.kind == RealizedBrush::Kind::Solid && rop2 == R2_COPYPEN) {
      s.FillRow(y, a, b, brush.solid & mask);
      continue;
    }
    for (int x = a; x < b; ++x) {
      std::uint32_t p = brush.At(x, y);
      s.Set(x, y, Rop2(rop2, p, s.Get(x, y)) & mask);
    }
  }
}

}  // namespace w16::detail
