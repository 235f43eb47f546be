/*
 * Keeps a polygon of vertex numbers for one object in one view, along with the projected points
 * they refer to, and tests points against both. SelectOutlineVertices goes first, choosing the
 * numbers and the shape kind; ProjectObjectOutline then reads that kind, fills the points and
 * bounds and clears the stale mark. ClassifyOutlineHit tests the polygon, while the face tests
 * take faces from the render data and look up their corners in the same points. Point i must
 * therefore stand for world vertex i, with a box's four corners appended after the last vertex.
 */
#include "model/edits/object_outline.h"

#include <algorithm>
#include <new>
#include <span>

#include "framework/drawing.h"
#include "geometry/fixed_matrix.h"
#include "geometry/plane_geometry.h"
#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

constexpr std::int32_t kGrowStep = 4;
// A box outline's corners follow the world vertices.
constexpr std::int32_t kBoxCorners = 4;
// The vertex window runs from 2 units before to 3 units after a vertex.
constexpr std::int32_t kVertexBefore = 3;
constexpr std::int32_t kVertexAfter = 4;

// Side-outline places of a plain prism: the corners 1 and 3 stand for the
// ends that start at 0 and 2.
constexpr std::int16_t kFirstEnd = 0;
constexpr std::int16_t kSecondEnd = 2;

void Append(DynamicArray& array, std::int32_t index) {
  static_cast<void>(AppendValue(array, static_cast<std::int16_t>(index)));
}

// Both ends are included and the order of the arguments sets the direction: 0, 3 gives 0 1 2 3,
// while 3, 0 gives 3 2 1 0. Equal ends append one index.
void AppendRun(DynamicArray& array, std::int32_t first, std::int32_t last) {
  if (first <= last) {
    for (std::int32_t i = first; i <= last; ++i) Append(array, i);
  } else {
    for (std::int32_t i = first; i >= last; --i) Append(array, i);
  }
}

// The span looks straight into the array's storage, so it must not be kept across a call that
// resizes the array.
std::span<const std::int16_t> IndicesOf(const DynamicArray* array) {
  if (array == nullptr || array->ArrayCount() == 0) return {};
  return {static_cast<const std::int16_t*>(array->ArrayData()), static_cast<std::size_t>(array->ArrayCount())};
}

std::span<const LongPoint> PointsOf(const DynamicArray* array) {
  if (array == nullptr || array->ArrayCount() == 0) return {};
  return {static_cast<const LongPoint*>(array->ArrayData()), static_cast<std::size_t>(array->ArrayCount())};
}

// The edge and face tests work on the low 16 bits of view units.
ScreenPoint Low16(const LongPoint& p) { return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)}; }

// A point lying exactly on a bound counts as outside. A positive margin shrinks the accepted area
// on all four sides.
bool StrictlyInside(const ObjectOutline& outline, const LongPoint& p, std::int32_t margin) {
  return p.x > outline.minH + margin && p.x < outline.maxH - margin && p.y > outline.minV + margin &&
         p.y < outline.maxV - margin;
}

// The first point replaces the bounds instead of extending them, so extremes from an earlier
// projection do not survive.
void Widen(ObjectOutline& outline, const LongPoint& p, bool first) {
  if (first) {
    outline.minH = outline.maxH = p.x;
    outline.minV = outline.maxV = p.y;
    return;
  }
  outline.minH = std::min(outline.minH, p.x);
  outline.maxH = std::max(outline.maxH, p.x);
  outline.minV = std::min(outline.minV, p.y);
  outline.maxV = std::max(outline.maxV, p.y);
}

// The difference is taken in 64 bits because high - low can overflow 32 bits. The shift rounds
// down: 3 and 6 give 3 + (3 >> 1) = 4.
std::int32_t Midpoint(std::int32_t low, std::int32_t high) {
  return static_cast<std::int32_t>(low + ((std::int64_t{high} - low) >> 1));
}

// The face's vertex positions, when every one of them has a point.
bool FacePoints(const RenderItem& item, std::span<const LongPoint> points, std::span<const std::int16_t>& face) {
  face = IndicesOf(item.indices);
  if (face.empty()) return false;
  return std::all_of(face.begin(), face.end(),
                     [&](std::int16_t i) { return i >= 0 && static_cast<std::size_t>(i) < points.size(); });
}

// Walks the edges in face order, the modulo closing the last corner back to the first. The first
// edge that PointNearSegment accepts ends the search, and point is then replaced by its projection
// onto that edge's line.
std::int16_t FaceEdgeHit(std::span<const std::int16_t> face, std::span<const LongPoint> points, LongPoint& point) {
  const ScreenPoint p = Low16(point);
  for (std::size_t e = 0; e < face.size(); ++e) {
    const ScreenPoint a = Low16(points[static_cast<std::size_t>(face[e])]);
    const ScreenPoint b = Low16(points[static_cast<std::size_t>(face[(e + 1) % face.size()])]);
    if (const std::int16_t near = PointNearSegment(p, a, b); near != 0) {
      const ScreenPoint foot = ProjectPointOnLine(p, a, b);
      point = {foot.x, foot.y};
      return near;
    }
  }
  return 0;
}

// A single edge with the point on its right rejects the face, so this suits convex faces whose
// corners run in one consistent direction.
bool InsideFace(std::span<const std::int16_t> face, std::span<const LongPoint> points, const LongPoint& point) {
  const ScreenPoint p = Low16(point);
  std::int16_t side = kSideDegenerate;
  for (std::size_t e = 0; e < face.size(); ++e) {
    const ScreenPoint a = Low16(points[static_cast<std::size_t>(face[e])]);
    const ScreenPoint b = Low16(points[static_cast<std::size_t>(face[(e + 1) % face.size()])]);
    side = SideOfLine(p, a, b);
    if (side == kSideRight) return false;
  }
  return side != kSideDegenerate;
}

}  // namespace

// Returns null unless the outline and both arrays could be made, so the other functions may
// dereference the arrays without a check. The caller releases the result with FreeObjectOutline.
ObjectOutline* NewObjectOutline() {
  auto* outline = new (std::nothrow) ObjectOutline();
  if (outline == nullptr) return nullptr;
  outline->vertexIndices.reset(NewArrayOf<std::int16_t>(kGrowStep));
  outline->points.reset(NewArrayOf<LongPoint>(kGrowStep));
  if (outline->vertexIndices == nullptr || outline->points == nullptr) {
    // The outline's members own the arrays, so this also releases the one that was made when the
    // other failed.
    delete outline;
    return nullptr;
  }
  return outline;
}

void FreeObjectOutline(ObjectOutline* outline) { delete outline; }

// Projection can swap which corner has the smaller x or y, so each pair is ordered again here. The
// larger y goes into the second field and the smaller into the last, the order the rectangle test
// in object_picking.cpp relies on.
void SetOutlineScreenBounds(ObjectOutline& outline, const ShortVector3& min, const ShortVector3& max) {
  if (outline.viewGeometry == nullptr) return;
  const ShortVector3 a = ProjectPoint2D(*outline.viewGeometry, kModelToView, min);
  const ShortVector3 b = ProjectPoint2D(*outline.viewGeometry, kModelToView, max);
  outline.viewBounds = {static_cast<std::int16_t>(std::min(a.x, b.x) - 1),
                        static_cast<std::int16_t>(std::max(a.y, b.y) - 1),
                        static_cast<std::int16_t>(std::max(a.x, b.x) + 1),
                        static_cast<std::int16_t>(std::min(a.y, b.y) + 1)};
}

// Gives the seen coordinate that runs across the shape's axis, by which the side outline finds its
// widest vertices. An axis along Y is seen differently from above or below than from the sides,
// hence the extra test. An unknown axis yields 0 for each vertex, so they all tie.
Fixed OutlineCrossCoordinate(const FixedVector3& vertex, std::int16_t axis, std::int16_t viewType) {
  const FixedVector3 seen = ProjectPointForType(viewType, kModelToView, vertex);
  switch (axis) {
    case AxisX:
      return seen.y;
    case AxisY:
      return viewType == kViewTop || viewType == kViewBottom ? seen.x : seen.y;
    case AxisZ:
      return seen.x;
    default:
      return 0;
  }
}

// Writes indices that serve both the world vertices and the projected points. Without view
// geometry, or with a view type out of range, an upright shape keeps its previous list and kind.
void SelectOutlineVertices(ObjectOutline& outline, const OutlineShape& shape) {
  DynamicArray& indices = *outline.vertexIndices;
  const std::int32_t v = ArrayCountOf(shape.worldVertices);
  if (shape.tilted) {
    static_cast<void>(indices.ArraySetCount(0));
    // These four indices lie past the last world vertex. They become valid once
    // ProjectObjectOutline has appended the box corners at v to v + 3.
    for (std::int32_t k = 0; k < kBoxCorners; ++k) Append(indices, v + k);
    outline.shapeKind = kOutlineBox;
    return;
  }
  if (outline.viewGeometry == nullptr) return;
  const std::int16_t type = ViewTypeForAxis(*outline.viewGeometry, shape.axis);
  if (type < kViewTop || type > kViewLeft) return;
  const std::int32_t n = shape.pointCount;
  // First index of the last ring when a single tip vertex comes before rings of n vertices. With n
  // = 6 and two levels, r = 1 * 6 + 1 = 7, so that ring is 7 to 12.
  const std::int32_t r = (shape.levels - 1) * n + 1;
  // When extent1 is below extent0, the tip of a pointed or rounded shape is vertex 0 and its ring
  // starts at r. Otherwise the ring starts at 0 and the tip follows it.
  const bool low = FixedCompare(shape.extent1, shape.extent0) < 0;
  const bool pointed = shape.form == kFormPointed || shape.form == kFormRounded;
  const bool doubled = shape.form == kFormDoublePointed || shape.form == kFormDoubleRounded;
  static_cast<void>(indices.ArraySetCount(0));
  // Looking along the axis, the outline is one whole ring. A ring seen from the opposite side
  // turns the other way, so the bottom view lists its ring backwards to keep the same turn.
  if (type == kViewTop || type == kViewBottom) {
    outline.shapeKind = kOutlineCap;
    if (n <= 0) return;
    const bool top = type == kViewTop;
    if (pointed) {
      const std::int32_t s = low ? r : 0;
      top ? AppendRun(indices, s, s + n - 1) : AppendRun(indices, s + n - 1, s);
    } else if (shape.form == kFormDoublePointed) {
      // Seen from below, the first ring after tip 0 is used, reversed: with n = 6 the list is 6 5
      // 4 3 2 1.
      top ? AppendRun(indices, r, r + n - 1) : AppendRun(indices, n, 1);
    } else if (shape.form == kFormDoubleRounded) {
      top ? AppendRun(indices, r, r + n - 1) : AppendRun(indices, r + n - 1, r);
    } else {
      // A plain prism has no tip: its first ring is 0 to n - 1 and its second n to 2n - 1. With n
      // = 4 the bottom view lists 7 6 5 4.
      top ? AppendRun(indices, 0, n - 1) : AppendRun(indices, 2 * n - 1, n);
    }
    return;
  }
  outline.shapeKind = kOutlineSide;
  const std::int32_t s = doubled ? r : (pointed && low ? r : 0);
  // The whole ring must exist before it is scanned. The list was already cleared, so a shape that
  // fails here is left with an empty side outline.
  if (n <= 0 || s + n > v) return;
  // The ring's extremes across the axis: the first largest and the first
  // smallest, seen in the actual view.
  const auto& vertices = *shape.worldVertices;
  std::int32_t a = s;
  std::int32_t b = s;
  Fixed largest = OutlineCrossCoordinate(ArrayAt<FixedVector3>(vertices, s), shape.axis, outline.viewGeometry->viewType);
  Fixed smallest = largest;
  for (std::int32_t k = s + 1; k < s + n; ++k) {
    const Fixed c = OutlineCrossCoordinate(ArrayAt<FixedVector3>(vertices, k), shape.axis, outline.viewGeometry->viewType);
    if (c > largest) {
      largest = c;
      a = k;
    }
    if (c < smallest) {
      smallest = c;
      b = k;
    }
  }
  // The order of the corners is a contract with ClassifyOutlineHit and HandleDirection, which read
  // meaning from places 0 to 3. Double forms put their tips at 0 and 2; single-tip forms put the
  // base edge at 0 and the tip at 2.
  switch (shape.form) {
    case kFormPointed:
      for (std::int32_t i : {a, b, low ? 0 : n}) Append(indices, i);
      break;
    case kFormRounded:
      for (std::int32_t i : {a, b, low ? 0 : v - 1}) Append(indices, i);
      break;
    case kFormDoublePointed:
    case kFormDoubleRounded:
      for (std::int32_t i : {0, b, v - 1, a}) Append(indices, i);
      break;
    default:
      // Goes along the first end, up one side, back along the second end and down the other side,
      // so edges 0 and 2 are the ends. With n = 4, a = 1 and b = 3 the list is 1 3 7 5.
      for (std::int32_t i : {a, b, b + n, a + n}) Append(indices, i);
      break;
  }
}

// Needs the shape kind from SelectOutlineVertices, since it decides whether room for the box
// corners is made.
void ProjectObjectOutline(ObjectOutline& outline, const ObjectDrawContext& context) {
  if (context.view == nullptr) return;
  SetCursorShape(kCursorWait);
  const ViewGeometry& view = *context.view;
  const std::int32_t v = ArrayCountOf(context.worldVertices);
  const bool box = outline.shapeKind == kOutlineBox;
  if (outline.points->ArraySetCount(box ? v + kBoxCorners : v) != kArrayOk) return;
  auto* points = static_cast<LongPoint*>(outline.points->ArrayData());
  for (std::int32_t i = 0; i < v; ++i) {
    points[i] = ViewUnitsProjected2D(view, ArrayAt<FixedVector3>(*context.worldVertices, i));
    Widen(outline, points[i], i == 0);
  }
  if (box) {
    // Turns whole units into 16.16 fixed point. Shifting the unsigned value keeps the bits of
    // negative numbers: -2 becomes 0xFFFE0000, which reads as -2.0.
    auto whole = [](const ShortVector3& c) {
      return FixedVector3{static_cast<Fixed>(static_cast<std::uint32_t>(c.x) << 16),
                          static_cast<Fixed>(static_cast<std::uint32_t>(c.y) << 16),
                          static_cast<Fixed>(static_cast<std::uint32_t>(c.z) << 16)};
    };
    const LongPoint p1 = ViewUnitsProjected2D(view, whole(context.boundsMin));
    const LongPoint p2 = ViewUnitsProjected2D(view, whole(context.boundsMax));
    // Restarts the bounds only if no vertex has set them yet.
    Widen(outline, p1, v == 0);
    Widen(outline, p2, false);
    // Neighbouring corners share an x or a y, so stepping from each to the next traces the four
    // sides and not a diagonal.
    points[v] = {p1.x, p1.y};
    points[v + 1] = {p1.x, p2.y};
    points[v + 2] = {p2.x, p2.y};
    points[v + 3] = {p2.x, p1.y};
  }
  outline.centreH = Midpoint(outline.minH, outline.maxH);
  outline.centreV = Midpoint(outline.minV, outline.maxV);
  outline.rotationDegrees = ViewRotationDegrees(view, context.rotation);
  // The slack lets a point just outside the shape pass the bounds test and still be matched to a
  // vertex or edge.
  outline.minH -= kOutlineSlack;
  outline.minV -= kOutlineSlack;
  outline.maxH += kOutlineSlack;
  outline.maxV += kOutlineSlack;
  // Cleared last, so leaving early for a missing view or a failed resize does not mark the outline
  // as current.
  outline.stale = 0;
}

// Goes from place to vertex index to point and checks both steps, as the points may not reach the
// index yet. On false, point is left unchanged.
bool OutlinePointAt(const ObjectOutline& outline, std::int32_t place, LongPoint& point) {
  const std::span<const std::int16_t> indices = IndicesOf(outline.vertexIndices.get());
  const std::span<const LongPoint> points = PointsOf(outline.points.get());
  if (place < 0 || static_cast<std::size_t>(place) >= indices.size()) return false;
  const std::int16_t index = indices[static_cast<std::size_t>(place)];
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return false;
  point = points[static_cast<std::size_t>(index)];
  return true;
}

// Tries vertices before edges, because a point near a corner is also near the two edges meeting
// there. A vertex hit moves point onto the vertex; an edge hit leaves it where it was and sets
// place to the edge's first corner.
std::int16_t ClassifyOutlineHit(const ObjectOutline& outline, LongPoint& point, std::int16_t& place,
                                std::uint8_t form) {
  place = -1;
  if (!StrictlyInside(outline, point, 0)) return kOutlineMissed;
  if (outline.shapeKind == kOutlineBox) return kOutlineInside;
  const bool cap = outline.shapeKind == kOutlineCap;
  const auto count = static_cast<std::int16_t>(ArrayCountOf(outline.vertexIndices.get()));
  for (std::int16_t i = 0; i < count; ++i) {
    LongPoint vertex{};
    if (!OutlinePointAt(outline, i, vertex)) continue;
    // Both limits are excluded: for a vertex at x = 100, the values 98 to 103 match.
    if (point.x <= vertex.x - kVertexBefore || point.x >= vertex.x + kVertexAfter) continue;
    if (point.y <= vertex.y - kVertexBefore || point.y >= vertex.y + kVertexAfter) continue;
    point = vertex;
    place = i;
    if (cap) return kOutlineVertex;
    switch (form) {
      case kFormPlain:
        // A corner stands for the whole end it starts or finishes.
        place = (i == 1 || i == 3) ? static_cast<std::int16_t>(i - 1) : i;
        return kOutlineEdge;
      case kFormPointed:
      case kFormRounded:
        return kOutlineEdge;
      // The tips stand at places 0 and 2 in these forms, so they count as ends and the two widest
      // vertices as sides.
      case kFormDoublePointed:
      case kFormDoubleRounded:
        return (i == kFirstEnd || i == kSecondEnd) ? kOutlineEdge : kOutlineSideEdge;
      default:
        place = -1;
        return kOutlineMissed;
    }
  }
  const ScreenPoint p = Low16(point);
  for (std::int16_t i = 0; i < count; ++i) {
    LongPoint a{};
    LongPoint b{};
    // The modulo joins the last corner to the first, closing the polygon.
    if (!OutlinePointAt(outline, i, a) || !OutlinePointAt(outline, (i + 1) % count, b)) continue;
    if (PointNearSegment(p, Low16(a), Low16(b)) == 0) continue;
    place = i;
    if (cap) return kOutlineEdge;
    return (i == kFirstEnd || i == kSecondEnd) ? kOutlineEdge : kOutlineSideEdge;
  }
  return kOutlineMissed;
}

// Takes the point by value, so an edge match that moves it inside FindFaceAtPoint does not reach
// the caller.
std::int16_t HitTestOutlineFaces(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint point,
                                 std::int16_t mode, std::int32_t margin) {
  if (!StrictlyInside(outline, point, margin)) return -1;
  return FindFaceAtPoint(outline, renderData, point, mode);
}

// Edge mode considers faces seen edge-on, which appear as lines; the other mode considers faces
// turned to the viewer that contain the point. The first match in item order wins, and the result
// is the item's faceIndex, not its position in the list.
std::int16_t FindFaceAtPoint(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint& point,
                             std::int16_t mode) {
  if (outline.viewGeometry == nullptr) return -1;
  const std::span<const LongPoint> points = PointsOf(outline.points.get());
  const bool edgeMode = (mode & kFaceEdgeMode) != 0;
  for (std::int32_t i = 0; i < RenderItemCount(renderData); ++i) {
    const RenderItem* item = RenderItemAt(renderData, i);
    std::span<const std::int16_t> face;
    if (item == nullptr || !FacePoints(*item, points, face)) continue;
    const std::int16_t seen = ClassifyDirectionInView(*outline.viewGeometry, item->worldNormal);
    if (edgeMode) {
      if (seen != kInViewPlane) continue;
      if (FaceEdgeHit(face, points, point) == 1) return item->faceIndex;
    } else if ((seen & kTowardViewer) != 0 && InsideFace(face, points, point)) {
      return item->faceIndex;
    }
  }
  return -1;
}

}  // namespace qc
