#include "render/region_ops.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "region_module_state.h"
#include "render/clip_fixed.h"

namespace qc {

namespace {

constexpr Fixed kQuarterPixel = FixedOne / 4;
constexpr std::int32_t kChordGrowStep = 8;
constexpr std::int32_t kEdgeArrayGrowStep = 8;

// x on the line from (xPrev, yPrev) to (xNext, yNext) at y, truncated toward
// zero; 64-bit products, since two 16-bit differences overflow 32 bits.
std::int16_t InterpolateX(std::int16_t xPrev, std::int16_t yPrev, std::int16_t xNext, std::int16_t yNext,
                          std::int16_t y) {
  if (yNext == yPrev) return xPrev;
  const std::int64_t x = xPrev + (std::int64_t{xNext} - xPrev) * (std::int64_t{y} - yPrev) /
                                     (std::int64_t{yNext} - yPrev);
  return static_cast<std::int16_t>(x);
}

// The chord at y between the chords `upper` (larger y) and `lower`; no
// corners.
RegionChord ChordAt(const RegionChord& upper, const RegionChord& lower, std::int16_t y) {
  return {InterpolateX(upper.x0, upper.y0, lower.x0, lower.y0, y), y,
          InterpolateX(upper.x1, upper.y0, lower.x1, lower.y0, y), y, 0, 0};
}

ScreenPoint LeftEnd(const RegionChord& c) { return {c.x0, c.y0}; }
ScreenPoint RightEnd(const RegionChord& c) { return {c.x1, c.y0}; }

// A Region in the parent's form, so that all Regions of a frame take the
// form the frame chose.
Region* NewRegion(const Region& parent) {
  auto* region = new (std::nothrow) Region;
  if (region != nullptr && InitRegion(region, parent.direct) != kArrayOk) {
    FreeRegion(region);
    return nullptr;
  }
  return region;
}

// The Region made for a result, or none when it came out empty.
Region* KeepUnlessEmpty(Region* region) {
  if (region->empty == 0) return region;
  FreeRegion(region);
  return nullptr;
}

// The chords of an intersection as they are emitted: the first one that
// bounds sets the box, later ones widen it; a failed growth is remembered
// and ends the intersection.
struct Intersection {
  Region* r;
  bool failed = false;

  bool HasChord() const { return r->ChordCount() > 0; }
  RegionChord& LastChord() { return r->Chords()[r->ChordCount() - 1]; }
  void Append(const RegionChord& c) {
    if (!failed && r->ArrayAppend(&c) < 0) failed = true;
  }
  // `first`: this chord begins the result, so both its ends are corners.
  void Emit(RegionChord c, bool& first) {
    if (first) c.leftCorner = c.rightCorner = 1;
    first = false;
    if (HasChord()) {
      r->chordMinX = std::min(r->chordMinX, c.x0);
      r->chordMaxX = std::max(r->chordMaxX, c.x1);
    } else {
      r->chordMinX = c.x0;
      r->chordMaxX = c.x1;
      r->chordMaxY = c.y0;
    }
    r->chordMinY = c.y0;
    Append(c);
  }
};

void Band(const RegionChord& a, const RegionChord& c, RegionChord b, RegionChord d, Intersection& out) {
  if ((a.x0 >= b.x1 && c.x0 > d.x1) || (b.x0 >= a.x1 && d.x0 > c.x1)) return;
  bool first = !out.HasChord();
  std::optional<ScreenPoint> xl;
  std::optional<ScreenPoint> xr;
  // Left boundary (the larger left end bounds), kept in b and d.
  if (a.x0 <= b.x0 && c.x0 <= d.x0) {
    if (a.x0 == b.x0) b.leftCorner |= a.leftCorner;
    if (c.x0 == d.x0) d.leftCorner |= c.leftCorner;
  } else if (a.x0 >= b.x0 && c.x0 >= d.x0) {
    if (a.x0 == b.x0) {
      b.leftCorner |= a.leftCorner;
    } else {
      b.x0 = a.x0;
      b.leftCorner = a.leftCorner;
    }
    if (c.x0 == d.x0) {
      d.leftCorner |= c.leftCorner;
    } else {
      d.x0 = c.x0;
      d.leftCorner = c.leftCorner;
    }
  } else {
    xl = IntersectLines(LeftEnd(a), LeftEnd(c), LeftEnd(b), LeftEnd(d));
    if (a.x0 < b.x0) {
      d.x0 = c.x0;
      d.leftCorner = c.leftCorner;
    } else {
      b.x0 = a.x0;
      b.leftCorner = a.leftCorner;
    }
  }
  // Right boundary (the smaller right end bounds).
  if (a.x1 >= b.x1 && c.x1 >= d.x1) {
    if (a.x1 == b.x1) b.rightCorner |= a.rightCorner;
    if (c.x1 == d.x1) d.rightCorner |= c.rightCorner;
  } else if (a.x1 <= b.x1 && c.x1 <= d.x1) {
    if (a.x1 == b.x1) {
      b.rightCorner |= a.rightCorner;
    } else {
      b.x1 = a.x1;
      b.rightCorner = a.rightCorner;
    }
    if (c.x1 == d.x1) {
      d.rightCorner |= c.rightCorner;
    } else {
      d.x1 = c.x1;
      d.rightCorner = c.rightCorner;
    }
  } else {
    xr = IntersectLines(RightEnd(a), RightEnd(c), RightEnd(b), RightEnd(d));
    if (a.x1 > b.x1) {
      d.x1 = c.x1;
      d.rightCorner = c.rightCorner;
    } else {
      b.x1 = a.x1;
      b.rightCorner = a.rightCorner;
    }
  }
  // The boundaries cross inside the band: the result begins there.
  if (b.x0 > b.x1) {
    const ScreenPoint p =
        IntersectLines(LeftEnd(b), xl.value_or(LeftEnd(d)), RightEnd(b), xr.value_or(RightEnd(d)));
    if (p.y != d.y0) {
      out.Emit({p.x, p.y, p.x, p.y, 1, 1}, first);
    } else {
      first = true;
      d.leftCorner = d.rightCorner = 1;
    }
  }
  if (xl && xr) {
    if (xl->y == xr->y) {
      out.Emit({xl->x, xl->y, xr->x, xr->y, 1, 1}, first);
    } else if (xr->y > xl->y) {
      out.Emit({InterpolateX(b.x0, b.y0, xl->x, xl->y, xr->y), xr->y, xr->x, xr->y, 0, 1}, first);
      out.Emit({xl->x, xl->y, InterpolateX(xr->x, xr->y, d.x1, d.y0, xl->y), xl->y, 1, 0}, first);
    } else {
      out.Emit({xl->x, xl->y, InterpolateX(b.x1, b.y0, xr->x, xr->y, xl->y), xl->y, 1, 0}, first);
      out.Emit({InterpolateX(xl->x, xl->y, d.x0, d.y0, xr->y), xr->y, xr->x, xr->y, 0, 1}, first);
    }
  } else if (xl) {
    out.Emit({xl->x, xl->y, InterpolateX(b.x1, b.y0, d.x1, d.y0, xl->y), xl->y, 1, 0}, first);
  } else if (xr) {
    out.Emit({InterpolateX(b.x0, b.y0, d.x0, d.y0, xr->y), xr->y, xr->x, xr->y, 0, 1}, first);
  }
  // The boundaries cross inside the band the other way: the result ends.
  if (d.x0 > d.x1) {
    const ScreenPoint p =
        IntersectLines(xl.value_or(LeftEnd(b)), LeftEnd(d), xr.value_or(RightEnd(b)), RightEnd(d));
    if (p.y != b.y0) {
      out.Emit({p.x, p.y, p.x, p.y, 1, 1}, first);
    } else if (out.HasChord()) {
      out.LastChord().leftCorner = out.LastChord().rightCorner = 1;
    }
    return;
  }
  if (d.leftCorner == 0 && d.rightCorner == 0) {
    if (d.x0 != d.x1) return;  // both boundaries go on straight through this level
    d.leftCorner = 1;
  }
  if (first) {
    if (b.x0 <= b.x1) {
      out.Emit(b, first);
    } else {
      d.leftCorner = d.rightCorner = 1;
    }
  }
  out.Emit(d, first);
}

// Makes the edge form's two arrays from corner(0) .. corner(n - 1); false
// when the memory pool refused (nothing is kept then).
template <class CornerAt>
bool MakeEdgeArrays(Region* region, std::int32_t n, CornerAt corner) {
  auto* vertices = new (std::nothrow) DynamicArray(n, sizeof(FixedPoint), kEdgeArrayGrowStep);
  auto* lines = new (std::nothrow) DynamicArray(n, sizeof(LineEquation), kEdgeArrayGrowStep);
  if (vertices == nullptr || lines == nullptr || vertices->ArrayData() == nullptr || lines->ArrayData() == nullptr) {
    delete vertices;
    delete lines;
    return false;
  }
  auto* v = static_cast<FixedPoint*>(vertices->ArrayLock());
  auto* e = static_cast<LineEquation*>(lines->ArrayLock());
  for (std::int32_t i = 0; i < n; ++i) v[i] = corner(i);
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedPoint& from = v[i == 0 ? n - 1 : i - 1];
    LineEquationFromPoints(from.x, from.y, v[i].x, v[i].y, &e[i]);
  }
  region->vertices = vertices;
  region->edgeLines = lines;
  return true;
}

bool NoWiderThanMargin(Fixed low, Fixed high) {
  return std::int64_t{high} - low <= std::int64_t{kRegionMarginPixels} * FixedOne;
}

void CopyUnframedLines(const Region& from, Region* to) {
  std::copy(std::begin(from.unframedLines), std::end(from.unframedLines), std::begin(to->unframedLines));
}

}  // namespace

ScreenPoint IntersectLines(ScreenPoint p1, ScreenPoint p0, ScreenPoint q0, ScreenPoint q1) {
  std::int64_t dx = std::int64_t{p1.x} - p0.x;
  std::int64_t dy = std::int64_t{p1.y} - p0.y;
  if (dx < 0) {
    dx = -dx;
    dy = -dy;
  }
  const std::int64_t ex = std::int64_t{q1.x} - q0.x;
  const std::int64_t ey = std::int64_t{q1.y} - q0.y;
  const std::int64_t den = dx * ey - dy * ex;
  if (den == 0) return p1;
  const std::int64_t num = (std::int64_t{q1.x} - p0.x) * ey - (std::int64_t{q1.y} - p0.y) * ex;
  return {static_cast<std::int16_t>(p0.x + num * dx / den), static_cast<std::int16_t>(p0.y + num * dy / den)};
}

Region* SetRegionChords(Region* region, std::span<const ScreenPoint> polygon) {
  const auto n = static_cast<std::int32_t>(polygon.size());
  const ScreenPoint* p = polygon.data();
  if (n <= 2) {
    if (region->ArraySetCount(0) != kArrayOk) return nullptr;
    region->chordMaxY = kChordBoundLow;
    region->chordMinY = kChordBoundHigh;
    return region;
  }
  // A polygon of n points has at most n chords: make room for all at once,
  // so that the walk cannot fail half-way.
  if (region->ArraySetCount(std::max(n, region->ArrayCount())) != kArrayOk) return nullptr;
  static_cast<void>(region->ArraySetCount(0));  // shrinking keeps the block: cannot fail
  region->bounded = 1;
  const auto next = [n](std::int32_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto prev = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
  std::int32_t start = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    if (p[i].y > p[start].y) start = i;
  }
  const std::int16_t startY = p[start].y;
  // A horizontal edge at the start: the left walk goes forward over it, the
  // right walk backward.
  std::int32_t left = start;
  while (next(left) != start && p[next(left)].y == startY) left = next(left);
  std::int32_t right = start;
  while (prev(right) != left && p[prev(right)].y == startY) right = prev(right);
  if (next(left) == start || prev(right) == left) {
    region->chordMinY = p[0].y;  // all points on one y: no chords
    return region;
  }
  RegionChord* chords = region->Chords();
  std::int32_t count = 0;
  // The chains' ends as walked; a chord of the other orientation is stored
  // with its ends exchanged, each keeping its corner flag.
  const auto put = [&](std::int16_t xl, std::int16_t fl, std::int16_t xr, std::int16_t fr, std::int16_t y) {
    const RegionChord c = xl <= xr ? RegionChord{xl, y, xr, y, fl, fr} : RegionChord{xr, y, xl, y, fr, fl};
    if (count == 0) {
      region->chordMinX = c.x0;
      region->chordMaxX = c.x1;
      region->chordMaxY = y;
    } else {
      region->chordMinX = std::min(region->chordMinX, c.x0);
      region->chordMaxX = std::max(region->chordMaxX, c.x1);
    }
    chords[count++] = c;
  };
  std::int16_t leftX = p[left].x;
  std::int16_t rightX = p[right].x;
  std::int16_t y = startY;
  put(leftX, 1, rightX, 1, y);
  // The walk ends where the cursors meet: on the top corner, or at the two
  // ends of a horizontal top edge.
  while (count < n) {
    const std::int32_t nl = next(left);
    const std::int32_t nr = prev(right);
    if (p[nl].y > p[nr].y) {
      rightX = InterpolateX(rightX, y, p[nr].x, p[nr].y, p[nl].y);
      leftX = p[nl].x;
      y = p[nl].y;
      put(leftX, 1, rightX, 0, y);
      left = nl;
    } else if (p[nl].y < p[nr].y) {
      leftX = InterpolateX(leftX, y, p[nl].x, p[nl].y, p[nr].y);
      rightX = p[nr].x;
      y = p[nr].y;
      put(leftX, 0, rightX, 1, y);
      right = nr;
    } else {
      leftX = p[nl].x;
      rightX = p[nr].x;
      y = p[nl].y;
      put(leftX, 1, rightX, 1, y);
      left = nl;
      right = nr;
    }
    if (left == right || next(left) == right) break;
  }
  static_cast<void>(region->ArraySetCount(count));  // within the room made above
  region->chordMinY = p[left].y;
  return region;
}

std::int16_t IntersectRegionBands(const RegionChord& a, const RegionChord& c, const RegionChord& b,
                                  const RegionChord& d, Region* result) {
  Intersection out{result};
  Band(a, c, b, d, out);
  return out.failed ? kArrayOutOfMemory : kArrayOk;
}

Region* IntersectRegions(const Region* parent, Region* b) {
  const std::int32_t nB = b->ChordCount();
  if (nB <= 1) {
    FreeRegion(b);
    return nullptr;
  }
  if (parent->bounded == 0) return b;
  const std::int32_t nA = parent->ChordCount();
  // Polygons that only touch in y do not intersect; touching in x they may.
  if (nA <= 1 || parent->chordMinX > b->chordMaxX || parent->chordMaxX < b->chordMinX ||
      parent->chordMinY >= b->chordMaxY || parent->chordMaxY <= b->chordMinY) {
    FreeRegion(b);
    return nullptr;
  }
  const RegionChord* ac = parent->Chords();
  const RegionChord* bc = b->Chords();
  // The start level is the smaller of the two first y; the other polygon's
  // chord there lies between its chords i and i + 1.
  std::int32_t iA = 0;
  std::int32_t iB = 0;
  while (iA < nA && ac[iA].y0 >= bc[0].y0) ++iA;
  RegionChord ca{};
  RegionChord cb{};
  if (iA == nA) {
    FreeRegion(b);
    return nullptr;
  }
  if (iA > 0) {
    --iA;
    cb = bc[0];
    ca = ac[iA].y0 == cb.y0 ? ac[iA] : ChordAt(ac[iA], ac[iA + 1], cb.y0);
  } else {
    while (iB < nB && bc[iB].y0 >= ac[0].y0) ++iB;
    if (iB == nB) {
      FreeRegion(b);
      return nullptr;
    }
    --iB;
    ca = ac[0];
    cb = bc[iB].y0 == ca.y0 ? bc[iB] : ChordAt(bc[iB], bc[iB + 1], ca.y0);
  }
  auto* r = new (std::nothrow) Region;
  if (r == nullptr || r->ArrayInit(0, sizeof(RegionChord), kChordGrowStep) != kArrayOk) {
    FreeRegion(r);
    FreeRegion(b);
    return nullptr;
  }
  r->bounded = 1;
  r->direct = parent->direct;
  Intersection out{r};
  {
    const std::int16_t left = std::max(ca.x0, cb.x0);
    const std::int16_t right = std::min(ca.x1, cb.x1);
    bool first = true;
    if (left <= right) out.Emit({left, ca.y0, right, ca.y0, 1, 1}, first);
  }
  while (!out.failed && iA <= nA - 2 && iB <= nB - 2) {
    const bool last = iA == nA - 2 || iB == nB - 2;
    RegionChord na{};
    RegionChord nb{};
    const auto flag = [last](bool coincide) { return static_cast<std::int16_t>(last || coincide ? 1 : 0); };
    if (ac[iA + 1].y0 > bc[iB + 1].y0) {
      na = ac[++iA];
      nb = ChordAt(bc[iB], bc[iB + 1], na.y0);
      nb.leftCorner = flag(nb.x0 == na.x0);
      nb.rightCorner = flag(nb.x1 == na.x1);
    } else if (bc[iB + 1].y0 > ac[iA + 1].y0) {
      nb = bc[++iB];
      na = ChordAt(ac[iA], ac[iA + 1], nb.y0);
      na.leftCorner = flag(na.x0 == nb.x0);
      na.rightCorner = flag(na.x1 == nb.x1);
    } else {
      na = ac[++iA];
      nb = bc[++iB];
      if (last) na.leftCorner = na.rightCorner = nb.leftCorner = nb.rightCorner = 1;
    }
    if (na.y0 == ca.y0) {
      // A horizontal edge: a chord along it, which leaves the box as it is.
      if (!out.HasChord()) {
        na.leftCorner = na.rightCorner = nb.leftCorner = nb.rightCorner = 1;
      } else {
        const bool leftIsA = na.x0 >= nb.x0;
        const bool rightIsB = nb.x1 <= na.x1;
        const std::int16_t left = leftIsA ? na.x0 : nb.x0;
        const std::int16_t right = rightIsB ? nb.x1 : na.x1;
        if (left <= right) {
          out.Append({left, na.y0, right, na.y0,
                      static_cast<std::int16_t>(leftIsA ? na.leftCorner : (na.leftCorner | nb.leftCorner)),
                      static_cast<std::int16_t>(rightIsB ? nb.rightCorner : (na.rightCorner | nb.rightCorner))});
        }
      }
    } else {
      Band(ca, na, cb, nb, out);
    }
    ca = na;
    cb = nb;
  }
  FreeRegion(b);
  const std::int32_t count = r->ChordCount();
  if (out.failed || count <= 1) {
    FreeRegion(r);
    return nullptr;
  }
  RegionChord* chords = r->Chords();
  if (chords[count - 1].y0 == chords[count - 2].y0) {
    // Two chords on the last level: the first of them closes the outline.
    // What is left of a sliver may be a single chord, which is no Region.
    if (count == 2) {
      FreeRegion(r);
      return nullptr;
    }
    static_cast<void>(r->ArraySetCount(count - 1));  // shrinking keeps the block: cannot fail
    chords[count - 2].leftCorner = chords[count - 2].rightCorner = 1;
  }
  return r;
}

void ClipPolygonAgainstRegion(const Region& parent, Region* made, std::span<const ScreenPoint> polygon) {
  CopyUnframedLines(parent, made);
  if (parent.vertices != nullptr) {
    const FixedPoint* clipped = nullptr;
    std::int32_t n = 0;
    if (ClipPolygonToRegion(parent, polygon.data(), static_cast<std::int32_t>(polygon.size()), &clipped, &n,
                            kRegionMarginPixels) != kClipKept) {
      made->empty = 1;
      return;
    }
    Fixed minX = clipped[0].x, maxX = minX, minY = clipped[0].y, maxY = minY;
    for (std::int32_t i = 1; i < n; ++i) {
      minX = std::min(minX, clipped[i].x);
      maxX = std::max(maxX, clipped[i].x);
      minY = std::min(minY, clipped[i].y);
      maxY = std::max(maxY, clipped[i].y);
    }
    made->minX = minX;
    made->maxX = maxX;
    made->minY = minY;
    made->maxY = maxY;
    if (NoWiderThanMargin(minX, maxX) || NoWiderThanMargin(minY, maxY) || !MakeEdgeArrays(made, n, [clipped](std::int32_t i) { return clipped[i]; })) {
      made->empty = 1;
    }
    return;
  }
  // An unbounded parent: the polygon itself, every corner a quarter pixel
  // inward as a rectangle's would be, so that it lies inside the pixels it
  // covers.
  std::int16_t minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
  for (const ScreenPoint& q : polygon) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  made->minX = minX * FixedOne + kQuarterPixel;
  made->maxX = maxX * FixedOne - kQuarterPixel;
  made->minY = minY * FixedOne + kQuarterPixel;
  made->maxY = maxY * FixedOne - kQuarterPixel;
  if (NoWiderThanMargin(made->minX, made->maxX) || NoWiderThanMargin(made->minY, made->maxY)) {
    made->empty = 1;
    return;
  }
  const auto moved = [&](std::int32_t i) {
    const ScreenPoint q = polygon[static_cast<std::size_t>(i)];
    return FixedPoint{q.x * FixedOne + (q.x == minX ? kQuarterPixel : -kQuarterPixel),
                      q.y * FixedOne + (q.y == minY ? kQuarterPixel : -kQuarterPixel)};
  };
  if (!MakeEdgeArrays(made, static_cast<std::int32_t>(polygon.size()), moved)) made->empty = 1;
}

Region* RegionFromRect(const Region* parent, const ScreenRect& rect) {
  if (parent->bounded != 0) return nullptr;
  const ScreenPoint corners[] = {
      {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
  Region* region = NewRegion(*parent);
  if (region == nullptr) return nullptr;
  region->bounded = 1;
  if (region->direct == 0) {
    if (SetRegionChords(region, corners) != nullptr) return region;
    FreeRegion(region);
    return nullptr;
  }
  if (parent->empty != 0) {
    FreeRegion(region);
    return nullptr;
  }
  ClipPolygonAgainstRegion(*parent, region, corners);
  return KeepUnlessEmpty(region);
}

Region* RegionFromPolygon(const Region* parent, std::span<const ScreenPoint> polygon) {
  if (polygon.size() <= 2) return nullptr;
  if (parent->bounded == 0) {
    Region* region = NewRegion(*parent);
    if (region == nullptr) return nullptr;
    region->bounded = 1;
    if (region->direct == 0) {
      if (SetRegionChords(region, polygon) != nullptr) return region;
      FreeRegion(region);
      return nullptr;
    }
    if (parent->empty != 0) {
      FreeRegion(region);
      return nullptr;
    }
    ClipPolygonAgainstRegion(*parent, region, polygon);
    return KeepUnlessEmpty(region);
  }
  if (parent->direct == 0) {
    Region* region = NewRegion(*parent);
    if (region == nullptr) return nullptr;
    if (SetRegionChords(region, polygon) == nullptr) {
      FreeRegion(region);
      return nullptr;
    }
    return IntersectRegions(parent, region);
  }
  // A bounded edge-form parent: the new Region takes its form without
  // InitRegion, so it has no chord block.
  auto* region = new (std::nothrow) Region;
  if (region == nullptr) return nullptr;
  region->bounded = 1;
  region->direct = parent->direct;
  if (parent->empty != 0) {
    FreeRegion(region);
    return nullptr;
  }
  ClipPolygonAgainstRegion(*parent, region, polygon);
  return KeepUnlessEmpty(region);
}

bool RegionsCoincide(const Region& a, const Region& b, Fixed tolerance) {
  if (a.bounded != b.bounded || a.direct != b.direct || a.empty != b.empty) return false;
  if (a.direct == 0) {
    const std::span<const RegionChord> chordsA{a.Chords(), static_cast<std::size_t>(a.ChordCount())};
    const std::span<const RegionChord> chordsB{b.Chords(), static_cast<std::size_t>(b.ChordCount())};
    return std::ranges::equal(chordsA, chordsB);
  }
  if (!std::ranges::equal(a.unframedLines, b.unframedLines)) return false;
  const std::int32_t n = a.CornerCount();
  if (n != b.CornerCount()) return false;
  if (n == 0) return true;
  const FixedPoint* ca = a.Corners();
  const FixedPoint* cb = b.Corners();
  const auto near = [tolerance](const FixedPoint& p, const FixedPoint& q) {
    return std::abs(std::int64_t{p.x} - q.x) <= tolerance && std::abs(std::int64_t{p.y} - q.y) <= tolerance;
  };
  for (std::int32_t start = 0; start < n; ++start) {
    std::int32_t i = 0;
    while (i < n && near(cb[(start + i) % n], ca[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

std::int16_t RegionOutlineToScratch(const Region& region) {
  DynamicArray* outline = gRegionModule.outlinePoints;
  if (outline == nullptr) return -1;
  const RegionChord* chords = region.Chords();
  const std::int32_t n = region.ChordCount();
  std::int32_t size = 0;
  if (n > 0) {
    size = 2;  // the first left end, and again to close the outline
    for (std::int32_t i = 1; i < n; ++i) size += chords[i].leftCorner != 0 ? 1 : 0;
    for (std::int32_t i = 0; i < n; ++i) size += chords[i].rightCorner != 0 ? 1 : 0;
  }
  if (outline->ArraySetCount(size) != kArrayOk) return -1;
  if (n == 0) return 0;
  auto* p = static_cast<ScreenPoint*>(outline->ArrayData());
  std::int32_t k = 0;
  p[k++] = LeftEnd(chords[0]);
  for (std::int32_t i = 1; i < n; ++i) {
    if (chords[i].leftCorner != 0) p[k++] = LeftEnd(chords[i]);
  }
  for (std::int32_t i = n - 1; i >= 0; --i) {
    if (chords[i].rightCorner != 0) p[k++] = RightEnd(chords[i]);
  }
  p[k] = p[0];
  return 0;
}

std::span<const ScreenPoint> RegionOutline() {
  const DynamicArray* outline = gRegionModule.outlinePoints;
  if (outline == nullptr) return {};
  return {static_cast<const ScreenPoint*>(outline->ArrayData()), static_cast<std::size_t>(outline->ArrayCount())};
}

}  // namespace qc
