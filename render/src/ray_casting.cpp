/*
 * Casts a ray against an object's faces and gives the distance at which one of them blocks it.
 * RayHitObjects walks the faces in list order and asks RayHitFace about each until one is hit.
 * RayHitFace gets its distance from RayCrossesFacePlane, then lets the ray through clear faces and
 * through openings, which PointInOpening tests in a flat projection. The hit is on the face's
 * unbounded plane; its outline is not checked. Distances are in multiples of the direction's
 * length, so a unit direction, as RayFromPoints makes, gives world units.
 */
#include "render/ray_casting.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/dynamic_array.h"
#include "geometry/plane_geometry.h"
#include "geometry/trigonometry.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

bool SamePoint(const FixedVector3& a, const FixedVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The face's vertex at position i of its index list, or null when the index
// does not name one of the owner's world vertices.
const FixedVector3* FaceVertex(const RenderItem& item, const DynamicArray& world, std::int32_t i) {
  // Only the stored index is checked here; i itself must lie within the index list.
  const std::int16_t index = ArrayAt<std::int16_t>(*item.indices, i);
  if (index < 0 || index >= world.ArrayCount()) return nullptr;
  return &ArrayAt<FixedVector3>(world, index);
}

// Three distinct vertices spread over the face: the first, one about a
// quarter along and one about half way, each moved on past repeats.
bool ChoosePlaneVertices(const RenderItem& item, const DynamicArray& world, FixedVector3& v1, FixedVector3& v2,
                         FixedVector3& v3) {
  // The face must have at least one index, since position 0 is read at once. With 8 vertices the
  // picks are 0, 2 and 4; with 4 they are 0, 1 and 2.
  const std::int32_t n = item.indices->ArrayCount();
  const FixedVector3* first = FaceVertex(item, world, 0);
  if (first == nullptr) return false;
  v1 = *first;
  std::int32_t k = (n + 2) / 4;
  const FixedVector3* second = k < n ? FaceVertex(item, world, k) : nullptr;
  bool searched = false;
  // If the quarter pick is unusable or repeats the first vertex, the search starts over from
  // position 1 and takes the first vertex that differs.
  if (second == nullptr || SamePoint(*second, v1)) {
    searched = true;
    for (k = 1; k < n; ++k) {
      second = FaceVertex(item, world, k);
      if (second == nullptr) return false;
      if (!SamePoint(*second, v1)) break;
    }
    if (k >= n) return false;
  }
  v2 = *second;
  // After a search this starts at the second vertex itself, which the comparison below then skips
  // as a repeat.
  std::int32_t j = searched ? k : (n + 1) / 2;
  for (; j < n; ++j) {
    const FixedVector3* third = FaceVertex(item, world, j);
    if (third == nullptr) return false;
    if (!SamePoint(*third, v1) && !SamePoint(*third, v2)) {
      v3 = *third;
      return true;
    }
  }
  return false;
}

// The opening test works in the plane of the face's largest normal
// component: x drops to (z, y), y to (x, z), z to (y, x).
ScreenPoint Project(std::int16_t axis, std::int32_t x, std::int32_t y, std::int32_t z) {
  // The three pairs have the same handedness about the dropped axis, so one rule based on the sign
  // of the normal tells inside from outside for all of them.
  auto s = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
  if (axis == AxisX) return {s(z), s(y)};
  if (axis == AxisY) return {s(x), s(z)};
  return {s(y), s(x)};
}

RenderItem* PartnerItem(const SurfaceLink& entry) {
  return entry.surface == nullptr ? nullptr : SurfaceItemAt(*entry.surface, 0);
}

}  // namespace

Ray RayFromPoints(const ShortVector3& start, const ShortVector3& end) {
  Ray ray{{static_cast<double>(start.x), static_cast<double>(start.y), static_cast<double>(start.z)}, {0, 0, 0}, 0};
  const DoubleVector3 step{static_cast<double>(end.x) - start.x, static_cast<double>(end.y) - start.y,
                           static_cast<double>(end.z) - start.z};
  ray.length = VectorLength(step);
  // Two equal points leave the direction zero, which RayCrossesFacePlane then treats as parallel
  // to the plane. From (0,0,0) to (3,4,0) the length is 5 and the direction (0.6, 0.8, 0).
  if (ray.length > 0) ray.direction = {step.x / ray.length, step.y / ray.length, step.z / ray.length};
  return ray;
}

std::int16_t RayCrossesFacePlane(const RenderItem& item, const DoubleVector3& origin, const DoubleVector3& direction,
                                 double limit, double& distance) {
  if (item.indices == nullptr || item.indices->ArrayCount() == 0) return 0;
  // From here on a miss leaves the largest double in distance; the return above leaves the
  // caller's value.
  distance = std::numeric_limits<double>::max();
  const ModelObject* owner = item.renderData == nullptr ? nullptr : item.renderData->owner;
  if (owner == nullptr || owner->worldVertices == nullptr) return 0;
  FixedVector3 v1, v2, v3;
  if (!ChoosePlaneVertices(item, *owner->worldVertices, v1, v2, v3)) return 0;
  double a, b, c, d;
  PlaneFromPointsDouble(v1, v2, v3, a, b, c, d);
  const double o = direction.x * a + direction.y * b + direction.z * c;
  const double t = a * origin.x + b * origin.y + c * origin.z + d;
  if (o == 0) return 0;
  // For the plane z = 5 and a ray from the origin along +z, o is 1 and t is -5, so the crossing is
  // at 5. An origin on the plane gives 0 and still counts.
  const double crossing = -t / o;
  if (crossing < 0) return 0;
  // Against the normal the limit itself still counts; along it, it does not.
  if (o < 0 ? crossing > limit : crossing >= limit) return 0;
  distance = crossing;
  return 1;
}

std::int16_t PointInOpening(const RenderItem& item, const ShortVector3& point) {
  const Surface* surface = item.surface;
  if (surface == nullptr || surface->features[SideIndex(kOpeningSide)] == nullptr) return kNotInOpening;
  const ShortVector3 n = item.worldNormal;
  const int ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  // Ties go to x before y, and y before z. Dropping the largest component keeps the outline from
  // collapsing to a line in the projection.
  const std::int16_t axis = ax >= ay && ax >= az ? AxisX : (ay >= az ? AxisY : AxisZ);
  const std::int16_t component = axis == AxisX ? n.x : axis == AxisY ? n.y : n.z;
  // Seen against the normal the outline winds the other way, so the outside changes sides with the
  // sign.
  const std::int16_t outside = component >= 0 ? kSideRight : kSideLeft;
  const ScreenPoint p = Project(axis, point.x, point.y, point.z);
  // The outline's corners are projected as the edges are walked: nothing is
  // kept between calls, so that any caller may run this at any time.
  const auto corner = [axis](const DynamicArray& vertices, std::int32_t i) {
    const FixedVector3& v = ArrayAt<FixedVector3>(vertices, i);
    return Project(axis, v.x >> 16, v.y >> 16, v.z >> 16);
  };
  for (std::int32_t f = 0; f < SurfaceFeatureCount(*surface, kOpeningSide); ++f) {
    const SurfaceFeature& feature = *SurfaceFeatureAt(*surface, kOpeningSide, f);
    // An opening lets the ray through only if it is itself clear; fewer than three corners enclose
    // nothing.
    if (feature.opacity >= kClearThreshold || feature.worldVertices == nullptr) continue;
    const DynamicArray& vertices = *feature.worldVertices;
    const std::int32_t count = vertices.ArrayCount();
    if (count < 3) continue;
    bool inside = true;
    ScreenPoint from = corner(vertices, 0);
    for (std::int32_t i = 0; i < count && inside; ++i) {
      const ScreenPoint to = corner(vertices, (i + 1) % count);
      // One edge with the point on its outer side rules the opening out, which suits convex
      // outlines. The remainder above closes the outline: with 4 corners the last edge runs from 3
      // to 0.
      if (SideOfLine(p, from, to) == outside) inside = false;
      from = to;
    }
    if (inside) return kInOpening;
  }
  return kNotInOpening;
}

// The distance is set by the plane test before clear faces and openings are ruled out, so it means
// a hit only when 1 is returned.
std::int16_t RayHitFace(const RenderItem& item, const DoubleVector3& origin, const DoubleVector3& direction,
                        double limit, double& distance) {
  if (RayCrossesFacePlane(item, origin, direction, limit, distance) == 0) return 0;
  if (item.opacity < kClearThreshold) return 0;
  const Surface* surface = item.surface;
  // Without a surface there are no partners or openings to look through, so the crossing stands.
  if (surface == nullptr) return 1;
  // A clear face in the same plane lets the ray through; its crossing has a
  // distance of its own, so the hit point below stays this face's.
  for (const DynamicArray* stack : surface->stacks) {
    for (std::int32_t i = 0; i < ArrayCountOf(stack); ++i) {
      const RenderItem* partner = PartnerItem(ArrayAt<SurfaceLink>(*stack, i));
      double partnerDistance = 0;
      if (partner != nullptr && partner->opacity < kClearThreshold &&
          RayCrossesFacePlane(*partner, origin, direction, limit, partnerDistance) != 0)
        return 0;
    }
  }
  auto coordinate = [&](double o, double d) {
    // The origin is cut to a whole number before the step is added, and the sum is cut again: from
    // 10.9 with direction 0.5 and distance 7, 10 + 3.5 gives 13.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(o) + d * distance));
  };
  const ShortVector3 hit{coordinate(origin.x, direction.x), coordinate(origin.y, direction.y),
                         coordinate(origin.z, direction.z)};
  if (PointInOpening(item, hit) == kInOpening) return 0;
  for (const DynamicArray* stack : surface->stacks) {
    if (ArrayCountOf(stack) == 0) continue;
    // Only the first link of each stack is tried for openings, whereas the search for clear faces
    // above goes through all links.
    const RenderItem* partner = PartnerItem(ArrayAt<SurfaceLink>(*stack, 0));
    if (partner != nullptr && PointInOpening(*partner, hit) == kInOpening) return 0;
  }
  return 1;
}

// Returns the first hit in list order, which need not be the nearest, and distance belongs to that
// face.
std::int16_t RayHitObjects(ObjectRenderData& record, const DoubleVector3& origin, const DoubleVector3& direction,
                           double limit, double& distance) {
  if (record.items == nullptr) return 0;
  record.items->ArrayLock();
  std::int16_t hit = 0;
  // The hit ends the loop through its condition rather than a return, so the unlock below is still
  // reached.
  for (std::int32_t i = 0; i < RenderItemCount(record) && hit == 0; ++i)
    if (const RenderItem* item = RenderItemAt(record, i); item != nullptr)
      hit = RayHitFace(*item, origin, direction, limit, distance);
  record.items->ArrayUnlock();
  return hit;
}

}  // namespace qc
