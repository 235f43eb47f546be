/*
 * Tests whether a face of one object still lies against a face of another, and uses that test to
 * refresh an object's recorded face links. The test goes from cheap to costly: normals, bounding
 * spheres, distance to the plane, then overlap of the two outlines projected along one axis.
 * Revalidation copies the links into temporary lists first, then removes each usable one and makes
 * it again if the test still holds.
 */
#include "editing/face_links.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/typed_array.h"
#include "geometry/trigonometry.h"
#include "model/edits/object_edits.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/edits/object_refiling.h"
#include "model/render_data/object_render_data.h"
#include "render/region.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "render/view_points.h"

namespace qc {

namespace {

// Normals of length 256 that point at each other (or the same way) add up
// (or cancel) to within this much on every axis.
constexpr std::int32_t kNormalTolerance = 3;
constexpr std::int32_t kLinkGrowStep = 4;

// Rounds a 16.16 value to the nearest whole unit, halves going up: the shift floors and the
// fraction adds 1 from 0x8000. So 2.5 gives 3, and -2.5 gives -3 + 1 = -2.
std::int16_t WholeUnit(Fixed v) { return static_cast<std::int16_t>((v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0)); }

// Returns null for a missing array or an out-of-range position or index, so callers test one
// pointer. The result points into the object's own vertex array and is not a copy.
const FixedVector3* FaceVertex(const ModelObject& object, const RenderItem& face, std::int32_t position) {
  if (object.worldVertices == nullptr || face.indices == nullptr) return nullptr;
  if (position < 0 || position >= face.indices->ArrayCount()) return nullptr;
  const std::int16_t index = ArrayAt<std::int16_t>(*face.indices, position);
  if (index < 0 || index >= object.worldVertices->ArrayCount()) return nullptr;
  return &ArrayAt<FixedVector3>(*object.worldVertices, index);
}

enum class Dominant { kX, kY, kZ };

// Picks the axis to project along; dropping the largest normal component keeps the outline from
// collapsing to a line. Ties go to x, then y: (181, 181, 0) gives kX.
Dominant DominantAxis(const ShortVector3& n) {
  const int x = std::abs(n.x), y = std::abs(n.y), z = std::abs(n.z);
  if (x >= y && x >= z) return Dominant::kX;
  if (y >= x && y >= z) return Dominant::kY;
  return Dominant::kZ;
}

std::int16_t Component(const ShortVector3& n, Dominant axis) {
  return axis == Dominant::kX ? n.x : (axis == Dominant::kY ? n.y : n.z);
}

// The face seen along the axis, in whole units, as screen points: reversed
// when `reversed`. Empty when a vertex is missing or memory runs out.
std::vector<ScreenPoint> FacePolygon(const ModelObject& object, const RenderItem& face, Dominant axis, bool reversed) {
  std::vector<ScreenPoint> seen;
  for (std::int32_t i = 0; i < ArrayCountOf(face.indices); ++i) {
    const FixedVector3* v = FaceVertex(object, face, i);
    if (v == nullptr) return {};
    // The remaining axes are taken in cyclic order (yz, zx, xy), so the winding relates to the
    // sign of the dropped component in the same way for all three.
    switch (axis) {
      case Dominant::kX:
        seen.push_back({WholeUnit(v->y), WholeUnit(v->z)});
        break;
      case Dominant::kY:
        seen.push_back({WholeUnit(v->z), WholeUnit(v->x)});
        break;
      case Dominant::kZ:
        seen.push_back({WholeUnit(v->x), WholeUnit(v->y)});
        break;
    }
  }
  // The converter's output lives in shared scratch until the next call.
  const std::span<const ScreenPoint> screen =
      ScreenPointsFromArray(seen, reversed ? 0 : 1);
  return {screen.begin(), screen.end()};
}

// Builds the partner's region within the object's own and takes a null result as no overlap. A
// failure to build either region therefore also reads as not touching.
bool PolygonsOverlap(const std::vector<ScreenPoint>& own, const std::vector<ScreenPoint>& partner) {
  const Region* plane = ModuleRegion();
  if (plane == nullptr) return false;
  Region* first = RegionFromPolygon(plane, own);
  if (first == nullptr) return false;
  Region* both = RegionFromPolygon(first, partner);
  const bool overlap = both != nullptr;
  FreeRegion(both);
  FreeRegion(first);
  return overlap;
}

}  // namespace

// The partner's face number comes before the object's own. Both are plain integers, so swapped
// arguments would compile.
std::int16_t FacesStillTouch(const ModelObject& object, const ModelObject& partner, std::int32_t partnerFace,
                             std::int32_t ownFace) {
  const RenderItem* own = ObjectFace(object, ownFace);
  const RenderItem* other = ObjectFace(partner, partnerFace);
  if (own == nullptr || other == nullptr) return 0;

  // Faces of neighbours point at each other; a child's face lies on its
  // container's inner face, pointing the same way.
  const int sign = object.container == partner.container ? 1 : -1;
  const ShortVector3& a = own->worldNormal;
  const ShortVector3& b = other->worldNormal;
  // With sign 1, (181, 181, 0) and (-180, -183, 1) sum to (1, -2, 1) and pass; a 4 on one axis
  // fails.
  for (const int s : {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z})
    if (s < -kNormalTolerance || s > kNormalTolerance) return 0;

  if (BoundingSpheresOverlap(object, partner) == 0) return 0;

  const std::int32_t n = ArrayCountOf(own->indices);
  const FixedVector3* p1 = FaceVertex(object, *own, 0);
  // Corners 0, (n + 2) / 4 and (n + 1) / 2 are distinct from three corners up: 0, 1, 2 for a quad,
  // 0, 2, 4 for eight.
  const FixedVector3* p2 = FaceVertex(object, *own, (n + 2) >> 2);
  const FixedVector3* p3 = FaceVertex(object, *own, (n + 1) >> 1);
  // One partner vertex is enough for the distance test, because the normals are already known to
  // be parallel within the tolerance.
  const FixedVector3* q = FaceVertex(partner, *other, 0);
  if (p1 == nullptr || p2 == nullptr || p3 == nullptr || q == nullptr) return 0;
  Fixed pa = 0, pb = 0, pc = 0, pd = 0;
  PlaneFromPoints(*p1, *p2, *p3, pa, pb, pc, pd);
  if (std::abs(FixedToDouble(PointPlaneDistance(q->x, q->y, q->z, pa, pb, pc, pd))) > kFaceTouchDistance) return 0;

  // Both polygons are seen from the side the object's face looks to.
  const Dominant axis = DominantAxis(a);
  const bool reversed = Component(a, axis) > 0;
  const std::vector<ScreenPoint> ownPolygon = FacePolygon(object, *own, axis, reversed);
  const std::vector<ScreenPoint> partnerPolygon = FacePolygon(partner, *other, axis, reversed);
  return PolygonsOverlap(ownPolygon, partnerPolygon) ? 1 : 0;
}

void RevalidateFaceLinks(ModelObject& object) {
  ArrayPtr owned[kFaceLinkKinds];
  DynamicArray* lists[kFaceLinkKinds] = {};
  for (int k = 0; k < kFaceLinkKinds; ++k) {
    owned[k].reset(NewArrayOf<FaceLinkRecord>(kLinkGrowStep));
    // Giving up here, or when collecting fails, happens before the loop below has removed a link.
    if (owned[k] == nullptr) return;
    lists[k] = owned[k].get();
  }
  if (CollectFaceLinks(object, lists) != 0) return;
  for (DynamicArray* list : lists) {
    for (std::int32_t i = 0; i < list->ArrayCount(); ++i) {
      // The record is a copy in a temporary list, so unlinking and relinking do not disturb the
      // walk.
      const FaceLinkRecord record = ArrayAt<FaceLinkRecord>(*list, i);
      if (record.partner == nullptr || record.partnerFace < 0) continue;
      UnlinkSurface(object, record.ownFace, record.partner, record.partnerFace, kAnyLinkKind);
      if (FacesStillTouch(object, *record.partner, record.partnerFace, record.ownFace) != 0)
        LinkObjectFaces(object, record.ownFace, *record.partner, record.partnerFace);
    }
  }
}

}  // namespace qc
