// A brute-force model of the polygon pixel rule for the tests: a pixel is in
// when the crossings strictly left of its centre add up to an inside count.
#pragma once

#include <vector>

#include "w16/types.h"

namespace w16::testing_model {

// Whether the centre (x + 1/2, y + 1/2) is inside by the fill mode, decided
// edge by edge with a cross product in doubled coordinates.
inline bool CentreInside(const std::vector<POINT>& pts, int fillMode, int x, int y) {
  if (pts.size() < 3) return false;
  const __int128 cx = 2 * static_cast<__int128>(x) + 1;
  const __int128 cy = 2 * static_cast<__int128>(y) + 1;
  int crossings = 0;
  int winding = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    POINT a = pts[i];
    POINT b = pts[(i + 1) % pts.size()];
    if (a.y == b.y) continue;
    const int dir = a.y < b.y ? 1 : -1;
    if (dir < 0) std::swap(a, b);
    if (cy < 2 * static_cast<__int128>(a.y) || cy > 2 * static_cast<__int128>(b.y)) continue;
    // The edge points down; its crossing lies strictly left of the centre
    // when the cross product of (b - a) and (c - a) is positive.
    const __int128 ex = 2 * (static_cast<__int128>(b.x) - a.x);
    const __int128 ey = 2 * (static_cast<__int128>(b.y) - a.y);
    const __int128 px = cx - 2 * static_cast<__int128>(a.x);
    const __int128 py = cy - 2 * static_cast<__int128>(a.y);
    if (px * ey - py * ex > 0) {
      ++crossings;
      winding += dir;
    }
  }
  return fillMode == 2 ? winding != 0 : (crossings % 2) != 0;
}

}  // namespace w16::testing_model
