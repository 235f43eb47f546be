/*
 * Edits the outlines, ends and origins of objects from points and offsets in model coordinates. An
 * offset is first turned into the object's frame and then split into a part in the outline plane
 * and a height along the axis. Rectangles and circles are reshaped as a whole, which can reverse
 * or renumber their points, so callers must go on with the index that is returned. The face
 * functions read world vertices, so the object must have been rebuilt since its last change.
 * FitOutlineToFeatures works the other way, making the outline from the surface features.
 */
#include "model/edits/object_geometry_edits.h"

#include <algorithm>
#include <cmath>

#include "geometry/plane_geometry.h"
#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

namespace {

constexpr std::int16_t kTestFirstEndLow = 1;
constexpr std::int16_t kTestSecondEndLow = 2;
// A surface with none of these bits set takes no part in fitting the outline.
constexpr std::uint16_t kSurfaceFeatureFlags = 0x38;
// An outline of three points cannot lose one, so a deletion leaves at least a triangle.
constexpr std::int32_t kMinDeletableCount = 4;
// Bounds start from these, so that the first value replaces them.
constexpr Fixed kBoundsStart = 32767 * FixedOne;

// An object without a placement has a frame equal to model space.
FixedVector3 ToFrame(const ModelObject& object, const FixedVector3& point) {
  return object.worldPlacement == nullptr ? point : InverseTransformPoint(*object.worldPlacement, point);
}

// An offset, unlike a point, loses the placement's translation.
FixedVector3 OffsetToFrame(const ModelObject& frame, const FixedVector3& offset) {
  // Say the placement moves points by (10, 0, 0). The offset (1, 0, 0) becomes (-9, 0, 0), the
  // zero point becomes (-10, 0, 0), and the difference is (1, 0, 0) again.
  return VectorSub3(ToFrame(frame, offset), ToFrame(frame, ZeroVector3));
}

FixedVector3 ToModel(const ModelObject& object, const FixedVector3& point) {
  return object.worldPlacement == nullptr ? point : TransformPoint(*object.worldPlacement, point);
}

struct PlaneOffset {
  FixedPoint point;
  Fixed height;
};

PlaneOffset FrameOffsetInPlane(const ModelObject& object, const FixedVector3& offset) {
  PlaneOffset split{};
  OutlinePlanePoint(split.point, object, OffsetToFrame(object, offset), split.height);
  return split;
}

// The remainder of a negative number is negative in C++, hence the second step: for -1 and 4 it
// goes -1, 3, 3. The count must not be zero.
std::int32_t Wrap(std::int32_t i, std::int32_t n) { return ((i % n) + n) % n; }

FixedPoint& OutlineAt(ModelObject& object, std::int32_t i) { return ArrayAt<FixedPoint>(*object.outline, i); }

}  // namespace

void OutlinePlanePoint(FixedPoint& point, const ModelObject& object, const FixedVector3& framePoint, Fixed& height) {
  point = OutlinePoint(object.axis, framePoint);
  // Any axis other than X or Y is treated as Z, so height is set in every case.
  switch (object.axis) {
    case AxisX:
      height = framePoint.x;
      break;
    case AxisY:
      height = framePoint.y;
      break;
    default:
      height = framePoint.z;
      break;
  }
}

std::int16_t MoveObjectInContainer(ModelObject& object, const FixedVector3& offset) {
  // The object's translation is given in the frame of its container, so under a turned container
  // the offset has to be turned back first.
  const FixedVector3 v = object.container == nullptr ? offset : OffsetToFrame(*object.container, offset);
  TranslateObject(object, v);
  return 0;
}

std::int16_t ShiftObjectOrigin(ModelObject& object, const FixedVector3& offset) {
  TranslateObject(object, offset);
  // To move the origin and not the shape, the outline and both extents go back by the offset as
  // seen in the object's frame. With an in-plane part of (2, 0), a vertex at (5, 1) becomes (3,
  // 1).
  const PlaneOffset split = FrameOffsetInPlane(object, offset);
  for (std::int32_t i = 0; i < OutlineCount(object); ++i) {
    FixedPoint& p = OutlineAt(object, i);
    p = PointSub(p, split.point);
  }
  OffsetPrismExtents(object, FixedNegate(split.height), FixedNegate(split.height));
  return object.RebuildAll();
}

std::int16_t MovePrismEnds(ModelObject& object, const FixedVector3& end0, const FixedVector3& end1) {
  // Each end has its own offset: the in-plane part slides that end's cap and the height part
  // changes its extent.
  const PlaneOffset first = FrameOffsetInPlane(object, end0);
  const PlaneOffset second = FrameOffsetInPlane(object, end1);
  OffsetPrismParameters(object, first.point.x, first.point.y, second.point.x, second.point.y);
  OffsetPrismExtents(object, first.height, second.height);
  return 0;
}

std::int16_t SetExtentsFromPoints(ModelObject& object, FixedVector3& a, FixedVector3& b) {
  FixedPoint unused{};
  Fixed heightA = 0;
  Fixed heightB = 0;
  // Both heights must be taken before a and b are overwritten. The points come back holding the
  // old ends, so a second call with the same variables restores the extents, apart from rounding.
  OutlinePlanePoint(unused, object, ToFrame(object, a), heightA);
  OutlinePlanePoint(unused, object, ToFrame(object, b), heightB);
  a = ToModel(object, AxisPoint(object.axis, object.cap0Offset.x, object.cap0Offset.y, object.extent0));
  b = ToModel(object, AxisPoint(object.axis, object.cap1Offset.x, object.cap1Offset.y, object.extent1));
  // OffsetPrismExtents takes changes, not new values: for an extent of 4 and a wanted height of 7
  // it gets 3.
  OffsetPrismExtents(object, FixedSub(heightA, object.extent0), FixedSub(heightB, object.extent1));
  return 0;
}

std::int16_t ReshapeOutlinePoints(DynamicArray& outline, ReshapeKind shape, bool evenCornersShareX,
                                  const FixedPoint& offset, std::int16_t index) {
  const std::int32_t n = outline.ArrayCount();
  // An empty outline or an index out of range changes nothing, and the index comes back as given.
  if (n == 0 || index < 0 || index >= n) return index;
  std::int32_t k = index;
  auto at = [&outline](std::int32_t i) -> FixedPoint& { return ArrayAt<FixedPoint>(outline, i); };
  if (shape == ReshapeKind::kRectangle) {
    // For corner 0 of four, these are corners 1 and 3.
    const std::int32_t next = Wrap(k + 1, n);
    const std::int32_t prev = Wrap(k - 1, n);
    // The neighbour that shares the corner's horizontal coordinate follows
    // its horizontal move; which one that is alternates round the corners.
    const bool nextSharesX = evenCornersShareX == (k % 2 == 0);
    // With evenCornersShareX true and corner 0 dragged by (2, 5), corner 1 moves by (2, 0) and
    // corner 3 by (0, 5). The opposite corner stays put and the sides remain parallel to the axes.
    const FixedPoint across{offset.x, 0};
    const FixedPoint along{0, offset.y};
    at(k) = PointAdd(at(k), offset);
    at(next) = PointAdd(at(next), nextSharesX ? across : along);
    at(prev) = PointAdd(at(prev), nextSharesX ? along : across);
  } else {
    // The circle is filled anew around the origin through the moved point, and that point becomes
    // number 0.
    const FixedPoint through = PointAdd(at(k), offset);
    // The count stays n, so the refill never needs more room than it had.
    ArcToPoints(outline, 0, 0, through.x, through.y, static_cast<std::int16_t>(n));
    k = 0;
  }
  // Dragging a corner past the opposite side turns the winding round. Reversing the points
  // restores it, and the dragged corner is then found at n - k - 1, such as 2 for corner 1 of
  // four.
  if (PolygonOrientation(outline) == 0) {
    outline.ArrayReverse();
    k = n - k - 1;
  }
  return static_cast<std::int16_t>(k);
}

FixedPoint CircleEdgeDragPoint(const FixedPoint& first, const FixedPoint& second, const FixedPoint& offset) {
  // The middle of the dragged edge plus the offset gives the new radius, while the first point
  // keeps its direction. For (4, 0), (0, 4) and no offset the middle is (2, 2), so the result is
  // about (2.83, 0). A first point at the origin has no direction and takes angle 0.
  FixedPoint middle =
      PointAdd(second, {FixedShift(FixedSub(first.x, second.x), -1), FixedShift(FixedSub(first.y, second.y), -1)});
  middle = PointAdd(middle, offset);
  const double radius = std::hypot(FixedToDouble(middle.x), FixedToDouble(middle.y));
  const double angle = first.x == 0 && first.y == 0 ? 0.0 : std::atan2(FixedToDouble(first.y), FixedToDouble(first.x));
  return {FixedFromDouble(radius * std::cos(angle)), FixedFromDouble(radius * std::sin(angle))};
}

std::int16_t ReshapeOutline(ModelObject& object, const FixedPoint& offset, std::int16_t index) {
  if (object.outline == nullptr) return index;
  // With Y as the axis, the other pairs of corners share the horizontal coordinate. This function
  // does not rebuild the object; its callers do.
  if (object.view == kViewRectangle)
    return ReshapeOutlinePoints(*object.outline, ReshapeKind::kRectangle, object.axis != AxisY, offset, index);
  if (object.view == kViewCircle) return ReshapeOutlinePoints(*object.outline, ReshapeKind::kCircle, false, offset, index);
  return index;
}

std::int16_t EditOutlineByPoint(ModelObject& object, const FixedVector3& offset, std::int16_t index) {
  const std::int32_t n = OutlineCount(object);
  // The index names the edge from that vertex to the next one.
  if (n == 0 || index < 0 || index >= n) return index;
  FixedPoint p = FrameOffsetInPlane(object, offset).point;
  switch (object.view) {
    case kViewPolygon:
      MoveOutlineEdge(object, index, p.x, p.y);
      return index;
    case kViewRectangle: {
      // The edge moves only across itself.
      const bool oddEdge = index == 1 || index == 3;
      // For an axis other than Y, edge 0 joins corners 0 and 1, which share x, so it keeps the x
      // part and drops y; edge 1 keeps y. With Y as the axis it is the other way round.
      if ((object.axis == AxisY) == oddEdge)
        p.y = 0;
      else
        p.x = 0;
      const std::int16_t moved = ReshapeOutline(object, p, index);
      std::int16_t result = index;
      // A changed index means the points were reversed, so the edge now starts one point before
      // the moved corner. For edge 1 of four the corner goes to 2 and the edge is 1 again; for
      // edge 3 the corner goes to 0 and the result wraps to 3.
      if (moved != index) result = static_cast<std::int16_t>(moved < 1 ? moved - 1 + n : moved - 1);
      static_cast<void>(object.RebuildAll());  // the edit stands either way, as a prism's do
      return result;
    }
    case kViewCircle: {
      OutlineAt(object, index) = CircleEdgeDragPoint(OutlineAt(object, index), OutlineAt(object, Wrap(index + 1, n)), p);
      // The zero offset refills the circle through the point just placed.
      ReshapeOutline(object, {0, 0}, index);
      static_cast<void>(object.RebuildAll());  // the edit stands either way, as a prism's do
      return 0;
    }
    default:
      return index;
  }
}

std::int16_t InsertOutlineVertexAt(ModelObject& object, const FixedVector3& point, std::int16_t index) {
  FixedPoint p{};
  Fixed height = 0;
  OutlinePlanePoint(p, object, ToFrame(object, point), height);
  // A fifth point would break the four-corner rule that rectangle reshaping depends on, so the
  // object becomes a polygon.
  if (object.view == kViewRectangle) object.view = kViewPolygon;
  InsertOutlinePoint(object, index + 1, p);
  // On a circle the insertion only raises the count: the refill below overwrites the point's
  // position, going through the point at index.
  if (object.view != kViewCircle) return index;
  const std::int16_t result = ReshapeOutline(object, {0, 0}, index);
  static_cast<void>(object.RebuildAll());  // the edit stands either way, as a prism's do
  return result;
}

std::int16_t DeleteOutlineVertex(ModelObject& object, FixedVector3& removed, std::int16_t index) {
  const std::int32_t n = OutlineCount(object);
  // The result -1 means too few points, while a bad index is returned unchanged. In both cases
  // nothing is deleted and removed is not set.
  if (n < kMinDeletableCount) return -1;
  if (index < 0 || index >= n) return index;
  if (object.view == kViewCircle) {
    DeleteOutlinePoint(object, index);
    // The rest of the circle is spread out again through its first remaining point. This path does
    // not set removed either.
    const std::int16_t result = ReshapeOutline(object, {0, 0}, 0);
    static_cast<void>(object.RebuildAll());  // the edit stands either way, as a prism's do
    return result;
  }
  if (object.view == kViewRectangle) object.view = kViewPolygon;
  if (object.view != kViewPolygon) return index;
  const FixedPoint p = OutlineAt(object, index);
  // The position must be taken before the deletion. It is given in model coordinates, the form
  // that InsertOutlineVertexAt accepts.
  removed = ToModel(object, AxisPoint(object.axis, p.x, p.y, 0));
  DeleteOutlinePoint(object, index);
  return index;
}

std::int16_t MoveOutlineVertex(ModelObject& object, const FixedVector3& offset, std::int16_t index) {
  const PlaneOffset split = FrameOffsetInPlane(object, offset);
  // Both extents change by the same amount, so the length of the prism is kept.
  if (split.height != 0) OffsetPrismExtents(object, FixedNegate(split.height), FixedNegate(split.height));
  if (object.view == kViewPolygon) {
    MoveOutlinePoint(object, index, split.point.x, split.point.y);
  } else if (object.view == kViewRectangle || object.view == kViewCircle) {
    // The corner may have another number afterwards, so the caller needs the new index to go on
    // dragging the same one.
    index = ReshapeOutline(object, split.point, index);
    static_cast<void>(object.RebuildAll());  // the edit stands either way, as a prism's do
  }
  return index;
}

// The result is the step from the point to the plane, not the foot itself. For the plane z = 2,
// given as (0, 0, 1, -2), and the point (0, 0, 5), t is -3 and the result is (0, 0, -3). Dividing
// by the squared length means the normal need not be of unit length.
FixedVector3 PointPlaneFoot(const FixedVector3& point, Fixed a, Fixed b, Fixed c, Fixed d) {
  const double na = FixedToDouble(a), nb = FixedToDouble(b), nc = FixedToDouble(c);
  const double square = na * na + nb * nb + nc * nc;
  // Without a normal there is no plane; a zero step leaves the caller's point where it is.
  if (square == 0.0) return ZeroVector3;
  const double t =
      -(na * FixedToDouble(point.x) + nb * FixedToDouble(point.y) + nc * FixedToDouble(point.z) + FixedToDouble(d)) /
      square;
  return {FixedFromDouble(t * na), FixedFromDouble(t * nb), FixedFromDouble(t * nc)};
}

FixedVector3 ProjectPointOntoFace(const ModelObject& object, const FixedVector3& point, std::int32_t face) {
  const RenderItem* item = ObjectFace(object, face);
  // Whatever prevents a projection, here and below, gives the point back unchanged.
  if (item == nullptr || item->indices == nullptr || object.worldVertices == nullptr) return point;
  const DynamicArray& indices = *item->indices;
  const DynamicArray& vertices = *object.worldVertices;
  const std::int32_t n = indices.ArrayCount();
  // Checking the indices up front lets the vertex lookup below go without a test of its own.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int16_t v = ArrayAt<std::int16_t>(indices, i);
    if (v < 0 || v >= vertices.ArrayCount()) return point;
  }
  const auto vertex = [&](std::int32_t i) { return ArrayAt<FixedVector3>(vertices, ArrayAt<std::int16_t>(indices, i)); };
  if (n < 3) return point;
  // The running count looks for a distinct vertex from position 1 on, but
  // never past the face's own vertices.
  std::int32_t run = 1;
  // Both searches share the running position, so the one for the third vertex goes on where the
  // one for the second stopped.
  const auto distinct = [&](FixedVector3& v, auto differs) {
    if (differs(v)) return true;
    while (run < n) {
      v = vertex(run++);
      if (differs(v)) return true;
    }
    return false;
  };
  const FixedVector3 first = vertex(0);
  // The starting picks lie about a quarter and half of the way round the face, which spreads the
  // three points: positions 1 and 2 of 4, or 2 and 4 of 8. Repeated vertices are passed over,
  // because two equal points fix no plane.
  FixedVector3 second = vertex((n + 2) >> 2);
  if (!distinct(second, [&](const FixedVector3& v) { return v != first; })) return point;
  FixedVector3 third = vertex((n + 1) >> 1);
  if (!distinct(third, [&](const FixedVector3& v) { return v != first && v != second; })) return point;
  Fixed a = 0, b = 0, c = 0, d = 0;
  PlaneFromPoints(first, second, third, a, b, c, d);
  return VectorAdd3(point, PointPlaneFoot(point, a, b, c, d));
}

FixedVector3 FaceNormalOrDefault(const ModelObject& object, std::int32_t face) {
  const RenderItem* item = ObjectFace(object, face);
  // A face that does not exist gives a zero vector, which callers can test for.
  if (item == nullptr) return ZeroVector3;
  return {item->worldNormal.x * FixedOne, item->worldNormal.y * FixedOne, item->worldNormal.z * FixedOne};
}

// The result is the middle of the face's bounding box, not the average of its vertices: x values
// of 0, 0 and 10 give 5. A missing face, an empty one or a bad index gives a zero vector.
FixedVector3 CopyFaceData(const ModelObject& object, std::int32_t face) {
  const RenderItem* item = ObjectFace(object, face);
  if (item == nullptr || item->indices == nullptr || object.worldVertices == nullptr) return ZeroVector3;
  const DynamicArray& indices = *item->indices;
  const DynamicArray& vertices = *object.worldVertices;
  FixedVector3 low{}, high{};
  bool any = false;
  for (std::int32_t i = 0; i < indices.ArrayCount(); ++i) {
    const std::int16_t v = ArrayAt<std::int16_t>(indices, i);
    if (v < 0 || v >= vertices.ArrayCount()) return ZeroVector3;
    const FixedVector3 p = ArrayAt<FixedVector3>(vertices, v);
    // The first vertex starts the bounds; starting from zero would pull the origin into them.
    low = any ? FixedVector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)} : p;
    high = any ? FixedVector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)} : p;
    any = true;
  }
  // Summed in 64 bits: two far coordinates overflow a Fixed.
  const auto middle = [](Fixed a, Fixed b) { return static_cast<Fixed>((static_cast<std::int64_t>(a) + b) / 2); };
  return {middle(low.x, high.x), middle(low.y, high.y), middle(low.z, high.z)};
}

std::int16_t ObjectStateTest(const ModelObject& object, std::int16_t test) {
  // Equal extents pass both tests, and an unknown test number gives 1 as well.
  if (test == kTestFirstEndLow) return object.extent0 > object.extent1 ? 0 : 1;
  if (test == kTestSecondEndLow) return object.extent1 > object.extent0 ? 0 : 1;
  return 1;
}

// The bounds are widened, not reset, so one pair can gather several features. A caller has to
// start them inside out, with min high and max low.
void FeatureBounds2D(const SurfaceFeature& feature, FixedPoint& min, FixedPoint& max) {
  for (std::int32_t i = 0; i < ArrayCountOf(feature.outline.get()); ++i) {
    FixedPoint p = ArrayAt<FixedPoint>(*feature.outline, i);
    if (feature.placement != nullptr) p = TransformPoint2D(*feature.placement, p);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
}

std::int16_t FitOutlineToFeatures(ModelObject& object) {
  std::int16_t result = kArrayOk;
  if (IsGroup(object)) {
    // The remaining children are still fitted after one fails, and the first failure is the one
    // reported.
    for (std::int32_t i = 0; i < ChildCount(object); ++i)
      if (const std::int16_t fitted = FitOutlineToFeatures(*ChildAt(object, i)); result == kArrayOk) result = fitted;
  } else if (IsShape(object)) {
    bool fitted = false;
    FixedVector3 low{};
    FixedVector3 high{};
    for (std::int32_t face = 0; face < ArrayCountOf(object.surfaces); ++face) {
      Surface* surface = PointerAt<Surface>(object.surfaces, face);
      if (surface == nullptr || (surface->flags & kSurfaceFeatureFlags) == 0) continue;
      FixedPoint min{kBoundsStart, kBoundsStart};
      FixedPoint max{-kBoundsStart, -kBoundsStart};
      for (const DynamicArray* side : surface->features)
        for (std::int32_t i = 0; i < ArrayCountOf(side); ++i)
          if (const SurfaceFeature* feature = PointerAt<SurfaceFeature>(side, i); feature != nullptr)
            FeatureBounds2D(*feature, min, max);
      // Shifting by the negated minimum makes the features start at (0, 0): bounds from (3, 2) to
      // (8, 6) become (0, 0) to (5, 4). The object is moved by the same corner further down to
      // make up for it.
      for (const DynamicArray* side : surface->features)
        for (std::int32_t i = 0; i < ArrayCountOf(side); ++i)
          if (SurfaceFeature* feature = PointerAt<SurfaceFeature>(side, i); feature != nullptr)
            MoveFeature(*feature, FixedNegate(min.x), FixedNegate(min.y));
      const auto onSurface = [&](const FixedPoint& p) {
        const FixedVector3 q{p.x, p.y, 0};
        return surface->placement == nullptr ? q : TransformPoint(*surface->placement, q);
      };
      // These use the bounds from before the shift, since low is the place the object has to move
      // to. They are assigned and not merged, so the last surface that qualifies decides the
      // outline.
      low = onSurface(min);
      high = onSurface(max);
      fitted = true;
    }
    // Without features there is nothing to fit the outline to.
    if (fitted && object.kind == kKindPrism) {
      const FixedPoint m = OutlinePoint(object.axis, low);
      const FixedPoint big = OutlinePoint(object.axis, high);
      const Fixed dx = FixedSub(big.x, m.x);
      const Fixed dy = FixedSub(big.y, m.y);
      const std::int32_t n = OutlineCount(object);
      constexpr std::int32_t kCorners = 4;
      // The outline is brought to exactly four points, whichever side of that it started on.
      if (n < kCorners) AppendOutlinePoints(object, kCorners - n);
      if (n > kCorners) DeleteOutlinePoints(object, n - kCorners);
      // Adding or deleting points can fail, and writing four corners into a shorter outline would
      // run past its end.
      if (OutlineCount(object) == kCorners) {
        // For a width of 5 and a height of 4 the corners are (0, 0), (0, 4), (5, 4) and (5, 0).
        const FixedPoint corners[kCorners] = {{0, 0}, {0, dy}, {dx, dy}, {dx, 0}};
        for (std::int32_t i = 0; i < kCorners; ++i) OutlineAt(object, i) = corners[i];
      }
      // The corners start at the origin, so the object itself has to carry the position of the
      // features.
      TranslateObject(object, low);
    }
  }
  // The rebuild runs even after a failure, and its own result counts only if nothing failed
  // earlier.
  if (const std::int16_t rebuilt = object.RebuildAll(); result == kArrayOk) result = rebuilt;
  return result;
}

}  // namespace qc
