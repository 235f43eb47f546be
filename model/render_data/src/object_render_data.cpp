/*
 * Builds and maintains the render records of shapes. A record gets one item per usable face
 * through AddRenderItemForFace, which derives the local normal; RebuildRenderPlacement then turns
 * local normals into world normals and relights the items, and RenderBounds derives the boxes,
 * centre and radius that PointInSpace tests against. Vertices stay with the owning model object
 * and are reached by index. A record owns its items, contacts and sort array, while its contents
 * list only refers to other records, and surfaces keep back references to items that must be
 * undone before an item goes.
 */
#include "model/render_data/object_render_data.h"

#include <cmath>
#include <cstdlib>

#include "framework/drawing.h"
#include "geometry/transform.h"
#include "model/objects/model_object.h"
#include "model/render_data/depth_order.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "framework/typed_array.h"
#include "model/render_data/separating_planes.h"
#include "model/lights/shading.h"

namespace qc {

namespace {

constexpr std::int32_t kItemGrowStep = 4;

// Any mode other than kLocalBounds means world vertices. Without an owner the answer is null,
// which VertexOf accepts.
const DynamicArray* VertexArrayOf(const ObjectRenderData& record, std::int16_t mode) {
  if (record.owner == nullptr) return nullptr;
  return mode == kLocalBounds ? record.owner->vertices.get() : record.owner->worldVertices.get();
}

// An index outside the array gives null instead of a stray read; the bounds and the point test
// skip such a vertex, and the normal computation gives up.
const FixedVector3* VertexOf(const DynamicArray* vertices, std::int16_t index) {
  if (vertices == nullptr || index < 0 || index >= vertices->ArrayCount()) return nullptr;
  return &ArrayAt<FixedVector3>(*vertices, index);
}

// The integer part, rounded up when the fraction is one half or more.
std::int32_t RoundFixed(Fixed v) { return static_cast<std::int32_t>((static_cast<std::int64_t>(v) + 0x8000) >> 16); }

std::int16_t Clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

bool IsZero(const ShortVector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

ShortVector3 Negated(const ShortVector3& v) {
  return {static_cast<std::int16_t>(-v.x), static_cast<std::int16_t>(-v.y), static_cast<std::int16_t>(-v.z)};
}

// The owner's face normal, else the cross product of three sample vertices
// spread over the face (so that nearly collinear neighbours do not decide).
bool ComputeItemNormal(RenderItem& item) {
  const ModelObject& owner = *item.renderData->owner;
  // A zero vector means that the owner has no normal for this face, and the corners have to supply
  // one.
  const FixedVector3 known = FaceNormal(owner, item.faceIndex);
  if (known.x != 0 || known.y != 0 || known.z != 0) {
    item.localNormal = NormalToLength256(known.x, known.y, known.z);
    return true;
  }
  // Fewer than three corners span no plane (and the samples below would
  // reach past a one-corner list).
  const std::int32_t n = item.indices->ArrayCount();
  if (n < 3) return false;
  const DynamicArray* vertices = owner.vertices.get();
  // The samples sit at the start, about a quarter and about half of the way round: corners 0, 1, 2
  // of four, or 0, 2, 4 of eight.
  const FixedVector3* p = VertexOf(vertices, ArrayAt<std::int16_t>(*item.indices, 0));
  const FixedVector3* q = VertexOf(vertices, ArrayAt<std::int16_t>(*item.indices, (n + 2) >> 2));
  const FixedVector3* r = VertexOf(vertices, ArrayAt<std::int16_t>(*item.indices, (n + 1) >> 1));
  if (p == nullptr || q == nullptr || r == nullptr) return false;
  // Both edges start at q. Doubles are used because a product of two 32-bit differences can exceed
  // 64-bit integers.
  const double ax = static_cast<double>(p->x) - q->x, ay = static_cast<double>(p->y) - q->y,
               az = static_cast<double>(p->z) - q->z;
  const double bx = static_cast<double>(r->x) - q->x, by = static_cast<double>(r->y) - q->y,
               bz = static_cast<double>(r->z) - q->z;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  const double length = std::sqrt(cx * cx + cy * cy + cz * cz);
  // Coinciding or collinear samples have a zero cross product; written this way, the test also
  // rejects a length that is not a number.
  if (!(length > 0.0)) return false;
  // Stretching to 32767 keeps the direction through the cast to integers; a unit vector would be
  // cut to zeros and ones, and the raw product may not fit 32 bits.
  const double k = 32767.0 / length;
  item.localNormal = NormalToLength256(static_cast<std::int32_t>(cx * k), static_cast<std::int32_t>(cy * k),
                                       static_cast<std::int32_t>(cz * k));
  return !IsZero(item.localNormal);
}

void RemoveItemAt(ObjectRenderData& record, std::int32_t index) {
  RenderItem* item = RenderItemAt(record, index);
  // The item is freed only once it has left the list, so the list never holds a freed pointer.
  if (record.items->ArrayRemoveAt(index) != kArrayOk) return;
  FreeRenderItem(item);
}

// Returns the pointer itself by reference, so that TexCoordsOf can store a new array in it.
DynamicArray*& OwnTexCoords(RenderItem& item, FaceSide side, bool clipped) {
  if (side == kInsideSide) return clipped ? item.clippedTexCoords0 : item.texCoords0;
  return clipped ? item.clippedTexCoords2 : item.texCoords2;
}

DynamicArray* TexCoordsOf(RenderItem& item, FaceSide side, bool clipped) {
  Surface* surface = item.surface;
  const std::uint16_t flag = side == kInsideSide ? kOwnTextureSide0 : kOwnTextureSide2;
  DynamicArray** slot;
  if (surface != nullptr && (surface->flags & flag) != 0) {
    if (side == kInsideSide) {
      slot = clipped ? &surface->clippedTexCoords0 : &surface->texCoords0;
    } else {
      slot = clipped ? &surface->clippedTexCoords2 : &surface->texCoords2;
    }
  } else {
    slot = &OwnTexCoords(item, side, clipped);
  }
  // The array is made in whichever slot was chosen, so later calls find the same one. The result
  // is null when it cannot be made.
  if (*slot == nullptr) *slot = NewArrayOf<FixedPoint>(4);
  return *slot;
}

}  // namespace

DepthSortArray::DepthSortArray() : DynamicArray(0, static_cast<std::int32_t>(sizeof(ObjectRenderData*)), 4) {}

// The elements are pointers, so the array hands over addresses of pointers, and one more step
// leads to the records.
std::int16_t DepthSortArray::ArrayCompare(const void* a, const void* b) const {
  const ObjectRenderData* first = *static_cast<ObjectRenderData* const*>(a);
  const ObjectRenderData* second = *static_cast<ObjectRenderData* const*>(b);
  return DepthOrderCompare(*first, *second);
}

ObjectRenderData* NewObjectRenderData(ModelObject& owner) {
  auto* record = new (std::nothrow) ObjectRenderData();
  if (record == nullptr) return nullptr;
  record->owner = &owner;
  record->items = NewArrayOf<RenderItem*>(kItemGrowStep);
  if (record->items == nullptr) {
    delete record;
    return nullptr;
  }
  return record;
}

void FreeObjectRenderData(ObjectRenderData* record) {
  if (record == nullptr) return;
  // Partners must not keep a contact with a record that is gone.
  ClearSeparatingPlanes(*record);
  // Only the list goes; the records in it belong to other objects.
  DestroyArray(record->contents);
  // FreeRenderItem does not touch the record's list, so the count and the indices stay valid
  // throughout the loop.
  for (std::int32_t i = 0; i < RenderItemCount(*record); ++i) FreeRenderItem(RenderItemAt(*record, i));
  DestroyArray(record->items);
  DestroyArray(record->contacts);
  delete record->depthSort;
  record->depthSort = nullptr;
  delete record;
}

std::int32_t RenderItemCount(const ObjectRenderData& record) { return ArrayCountOf(record.items); }

RenderItem* RenderItemAt(const ObjectRenderData& record, std::int32_t index) {
  return PointerAt<RenderItem>(record.items, index);
}

std::int16_t InitRenderItem(RenderItem& item, ObjectRenderData& record, Surface* surface, std::int16_t faceIndex,
                            const DynamicArray& indices) {
  // Building the faces of a large model takes a while.
  SetCursorShape(kCursorWait);
  item.renderData = &record;
  item.surface = surface;
  item.faceIndex = faceIndex;
  item.indices = NewArrayOf<std::int16_t>(4);
  item.ownList = NewArrayOf<std::int16_t>(4);
  item.ownClippedList = NewArrayOf<std::int16_t>(4);
  // The indices are copied, so the caller's array may go afterwards. On failure the arrays already
  // made stay in the item, and the caller releases them with FreeRenderItem.
  if (item.indices == nullptr || item.ownList == nullptr || item.ownClippedList == nullptr ||
      indices.ArrayCopyTo(*item.indices) != kArrayOk)
    return -1;
  // These two only point at arrays owned through other members, which is why FreeRenderItem does
  // not destroy them.
  item.currentList = item.ownList;
  item.clippedList = item.ownClippedList;
  return ComputeItemNormal(item) ? 0 : -1;
}

void FreeRenderItem(RenderItem* item) {
  if (item == nullptr) return;
  // The surface lists this item and must forget it first. The surface itself is not freed here.
  if (item->surface != nullptr) RemoveSurfaceItem(*item->surface, item);
  DestroyArray(item->indices);
  DestroyArray(item->ownClippedList);
  DestroyArray(item->outline);
  DestroyArray(item->texCoords0);
  DestroyArray(item->texCoords2);
  DestroyArray(item->clippedTexCoords0);
  DestroyArray(item->clippedTexCoords2);
  DestroyArray(item->ownList);
  delete item;
}

RenderItem* AddRenderItemForFace(ObjectRenderData& record, const DynamicArray& indices, std::int16_t faceIndex,
                                 Surface* surface) {
  auto* item = new (std::nothrow) RenderItem();
  if (item == nullptr) return nullptr;
  // Registered with the surface only once it is kept.
  if (InitRenderItem(*item, record, nullptr, faceIndex, indices) != 0 || record.items == nullptr ||
      AppendValue(*record.items, item) < 0) {
    // Appending is the last condition tried, so a failed item is not in the list, and its surface
    // is still null, so no surface is asked to remove an item it never got.
    FreeRenderItem(item);
    return nullptr;
  }
  if (surface != nullptr) {
    item->surface = surface;
    AddSurfaceItem(*surface, item);
  }
  return item;
}

// The vector (3, 4, 0) has length 5 and becomes (153, 204, 0), as the divisions cut toward zero.
// Components stay within -256 .. 256.
ShortVector3 NormalToLength256(std::int32_t x, std::int32_t y, std::int32_t z) {
  std::int32_t v[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    int halvings = 0;
    // Each component is brought down to 14 bits, and all three are halved together so that the
    // direction holds: 65536 takes three halvings to 8192. The three squares then sum within 32
    // bits, as does the later product with 256. The 64-bit absolute value also covers the lowest
    // 32-bit number.
    for (std::int64_t m = std::llabs(v[i]); m > 0x3FFF; m >>= 1) ++halvings;
    for (std::int32_t& c : v) c >>= halvings;
  }
  const std::int32_t m = IntegerSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (m == 0) return {0, 0, 0};
  return {static_cast<std::int16_t>(v[0] * 256 / m), static_cast<std::int16_t>(v[1] * 256 / m),
          static_cast<std::int16_t>(v[2] * 256 / m)};
}

void DropDegenerateRenderItems(ObjectRenderData& record) {
  // Runs from the end, so a removal does not shift the items still to be visited.
  for (std::int32_t i = RenderItemCount(record) - 1; i >= 0; --i)
    if (IsZero(RenderItemAt(record, i)->localNormal)) RemoveItemAt(record, i);
}

void RebuildRenderPlacement(ObjectRenderData& record) {
  if (record.owner == nullptr || record.owner->worldPlacement == nullptr) return;
  const Transform& placement = *record.owner->worldPlacement;
  const FixedVector3 scale = GetTransformScale(placement);
  const FixedVector3 shear = GetTransformShear(placement);
  const FixedVector3 rotation = GetTransformRotation(placement);
  // An odd number of negative scales mirrors the shape: (-1, 1, 1) does, while (-1, -1, 1) is only
  // a half turn.
  const int negatives = (scale.x < 0) + (scale.y < 0) + (scale.z < 0);
  const std::uint8_t mirrored = negatives % 2 == 1 ? 1 : 0;
  // The index lists are reversed only when the mirroring differs from the last call; reversing on
  // each rebuild would flip the winding back and forth.
  const bool reverse = mirrored != record.mirrored;
  record.mirrored = mirrored;

  // Normals go through the inverse transpose of the placement's linear part:
  // the reciprocal scale, the inverse transpose of the shear, the rotation.
  const bool scaled = scale.x != FixedOne || scale.y != FixedOne || scale.z != FixedOne;
  const bool sheared = shear.x != 0 || shear.y != 0 || shear.z != 0;
  const bool rotated = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
  Transform scaleTransform;
  Transform rotationTransform;
  if (scaled) {
    // With an x scale of 2, a normal (181, 181, 0) becomes (90.5, 181, 0) and, back at full
    // length, about (114, 228, 0): it leans away from the stretched axis.
    SetTransformScale(scaleTransform, {FixedDiv(FixedOne, scale.x), FixedDiv(FixedOne, scale.y),
                                       FixedDiv(FixedOne, scale.z)});
  }
  if (rotated) SetTransformRotation(rotationTransform, rotation);
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) {
    RenderItem& item = *RenderItemAt(record, i);
    FixedVector3 n{static_cast<Fixed>(item.localNormal.x) * FixedOne, static_cast<Fixed>(item.localNormal.y) * FixedOne,
                   static_cast<Fixed>(item.localNormal.z) * FixedOne};
    if (scaled) n = TransformPoint(scaleTransform, n);
    if (sheared) {
      // The shear maps x += y s0 + z s1, y += z s2; its inverse transpose
      // keeps x and changes y and z.
      const Fixed s0 = shear.x, s1 = shear.y, s2 = shear.z;
      // Both results are computed before either is stored, because z needs the old y. With s0 = 1
      // alone, (256, 0, 0) becomes (256, -256, 0), which is square to the sheared edge direction
      // (1, 1, 0).
      const Fixed y = FixedSub(n.y, FixedMul(s0, n.x));
      const Fixed z = FixedAdd(FixedSub(FixedMul(FixedSub(FixedMul(s0, s2), s1), n.x), FixedMul(s2, n.y)), n.z);
      n.y = y;
      n.z = z;
    }
    if (rotated) n = TransformPoint(rotationTransform, n);
    // Scale and shear change the length, so it is restored to 256 before the lighting uses the
    // normal.
    item.worldNormal = NormalToLength256(n.x, n.y, n.z);
    // Must follow the new world normal, since the lit colours are computed from it.
    RefreshRenderColors(item);
    if (reverse) item.indices->ArrayReverse();
  }
}

void RefreshRenderColors(RenderItem& item) {
  SetCursorShape(kCursorWait);
  const ModelObject& owner = *item.renderData->owner;
  // A surface replaces the object's colours on both sides and its opacity as well.
  if (item.surface != nullptr) {
    item.insideColor = SurfaceSideColor(*item.surface, kInsideSide);
    item.outsideColor = SurfaceSideColor(*item.surface, kOutsideSide);
    item.opacity = SurfaceOpacity(*item.surface);
  } else {
    item.insideColor = ObjectColor(owner, kObjectInside);
    item.outsideColor = ObjectColor(owner, kObjectOutside);
    item.opacity = ObjectOpacity(owner);
  }
  // The inside is lit by the object's own lights, the outside by those of
  // the space around it.
  const LightList* insideLights = EffectiveLights(owner);
  // An object without a container uses its own lights for both sides.
  const LightList* outsideLights = owner.container != nullptr ? EffectiveLights(*owner.container) : insideLights;
  // The stored normal points out of the object, so the inside is lit with its opposite.
  LightFace(insideLights, item.insideColor, Negated(item.worldNormal), item.litInsideColor, item.insideShadeLevel);
  LightFace(outsideLights, item.outsideColor, item.worldNormal, item.litOutsideColor, item.outsideShadeLevel);
  if (item.surface != nullptr) ShadeSurfaceFeatures(*item.surface);
}

void RefreshRenderItemColors(ObjectRenderData& record) {
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) RefreshRenderColors(*RenderItemAt(record, i));
}

// Only widens the given box; a caller wanting the bounds of this item alone starts from kEmptyBox,
// as RenderBounds does for its whole set.
void RenderItemBounds(const RenderItem& item, ShortBox& box, std::int16_t mode) {
  const DynamicArray* vertices = VertexArrayOf(*item.renderData, mode);
  for (std::int32_t i = 0; i < ArrayCountOf(item.indices); ++i) {
    const FixedVector3* v = VertexOf(vertices, ArrayAt<std::int16_t>(*item.indices, i));
    if (v == nullptr) continue;
    const Fixed c[3] = {v->x, v->y, v->z};
    std::int16_t* mins[3] = {&box.min.x, &box.min.y, &box.min.z};
    std::int16_t* maxs[3] = {&box.max.x, &box.max.y, &box.max.z};
    for (int k = 0; k < 3; ++k) {
      // The low side rounds down and the high side up, so the box encloses the exact vertex: 2.25
      // gives 2 and 3, -2.25 gives -3 and -2, and a whole 5 gives 5 twice. Rounding up from 32767
      // would leave 16 bits, hence the clamp.
      const std::int16_t low = Clamp16(c[k] >> 16);
      const std::int16_t high = Clamp16((c[k] >> 16) + ((c[k] & 0xFFFF) != 0 ? 1 : 0));
      if (low < *mins[k]) *mins[k] = low;
      if (high > *maxs[k]) *maxs[k] = high;
    }
  }
  // A feature may reach beyond its face's outline.
  if (item.surface != nullptr)
    for (const FaceSide side : kFaceSides)
      for (std::int32_t i = 0; i < SurfaceFeatureCount(*item.surface, side); ++i)
        AddFeatureVertexBounds(*SurfaceFeatureAt(*item.surface, side, i), box.min, box.max, mode);
}

void RenderBounds(ObjectRenderData& record, std::int16_t mode) {
  ShortBox box = kEmptyBox;
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) RenderItemBounds(*RenderItemAt(record, i), box, mode);
  // Without items the box would still be the empty starting box, so it becomes all zeros instead.
  if (RenderItemCount(record) == 0) box = ShortBox{};
  // The sums are formed in int and cannot overflow. Halving rounds down: 1 and 4 give 2.
  const ShortVector3 centre{static_cast<std::int16_t>((box.min.x + box.max.x) >> 1),
                            static_cast<std::int16_t>((box.min.y + box.max.y) >> 1),
                            static_cast<std::int16_t>((box.min.z + box.max.z) >> 1)};
  // The local pass ends here; the radius is set by the world pass only.
  if (mode == kLocalBounds) {
    record.localBox = box;
    record.localCentre = centre;
    return;
  }
  record.worldBox = box;
  record.worldCentre = centre;
  // Each half extent fits 16 bits; their squares are summed wider, so that a
  // box over the whole coordinate range does not overflow.
  const std::int64_t dx = box.max.x - centre.x;
  const std::int64_t dy = box.max.y - centre.y;
  const std::int64_t dz = box.max.z - centre.z;
  // Measuring to the maximum corner is enough, because the centre rounds down and that side is
  // never the shorter: for 1 .. 4 with centre 2 the distances are 1 and 2.
  const double squared = static_cast<double>(dx * dx + dy * dy + dz * dz);
  // Rounded up so that the corner does not fall outside: half extents 1, 1, 1 give 2.
  record.radius = RenderItemCount(record) == 0 ? 0 : Clamp16(static_cast<std::int64_t>(std::ceil(std::sqrt(squared))));
}

void MergeRenderBounds(const ObjectRenderData& record, ShortBox& box, std::int16_t mode) {
  MergeBox(box, mode == kLocalBounds ? record.localBox : record.worldBox);
}

RenderItem* RenderItemById(const ObjectRenderData& record, std::int32_t faceIndex) {
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) {
    RenderItem* item = RenderItemAt(record, i);
    if (item->faceIndex == faceIndex) return item;
  }
  return nullptr;
}

// Tries the cheap answers first, the box and then the sphere, before going through the faces. It
// needs a current world box, centre, radius and world normals, so RebuildRenderPlacement and a
// world RenderBounds must have run since the object last moved.
std::int16_t PointInSpace(const ObjectRenderData& record, const ShortVector3& point) {
  if (record.owner != nullptr && record.owner->kind == kKindRoot) return kPointInside;
  if (RenderItemCount(record) == 0) return kPointOutside;
  const ShortBox& box = record.worldBox;
  if (point.x < box.min.x || point.y < box.min.y || point.z < box.min.z || point.x > box.max.x ||
      point.y > box.max.y || point.z > box.max.z)
    return kPointOutside;
  const std::int64_t cx = point.x - record.worldCentre.x, cy = point.y - record.worldCentre.y,
                     cz = point.z - record.worldCentre.z;
  if (cx * cx + cy * cy + cz * cz > static_cast<std::int64_t>(record.radius) * record.radius) return kPointOutside;
  bool onFace = false;
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) {
    const RenderItem& item = *RenderItemAt(record, i);
    if (ArrayCountOf(item.indices) == 0) continue;
    const FixedVector3* v = VertexOf(record.owner->worldVertices.get(), ArrayAt<std::int16_t>(*item.indices, 0));
    if (v == nullptr) continue;
    const std::int32_t ex = RoundFixed(v->x) - point.x, ey = RoundFixed(v->y) - point.y,
                       ez = RoundFixed(v->z) - point.z;
    // Vertex minus point, along the outward normal: positive when the point is on the inner side.
    // With normal (0, 0, 256), a point 10 below the face gives 2560 and a point 10 above gives
    // -2560, both far beyond the tolerance of 5.
    const std::int32_t d = ex * item.worldNormal.x + ey * item.worldNormal.y + ez * item.worldNormal.z;
    // The tolerance grows with the distance to the face's first vertex.
    const std::int32_t t = (std::abs(ex) + std::abs(ey) + std::abs(ez)) >> 1;
    // One face with the point clearly in front settles it. Lying on a face plane is only noted,
    // because a later face may still exclude the point.
    if (d < -t) return kPointOutside;
    if (d <= t) onFace = true;
  }
  return onFace ? kPointOnFace : kPointInside;
}

void FreeRenderItemWorkArrays(ObjectRenderData& record) {
  // Only the outlines go; index lists and texture coordinates stay.
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) DestroyArray(RenderItemAt(record, i)->outline);
}

void AddContainedRenderData(ObjectRenderData& space, const ModelObject& object) {
  // Both arrays are made when the first object enters. The space lists the records without owning
  // them, and nothing here checks whether an object is already listed.
  if (space.contents == nullptr) space.contents = NewArrayOf<ObjectRenderData*>(4);
  if (space.depthSort == nullptr) space.depthSort = new (std::nothrow) DepthSortArray();
  // The object's records enter the space together or not at all.
  if (space.contents == nullptr || ArrayReserve(*space.contents, RenderRecordCount(object)) != kArrayOk) return;
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i)
    static_cast<void>(AppendValue(*space.contents, RenderRecordAt(object, i)));
}

void RemoveContainedRenderData(ObjectRenderData& space, const ModelObject& object) {
  // The depth-sort array holds the same records between frames: it loses
  // them too, so that no freed record stays listed.
  DynamicArray* lists[2] = {space.contents, space.depthSort};
  for (DynamicArray* list : lists) {
    // Runs backwards because one object may have several records in the list and each removal
    // shifts those behind it.
    for (std::int32_t i = ArrayCountOf(list) - 1; i >= 0; --i)
      if (PointerAt<ObjectRenderData>(list, i)->owner == &object) static_cast<void>(list->ArrayRemoveAt(i));  // in range
  }
}

TextureEntry* SideTextureOfRenderItem(const RenderItem& item, FaceSide side) {
  const Surface* surface = item.surface;
  const ModelObject* owner = item.renderData->owner;
  if (side == kInsideSide) {
    // The flag decides, not the pointer: a flagged surface without a texture gives null, not the
    // owner's texture.
    if (surface != nullptr && (surface->flags & kOwnTextureSide0) != 0) return surface->texture0;
    return owner->insideTexture;
  }
  if (surface != nullptr && (surface->flags & kOwnTextureSide2) != 0) return surface->texture2;
  return owner->outsideTexture;
}

DynamicArray* FaceTexCoords(RenderItem& item, FaceSide side) { return TexCoordsOf(item, side, false); }

DynamicArray* ClippedFaceTexCoords(RenderItem& item, FaceSide side) { return TexCoordsOf(item, side, true); }

namespace {

// A copy of the outline, or null when it cannot be made.
DynamicArray* CopiedOutline(const DynamicArray& outline) {
  // The caller owns the copy. A partly filled one is deleted, so the answer is a whole outline or
  // null.
  DynamicArray* copy = NewArrayOf<FixedPoint>(4);
  if (copy != nullptr && outline.ArrayCopyTo(*copy) != kArrayOk) {
    delete copy;
    copy = nullptr;
  }
  return copy;
}

}  // namespace

DynamicArray* RenderItemOutline(RenderItem& item) {
  if (item.outline == nullptr) {
    ModelObject& owner = *item.renderData->owner;
    if (item.surface != nullptr) {
      // Copied, not shared, since FreeRenderItem destroys the item's outline while the surface
      // keeps its own.
      if (item.surface->outline != nullptr) item.outline = CopiedOutline(*item.surface->outline);
    } else if (Surface* temporary = ObjectSurface(owner, item.faceIndex); temporary != nullptr) {
      // A surface made for this alone: its outline is kept, the surface goes.
      // Making it maps its textures, which may have copied the outline already.
      if (item.outline == nullptr && temporary->outline != nullptr) item.outline = CopiedOutline(*temporary->outline);
      // Freeing it detaches it from the item again; its slot exists, as the
      // surface was just placed there.
      Surface* none = nullptr;
      // The slot is emptied before the surface is freed, so the owner's list does not point at
      // freed memory.
      static_cast<void>(owner.surfaces->ArraySetAt(item.faceIndex, &none));
      FreeSurfaceContents(temporary);
    }
  }
  // With a texture setting of its own, the surface's outline is the answer, not the item's copy.
  // Either may be null, and neither passes to the caller, who must not free it.
  if (item.surface != nullptr && (item.surface->flags & kOwnTextureMask) != 0) return item.surface->outline;
  return item.outline;
}

}  // namespace qc
