// The view geometry's scaled, flat-view and angle projections, and the
// outline of a prism drawn in a view.
#include <algorithm>

#include "geometry/plane_geometry.h"
#include "geometry/view_geometry.h"

namespace qc {

namespace {

// The fraction from which a Fixed rounds up to the next whole number.
constexpr std::uint32_t kHalfFraction = 0x8000;
constexpr Fixed kFixedTwo = 2 * FixedOne;
// The bounds of an outline start beyond any point a view holds.
constexpr Fixed kBoundsStart = 32767 * FixedOne;
// A winding of 0 is the one outlines are turned away from.
constexpr std::int16_t kTurnedWinding = 0;

// The integer part, plus 1 when the fraction is at least one half.
std::int32_t RoundedWhole(Fixed v) {
  // The shift floors, so halves go up for both signs: 2.5 gives 3 and -2.5 gives -2.
  return (v >> 16) + ((static_cast<std::uint32_t>(v) & 0xFFFFu) >= kHalfFraction ? 1 : 0);
}

bool IsOrthographic(std::int16_t type) { return type >= kViewTop && type <= kViewLeft; }

}  // namespace

// An unknown side leaves the view type alone and is still returned.
std::int16_t SetFlatViewSide(ViewGeometry& g, std::int16_t side) {
  if (side == kFlatSideFront) SetViewType(g, kViewFlatSide0);
  else if (side == kFlatSideBack) SetViewType(g, kViewFlatSide2);
  return side;
}

// Every type other than kViewFlatSide0 reads as the back, the orthographic ones included.
std::int16_t FlatViewSide(const ViewGeometry& g) {
  return g.viewType == kViewFlatSide0 ? kFlatSideFront : kFlatSideBack;
}

// The depth is taken as 0, so a view point maps onto the plane through the model origin: (h, v) in
// the front view gives (h, 0, v).
FixedVector3 ProjectPointToView(const ViewGeometry& g, std::int16_t direction, Fixed h, Fixed v) {
  return ProjectPoint(g, direction, {h, v, 0});
}

PixelPoint3 ViewUnitsProjected(const ViewGeometry& g, const FixedVector3& p) {
  const FixedVector3 q = ProjectPoint(g, kModelToView, p);
  return {FixedMulToInt(q.x, g.scale), -FixedMulToInt(q.y, g.scale), -FixedMulToInt(q.z, g.scale), 0};
}

// The view type plays no part here: the coordinates are scaled in the order given, without a sign
// change.
PixelPoint3 ViewUnitsPoint(const ViewGeometry& g, const FixedVector3& p) {
  return {RoundedWhole(FixedMul(p.x, g.scale)), RoundedWhole(FixedMul(p.y, g.scale)),
          RoundedWhole(FixedMul(p.z, g.scale)), 0};
}

LongPoint ViewUnitsPoint2D(const ViewGeometry& g, Fixed a, Fixed b) {
  return {FixedMulToInt(a, g.scale), -FixedMulToInt(b, g.scale)};
}

// Keeps the depth of kViewFlatSide0 with its sign turned, where ProjectPointForType sets it to 0.
Fixed FlatViewDepth(const ViewGeometry& g, Fixed value) {
  if (g.viewType == kViewFlatSide0) return FixedNegate(value);
  return g.viewType == kViewFlatSide2 ? value : 0;
}

// The mirroring is its own inverse, so the same call converts either way.
FixedPoint FlatViewPoint(const ViewGeometry& g, Fixed a, Fixed b) {
  return g.viewType == kViewFlatSide0 ? FixedPoint{FixedNegate(a), b} : FixedPoint{a, b};
}

// Puts the value in the slot, and with the sign, that ViewAngleComponent reads under kAngleAsSeen,
// so that function gives the value back. The slots are therefore those of an angle triple: the
// front view fills x, the turn about Y.
FixedVector3 ModelVectorFromDepth(const ViewGeometry& g, Fixed value) {
  switch (g.viewType) {
    case kViewTop:
    case kViewFlatSide2:
      return {0, 0, value};
    case kViewBottom:
    case kViewFlatSide0:
      return {0, 0, FixedNegate(value)};
    case kViewFront:
      return {FixedNegate(value), 0, 0};
    case kViewBack:
      return {value, 0, 0};
    case kViewRight:
      return {0, value, 0};
    case kViewLeft:
      return {0, FixedNegate(value), 0};
    default:
      return {};
  }
}

// Reorders an angle triple so that its z becomes the turn about the view's depth, as
// ViewAngleComponent gives it under kAngleAsSeen. The directions are inverses: in the left view
// (1, 2, 3) becomes (3, 1, -2) and returns to (1, 2, 3). Other types and directions give zeros,
// not the input.
FixedVector3 PermuteViewTriple(const ViewGeometry& g, std::int16_t direction, const FixedVector3& t) {
  const Fixed p = t.x;
  const Fixed q = t.y;
  const Fixed r = t.z;
  if (direction == kModelToView) {
    switch (g.viewType) {
      case kViewTop:
        return {p, q, r};
      case kViewBottom:
        return {p, q, FixedNegate(r)};
      case kViewFront:
        return {r, q, FixedNegate(p)};
      case kViewBack:
        return {r, q, p};
      case kViewRight:
        return {r, p, q};
      case kViewLeft:
        return {r, p, FixedNegate(q)};
      default:
        return {};
    }
  }
  if (direction == kViewToModel) {
    switch (g.viewType) {
      case kViewTop:
        return {p, q, r};
      case kViewBottom:
        return {p, q, FixedNegate(r)};
      case kViewFront:
        return {FixedNegate(r), q, p};
      case kViewBack:
        return {r, q, p};
      case kViewRight:
        return {q, r, p};
      case kViewLeft:
        return {q, FixedNegate(r), p};
      default:
        return {};
    }
  }
  return {};
}

// Rewrites the points in place as offsets from the middle, which is in view coordinates, and
// returns the middle in the model's. Without a centre, (2, 1) and (6, 3) have the middle (4, 2);
// in the front view the first becomes (-1, -2) and the result is (4, 0, 2). With no points the
// starting bounds cancel to 0.
FixedVector3 ProjectShapeOutline(const ViewGeometry& g, std::span<FixedPoint> points, const FixedVector3* centre) {
  FixedVector3 middle{};
  if (centre != nullptr) {
    middle = *centre;
  } else {
    Fixed minH = kBoundsStart;
    Fixed minV = kBoundsStart;
    Fixed maxH = -kBoundsStart;
    Fixed maxV = -kBoundsStart;
    for (const FixedPoint& point : points) {
      minH = std::min(minH, point.x);
      maxH = std::max(maxH, point.x);
      minV = std::min(minV, point.y);
      maxV = std::max(maxV, point.y);
    }
    // Halved before the sum, so that far bounds do not overflow.
    middle = {FixedDiv(minH, kFixedTwo) + FixedDiv(maxH, kFixedTwo),
              FixedDiv(minV, kFixedTwo) + FixedDiv(maxV, kFixedTwo), 0};
  }
  for (FixedPoint& point : points) {
    const Fixed p = point.x - middle.x;
    const Fixed q = point.y - middle.y;
    switch (g.viewType) {
      case kViewBottom:
      case kViewLeft:
      case kViewFlatSide0:
        point = {FixedNegate(p), q};
        break;
      case kViewFront:
        point = {q, p};
        break;
      case kViewBack:
        point = {q, FixedNegate(p)};
        break;
      default:
        point = {p, q};
        break;
    }
  }
  // Tested after the mapping, because mirroring or swapping h and v flips the winding. Reversing
  // also changes each point's index, so indices taken before the call may no longer fit.
  if (IsOrthographic(g.viewType) && PolygonOrientation(std::span<const FixedPoint>(points)) == kTurnedWinding)
    std::reverse(points.begin(), points.end());
  return ProjectPoint(g, kViewToModel, middle);
}

}  // namespace qc
