/*
 * Keeps the list of surfaces in step with the faces of an object. The list is indexed by face: the
 * shape's own faces come first, then one for each slice, and a null entry means the face has no
 * surface yet. ObjectSurface makes surfaces on demand, while the lookups and the unlinking work
 * only on those that exist. Adding or removing a slice changes the slice list and the surface list
 * together and then rebuilds the object.
 */
#include "model/objects/object_faces.h"

#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

// A negative face visits the surface of every face that has one; otherwise f runs at most once,
// and not at all when the face is out of range or has no surface.
void ForEachSurface(const ModelObject& object, std::int32_t face, auto&& f) {
  if (face >= 0) {
    if (Surface* surface = ExistingObjectSurface(object, face); surface != nullptr) f(*surface);
    return;
  }
  for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i)
    if (Surface* surface = PointerAt<Surface>(object.surfaces, i); surface != nullptr) f(*surface);
}

bool FaceInRange(const ModelObject& object, std::int32_t face) {
  return !IsRootOrUnset(object) && face >= 0 && face < TotalFaceCount(object);
}

}  // namespace

// -1 says that the number is not known, which callers keep apart from 0, the answer for a root or
// a group. A prism's faces are known only when both its caps and its sides are: 2 caps and 4 sides
// give 6.
std::int32_t ShapeFaceCount(const ModelObject& object) {
  switch (object.kind) {
    case kKindUnset:
      return -1;
    case kKindPrism: {
      const std::int32_t caps = CapFaceCount(object);
      const std::int32_t sides = SideFaceCount(object);
      return caps < 0 || sides < 0 ? -1 : caps + sides;
    }
    case kKindMesh:
      return ArrayCountOf(object.meshPolygons);
    default:
      return 0;
  }
}

std::int32_t SliceCount(const ModelObject& object) {
  if (object.kind == kKindUnset) return -1;
  return ArrayCountOf(object.slices);
}

std::int32_t TotalFaceCount(const ModelObject& object) {
  if (object.kind == kKindUnset) return -1;
  const std::int32_t own = ShapeFaceCount(object);
  return own < 0 ? -1 : own + SliceCount(object);
}

// With 6 faces of its own, slice 1 of an object is face 7. The slice number is not checked, so
// AddObjectSlice can ask for the index of a slice it is about to add.
std::int32_t SliceFaceIndex(const ModelObject& object, std::int32_t slice) {
  if (IsRootOrUnset(object)) return -1;
  const std::int32_t own = ShapeFaceCount(object);
  return own < 0 ? -1 : own + slice;
}

Surface* ExistingObjectSurface(const ModelObject& object, std::int32_t face) {
  if (!FaceInRange(object, face)) return nullptr;
  return PointerAt<Surface>(object.surfaces, face);
}

Surface* ObjectSurface(ModelObject& object, std::int32_t face) {
  if (!FaceInRange(object, face)) return nullptr;
  EnsureSurfaceSlots(object, TotalFaceCount(object));
  // EnsureSurfaceSlots reports no failure, so the list and its length are tested before the slot
  // is used.
  if (object.surfaces == nullptr || face >= object.surfaces->ArrayCount()) return nullptr;
  if (Surface* existing = PointerAt<Surface>(object.surfaces, face); existing != nullptr) return existing;
  Surface* surface = object.NewSurface();
  if (surface == nullptr) return nullptr;
  InitSurface(*surface, object);
  // A face without a render item still gets a surface; the item, when there is one, is linked in
  // both directions.
  if (RenderItem* item = ObjectFace(object, face); item != nullptr) {
    item->surface = surface;
    AddSurfaceItem(*surface, item);
    if (item->indices != nullptr && object.vertices != nullptr)
      RebuildSurface(*surface, item->localNormal, *item->indices, *object.vertices);
  }
  // The slot exists: the list covers every face at this point.
  static_cast<void>(object.surfaces->ArraySetAt(face, &surface));
  return surface;
}

// Sets the list to exactly n entries, so a smaller n shortens it, and fills new ones with null.
void EnsureSurfaceSlots(ModelObject& object, std::int32_t n) {
  if (n < 0) return;
  if (object.surfaces == nullptr) object.surfaces = NewArrayOf<Surface*>(4);
  if (object.surfaces == nullptr) return;
  const std::int32_t old = object.surfaces->ArrayCount();
  if (object.surfaces->ArraySetCount(n) != kArrayOk) return;
  Surface* none = nullptr;
  for (std::int32_t i = old; i < n; ++i) ArrayAt<Surface*>(*object.surfaces, i) = none;
}

void DiscardSurfaceEntry(ModelObject& object, std::int32_t index) {
  if (object.surfaces == nullptr || index < 0 || index >= object.surfaces->ArrayCount()) return;
  Surface* surface = PointerAt<Surface>(object.surfaces, index);
  // The entry leaves the list before the surface is freed, so the list does not keep a dangling
  // pointer; the entries behind it move down by one face.
  if (object.surfaces->ArrayRemoveAt(index) != kArrayOk || surface == nullptr) return;
  // No partner, stack or render item may keep pointing at it.
  UnlinkSurfaces(*surface, nullptr, nullptr, kAnyLinkKind);
  FreeSurfaceContents(surface);
}

// Entries from index on move up by count. A missing list or an index beyond its end counts as
// success with nothing inserted. Room is reserved first so that a lack of memory shows before the
// first insertion.
std::int16_t InsertEmptySurfaceEntries(ModelObject& object, std::int32_t index, std::int32_t count) {
  if (object.surfaces == nullptr || index < 0 || index > object.surfaces->ArrayCount()) return kArrayOk;
  if (const std::int16_t result = ArrayReserve(*object.surfaces, count); result != kArrayOk) return result;
  Surface* none = nullptr;
  for (std::int32_t k = 0; k < count; ++k)
    if (const std::int16_t result = InsertValue(*object.surfaces, index, none); result != kArrayOk) return result;
  return kArrayOk;
}

void PadSurfaceSlots(ModelObject& object) {
  if (object.surfaces == nullptr) return;
  const std::int32_t total = TotalFaceCount(object);
  if (object.surfaces->ArrayCount() < total) EnsureSurfaceSlots(object, total);
}

void LinkObjectFaces(ModelObject& a, std::int32_t faceA, ModelObject& b, std::int32_t faceB) {
  if (IsRootOrUnset(a) || IsRootOrUnset(b)) return;
  Surface* sa = ObjectSurface(a, faceA);
  Surface* sb = ObjectSurface(b, faceB);
  if (sa == nullptr || sb == nullptr) return;
  // A link that cannot be made is left out on both sides.
  if (!SurfacesLinked(*sa, &b, sb, kAnyLinkKind)) static_cast<void>(LinkSurfaces(*sa, b, *sb));
}

// A negative face stands for every surface of the object, a null other for any partner, and a
// negative otherFace for any face of the partner.
void UnlinkSurface(ModelObject& object, std::int32_t face, ModelObject* other, std::int32_t otherFace,
                   std::int16_t kind) {
  if (IsRootOrUnset(object)) return;
  Surface* partner = other != nullptr && otherFace >= 0 ? ExistingObjectSurface(*other, otherFace) : nullptr;
  // A partner face that has no surface has no links either.
  if (other != nullptr && otherFace >= 0 && partner == nullptr) return;
  ForEachSurface(object, face, [&](Surface& surface) { UnlinkSurfaces(surface, other, partner, kind); });
}

void UnlinkObjectFromFaces(ModelObject& object, std::int32_t face, const DynamicArray& partners, std::int16_t kind) {
  if (IsRootOrUnset(object)) return;
  ForEachSurface(object, face, [&](Surface& surface) { UnlinkSurfacesFrom(surface, partners, kind); });
}

bool HasFaceLinks(const ModelObject& object, const ModelObject* partner, std::int16_t kind) {
  if (IsRootOrUnset(object)) return false;
  bool linked = false;
  ForEachSurface(object, -1, [&](Surface& surface) { linked = linked || SurfacesLinked(surface, partner, nullptr, kind); });
  return linked;
}

void RefreshSurfaces(ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) RefreshSurfaces(*ChildAt(object, i));
    return;
  }
  ForEachSurface(object, -1, [](Surface& surface) {
    ResolveSurfaceNode(surface);
    ResolveLinkedNodes(surface);
  });
}

void EnsureSliceList(ModelObject& object) {
  if (object.slices == nullptr) object.slices.reset(NewArrayOf<Plane*>(4));
}

void AddObjectSlice(ModelObject& object, Plane* plane) {
  if (IsRootOrUnset(object) || plane == nullptr) return;
  EnsureSliceList(object);
  // A slice beyond what a file can hold is refused like one without room.
  if (object.slices == nullptr || ArrayCountOf(object.slices) >= kMaxWordCount) {
    delete plane;
    return;
  }
  // Without this the new face's index could lie beyond the end of the list, where
  // InsertEmptySurfaceEntries inserts nothing and still reports success.
  PadSurfaceSlots(object);
  // The slice and its face's entry go in together or not at all; a plane the
  // object cannot take is freed, as it is the object's.
  if (ArrayReserve(*object.slices, 1) != kArrayOk ||
      (object.surfaces != nullptr &&
       InsertEmptySurfaceEntries(object, SliceFaceIndex(object, SliceCount(object)), 1) != kArrayOk)) {
    delete plane;
    return;
  }
  static_cast<void>(AppendValue(*object.slices, plane));  // the room was taken above
  static_cast<void>(object.RebuildAll());  // the slice stands; a failed rebuild leaves no faces until the next
}

std::int16_t RemoveObjectSlice(ModelObject& object, Plane* plane) {
  if (IsRootOrUnset(object) || object.slices == nullptr) return 1;
  const std::int32_t index = object.slices->ArrayIndexOf(&plane);
  if (index < 0) return static_cast<std::int16_t>(index);
  // Taken while the slice is still listed. The surface entry goes together with the slice, or the
  // surfaces of later slices would sit one face off.
  const std::int32_t face = SliceFaceIndex(object, index);
  UnlinkSurface(object, face, nullptr, -1, kAnyLinkKind);
  DiscardSurfaceEntry(object, face);
  if (const std::int16_t result = object.slices->ArrayRemoveAt(index); result != kArrayOk) return result;
  return object.RebuildAll();
}

}  // namespace qc
