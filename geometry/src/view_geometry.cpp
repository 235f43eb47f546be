/*
 * Sets a view's placement and scale, and maps points, directions and angles between the model's
 * axes and the view's. ProjectPointForType holds the axis swaps; the other point projections reach
 * it directly or through ProjectPoint, then drop the depth or scale to pixels.
 * ClassifyDirectionInView judges a direction after that mapping, and ViewRotationDegrees starts
 * from the signed angle ViewAngleComponent picks. The functions share no state but the
 * ViewGeometry passed in. SetViewGeometry leaves its viewType as it was, so the type must be set
 * separately.
 */
#include "geometry/view_geometry.h"

#include <cstdlib>

#include "framework/drawing.h"
#include "geometry/fixed_matrix.h"

namespace qc {

namespace {

constexpr std::int32_t kDegreesPerTurn = 360;
// The fraction above which a Fixed rounds up; exactly one half rounds down.
constexpr std::int32_t kHalfFraction = 0x8000;
constexpr std::int32_t kFractionMask = 0xFFFF;
// The dot pattern's cell is 8 pixels square.
constexpr std::int32_t kDotCell = 8;

// A whole number as the integer part of a Fixed; negative values too.
constexpr Fixed WholeToFixed(std::int32_t value) {
  // Shifting the unsigned bit pattern keeps the sign of 16-bit values: -2 becomes 0xFFFE0000,
  // which is -2.0. Bits above the low 16 are lost.
  return static_cast<Fixed>(static_cast<std::uint32_t>(value) << 16);
}

}  // namespace

void SetViewGeometry(ViewGeometry& g, const ScreenRect& frame, const ScreenRect& viewRect, std::int32_t originH,
                     std::int32_t originV, Fixed scale, std::int16_t displayDepth) {
  g.frame = {static_cast<std::int16_t>(frame.left - kFrameMargin), static_cast<std::int16_t>(frame.top - kFrameMargin),
             static_cast<std::int16_t>(frame.right + kFrameMargin),
             static_cast<std::int16_t>(frame.bottom + kFrameMargin)};
  g.viewRect = viewRect;
  g.origin = {originH, originV};
  g.scale = scale;
  g.displayDepth = displayDepth;
  g.workingOrigin = g.origin;
  // V grows upward in the view rectangle but downward in pixels, so top and bottom change sign: a
  // top of 100 at scale 2.0 gives -200.
  g.extents = {FixedMulToInt(WholeToFixed(viewRect.left), scale), -FixedMulToInt(WholeToFixed(viewRect.top), scale),
               FixedMulToInt(WholeToFixed(viewRect.right), scale),
               -FixedMulToInt(WholeToFixed(viewRect.bottom), scale)};
  // The model origin's pixel is (-h, -v). The dot sits at column 7 - x and
  // row 7 - y of its cell (SetDotPatternOrigin counts bits from the right
  // and rows from the bottom), so x = h + 7 and y = v + 7, modulo the cell.
  const std::int32_t last = kDotCell - 1;
  // Masking with 7 is a modulo that also works below zero: an origin of 3 gives 2, and -1 gives 6.
  SetDotPatternOrigin(static_cast<std::int16_t>((originH + last) & last),
                      static_cast<std::int16_t>((originV + last) & last));
}

// The two directions undo each other in the orthographic views: in the front view (1, 2, 3)
// becomes (1, 3, -2) and comes back as (1, 2, 3). A case changed in one direction needs its
// inverse in the other. kViewFlatSide0 drops the depth both ways, so z is not recovered. An
// unknown type or direction returns the point unchanged.
FixedVector3 ProjectPointForType(std::int16_t viewType, std::int16_t direction, const FixedVector3& p) {
  const Fixed a = p.x;
  const Fixed b = p.y;
  const Fixed c = p.z;
  if (direction == kModelToView) {
    switch (viewType) {
      case kViewTop:
        return {a, b, c};
      case kViewBottom:
        return {FixedNegate(a), b, FixedNegate(c)};
      case kViewFront:
        return {a, c, FixedNegate(b)};
      case kViewBack:
        return {FixedNegate(a), c, b};
      case kViewRight:
        return {b, c, a};
      case kViewLeft:
        return {FixedNegate(b), c, FixedNegate(a)};
      case kViewFlatSide0:
        return {FixedNegate(a), b, 0};
      case kViewFlatSide2:
        return {a, b, c};
      default:
        return p;
    }
  }
  if (direction == kViewToModel) {
    switch (viewType) {
      case kViewTop:
        return {a, b, c};
      case kViewBottom:
        return {FixedNegate(a), b, FixedNegate(c)};
      case kViewFront:
        return {a, FixedNegate(c), b};
      case kViewBack:
        return {FixedNegate(a), c, b};
      case kViewRight:
        return {c, a, b};
      case kViewLeft:
        return {FixedNegate(c), FixedNegate(a), b};
      case kViewFlatSide0:
        return {FixedNegate(a), b, 0};
      case kViewFlatSide2:
        return {a, b, c};
      default:
        return p;
    }
  }
  return p;
}

FixedVector3 ProjectPoint(const ViewGeometry& g, std::int16_t direction, const FixedVector3& p) {
  return ProjectPointForType(g.viewType, direction, p);
}

ShortVector3 ProjectPoint2D(const ViewGeometry& g, std::int16_t direction, const ShortVector3& p) {
  if (g.viewType < kViewTop || g.viewType > kViewLeft) return p;
  // Through the Fixed mapping: -(-32768) wraps to itself, as in 16 bits.
  const FixedVector3 wide =
      ProjectPointForType(g.viewType, direction, {WholeToFixed(p.x), WholeToFixed(p.y), WholeToFixed(p.z)});
  // Swaps and sign changes add no fraction, so the shift gives back whole numbers exactly,
  // negative ones included.
  return {static_cast<std::int16_t>(wide.x >> 16), static_cast<std::int16_t>(wide.y >> 16),
          static_cast<std::int16_t>(wide.z >> 16)};
}

FixedPoint ProjectPointToRect(const ViewGeometry& g, std::int16_t direction, const FixedVector3& p) {
  const FixedVector3 q = ProjectPoint(g, direction, p);
  return {q.x, q.y};
}

LongPoint ViewUnitsProjected2D(const ViewGeometry& g, const FixedVector3& p) {
  const FixedVector3 q = ProjectPoint(g, kModelToView, p);
  return {FixedMulToInt(q.x, g.scale), -FixedMulToInt(q.y, g.scale)};
}

// Picks the turn about the axis the view looks along; the triple holds the turns about Y, X and Z
// in that order. In the orthographic views kAngleAsSeen gives the angle the sign that
// ProjectPointForType gives the depth, so bottom, front and left negate it.
Fixed ViewAngleComponent(const ViewGeometry& g, const FixedVector3& angles, std::int16_t mode) {
  const Fixed aboutY = angles.x;
  const Fixed aboutX = angles.y;
  const Fixed aboutZ = angles.z;
  if (mode == kAngleUnsigned) {
    switch (g.viewType) {
      case kViewTop:
      case kViewBottom:
      case kViewFlatSide2:
        return aboutZ;
      case kViewFront:
      case kViewBack:
        return aboutY;
      case kViewRight:
      case kViewLeft:
        return aboutX;
      case kViewFlatSide0:
        return FixedNegate(aboutZ);
      default:
        return 0;
    }
  }
  if (mode == kAngleAsSeen) {
    switch (g.viewType) {
      case kViewTop:
      case kViewFlatSide2:
        return aboutZ;
      case kViewBottom:
      case kViewFlatSide0:
        return FixedNegate(aboutZ);
      case kViewFront:
        return FixedNegate(aboutY);
      case kViewBack:
        return aboutY;
      case kViewRight:
        return aboutX;
      case kViewLeft:
        return FixedNegate(aboutX);
      default:
        return 0;
    }
  }
  return 0;
}

// The result is 0 to 359. For -28.65 degrees the floor is -29 and the fraction 0.35, so it stays
// -29 and wraps to 331. Wrapping has to follow rounding: 359.7 rounds to 360 and must become 0.
std::int16_t ViewRotationDegrees(const ViewGeometry& g, const FixedVector3& angles) {
  const Fixed radians = ViewAngleComponent(g, angles, kAngleAsSeen);
  const Fixed degrees = FixedMul(radians, FixedDegreesPerRadian);
  // The integer part of a negative Fixed is its floor.
  std::int32_t whole = degrees >> 16;
  if ((degrees & kFractionMask) > kHalfFraction) ++whole;
  while (whole >= kDegreesPerTurn) whole -= kDegreesPerTurn;
  while (whole < 0) whole += kDegreesPerTurn;
  return static_cast<std::int16_t>(whole);
}

// Both rectangles need top as the larger v. The comparisons are strict, so rectangles that only
// share an edge count as overlapping.
std::int16_t ViewRectOverlaps(const ViewGeometry& g, const ScreenRect& rect) {
  const ScreenRect& view = g.viewRect;
  if (rect.top < view.bottom || rect.bottom > view.top || view.right < rect.left || rect.right < view.left) return 0;
  return 1;
}

std::int16_t ClassifyDirectionInView(const ViewGeometry& g, const ShortVector3& direction) {
  if (g.viewType < kViewTop || g.viewType > kViewLeft) return 0;
  const ShortVector3 seen = ProjectPoint2D(g, kModelToView, direction);
  // A slight tilt either way counts as edge-on, so the sign of the depth matters only beyond
  // kEdgeOnDepth.
  if (std::abs(seen.z) <= kEdgeOnDepth) return kInViewPlane;
  const std::int16_t toward = seen.z > 0 ? kTowardViewer : 0;
  return static_cast<std::int16_t>(toward | (seen.x == 0 && seen.y == 0 ? kAlongDepth : kAcrossDepth));
}

std::int16_t ViewTypeForAxis(const ViewGeometry& g, std::int16_t axis) {
  // Both tables are indexed by view type counted from kViewTop, so their order must follow the
  // numbering of the types. From kViewTop either axis leads to kViewBack.
  static constexpr std::int16_t kAlongX[] = {kViewBack, kViewFront, kViewLeft, kViewRight, kViewTop, kViewBottom};
  static constexpr std::int16_t kAlongY[] = {kViewBack, kViewFront, kViewBottom, kViewTop, kViewLeft, kViewRight};
  if (g.viewType < kViewTop || g.viewType > kViewLeft) return g.viewType;
  const auto i = static_cast<std::size_t>(g.viewType - kViewTop);
  if (axis == AxisX) return kAlongX[i];
  if (axis == AxisY) return kAlongY[i];
  return g.viewType;
}

std::int16_t ViewDepthAxis(const ViewGeometry& g) {
  switch (g.viewType) {
    case kViewTop:
    case kViewBottom:
    case kViewFlatSide0:
    case kViewFlatSide2:
      return AxisZ;
    case kViewFront:
    case kViewBack:
      return AxisY;
    case kViewRight:
    case kViewLeft:
      return AxisX;
    default:
      return 0;
  }
}

}  // namespace qc
