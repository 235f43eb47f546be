/*
 * Rebuilds what is derived from an object's shape and placement: render records, world vertices,
 * bounds, surfaces and relations to neighbours. RebuildObject takes the object out of the space
 * around it, builds its geometry anew, cuts it by the slices, computes the world data and puts it
 * back; RebuildObjectPlacement leaves the local geometry alone and redoes the world side. An
 * object owns either one record or a list of them, reached through the same count and lookup.
 * Groups have no records, so the space functions descend to their children.
 */
#include "model/objects/object_rebuild.h"

#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/render_data/separating_planes.h"

namespace qc {

namespace {

template <typename F>
void ForEachRecord(const ModelObject& object, F&& f) {
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i) f(*RenderRecordAt(object, i));
}

template <typename F>
void ForEachSurface(const ModelObject& object, F&& f) {
  for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i)
    if (Surface* surface = PointerAt<Surface>(object.surfaces, i); surface != nullptr) f(*surface);
}

// The object's own box comes first, because the box of the group around it is merged from it.
void RefreshContainerBounds(ModelObject& object) {
  if (IsGroup(object)) UpdateGroupBounds(object);
  if (object.container != nullptr && IsGroup(*object.container)) UpdateGroupBounds(*object.container);
}

std::int16_t BuildMeshGeometry(ModelObject& object) {
  if (object.meshVertices == nullptr || object.vertices == nullptr) return kArrayOk;
  if (const std::int16_t result = object.meshVertices->ArrayCopyTo(*object.vertices); result != kArrayOk) {
    // The polygons must not index vertices of an earlier shape: the mesh is
    // left without faces and the rebuild says why.
    static_cast<void>(object.vertices->ArraySetCount(0));
    return result;
  }
  ObjectRenderData* record = NewObjectRenderData(object);
  if (record == nullptr) return kArrayOutOfMemory;
  // BuildShapeGeometry has just released the old records, so this one is stored directly and there
  // is no list to allocate that could fail.
  AddObjectRenderData(object, record);
  // The polygon's position is the face number, so ObjectFace and the surface list mean the same
  // face.
  for (std::int32_t i = 0; i < ArrayCountOf(object.meshPolygons); ++i) {
    if (const DynamicArray* polygon = PointerAt<DynamicArray>(object.meshPolygons, i); polygon != nullptr)
      AddRenderItemForFace(*record, *polygon, static_cast<std::int16_t>(i), ExistingObjectSurface(object, i));
  }
  RenderBounds(*record, kLocalBounds);
  ShortBox box = kEmptyBox;
  MergeRenderBounds(*record, box, kLocalBounds);
  object.localBounds = box;
  return kArrayOk;
}

}  // namespace

std::int16_t RebuildObject(ModelObject& object) {
  ModelObject* space = ContainingShape(object);
  // The separating planes hang on the object's records, which BuildShapeGeometry frees, so the
  // relations are cleared and the object leaves its space before that.
  if (space != nullptr) {
    ClearSpaceRelations(*space, object);
    RemoveFromSpace(*space, object);
  }
  // A failed build does not stop the later steps; its code is returned at the end.
  const std::int16_t built = BuildShapeGeometry(object);
  // Slices come before the check for degenerate faces, so that faces a cut leaves degenerate are
  // dropped as well. The world data is then taken from the finished local geometry.
  ApplyObjectSlices(object);
  DropDegenerateFaces(object);
  UpdateWorldGeometry(object);
  RebuildFaceSurfaces(object);
  if (space != nullptr) {
    AddToSpace(*space, object);
    RelateToSiblings(*space, object);
  }
  // What a space contains is noted on its render records. This object's records are new, so its
  // children are entered again.
  for (std::int32_t i = 0; i < ChildCount(object); ++i) AddToSpace(object, *ChildAt(object, i));
  RefreshContainerBounds(object);
  return built;
}

// The object's records stay, so it remains entered in its space and only the separating planes are
// renewed.
void RebuildObjectPlacement(ModelObject& object) {
  ModelObject* space = ContainingShape(object);
  if (space != nullptr) ClearSpaceRelations(*space, object);
  UpdateWorldGeometry(object);
  RebuildFaceSurfaces(object);
  if (space != nullptr) RelateToSiblings(*space, object);
  // A child's world transform includes this object's, so it has to follow. The group boxes come
  // after that, because they are merged from the children's world boxes.
  for (std::int32_t i = 0; i < ChildCount(object); ++i) ChildAt(object, i)->RebuildChanged();
  RefreshContainerBounds(object);
}

// Takes ownership of record. The first record is held in renderData itself; the second one creates
// a list, moves the first into it and clears renderData, so just one of the two fields is in use.
void AddObjectRenderData(ModelObject& object, ObjectRenderData* record) {
  if (record == nullptr) return;
  if (object.renderDataList == nullptr && object.renderData == nullptr) {
    object.renderData = record;
    return;
  }
  // A record the object cannot list is freed, so that none is lost.
  if (object.renderDataList == nullptr) {
    auto* list = NewArrayOf<ObjectRenderData*>(4);
    if (list == nullptr || AppendValue(*list, object.renderData) < 0) {
      delete list;
      FreeObjectRenderData(record);
      return;
    }
    object.renderDataList = list;
    object.renderData = nullptr;
  }
  if (AppendValue(*object.renderDataList, record) < 0) FreeObjectRenderData(record);
}

std::int32_t RenderRecordCount(const ModelObject& object) {
  if (object.renderDataList != nullptr) return object.renderDataList->ArrayCount();
  return object.renderData != nullptr ? 1 : 0;
}

ObjectRenderData* RenderRecordAt(const ModelObject& object, std::int32_t index) {
  if (object.renderDataList != nullptr) return PointerAt<ObjectRenderData>(object.renderDataList, index);
  return index == 0 ? object.renderData : nullptr;
}

std::int16_t BuildShapeGeometry(ModelObject& object) {
  ReleaseRenderData(object);
  // Surfaces outlive the render items, so once the records are freed their item lists must be
  // emptied as well.
  ClearFaceSurfaceItems(object);
  switch (object.kind) {
    case kKindRoot:
      AddObjectRenderData(object, NewObjectRenderData(object));
      return kArrayOk;
    case kKindPrism:
      return BuildPrismGeometry(object);
    case kKindMesh:
      return BuildMeshGeometry(object);
    default:
      return kArrayOk;
  }
}

void ApplyObjectSlices(ModelObject& object) {
  ForEachRecord(object, [](ObjectRenderData& record) { ApplySlicePlanes(record); });
}

void DropDegenerateFaces(ModelObject& object) {
  ForEachRecord(object, [](ObjectRenderData& record) { DropDegenerateRenderItems(record); });
}

void UpdateWorldGeometry(ModelObject& object) {
  if (object.localPlacement == nullptr || object.worldPlacement == nullptr) return;
  // World is the local transform followed by the container's world transform: a shift of 10 inside
  // a container shifted by 100 ends up at 110 when neither rotates or scales. The container's
  // world placement must therefore be current already.
  CopyTransform(*object.worldPlacement, *object.localPlacement);
  if (object.container != nullptr && object.container->worldPlacement != nullptr)
    ApplyTransform(*object.worldPlacement, *object.container->worldPlacement);
  if (object.vertices != nullptr && object.worldVertices != nullptr &&
      object.worldVertices->ArraySetCount(object.vertices->ArrayCount()) == kArrayOk) {
    for (std::int32_t i = 0; i < object.vertices->ArrayCount(); ++i)
      ArrayAt<FixedVector3>(*object.worldVertices, i) =
          TransformPoint(*object.worldPlacement, ArrayAt<FixedVector3>(*object.vertices, i));
  }
  ShortBox box = kEmptyBox;
  ForEachRecord(object, [&box](ObjectRenderData& record) {
    RebuildRenderPlacement(record);
    RenderBounds(record, kWorldBounds);
    MergeRenderBounds(record, box, kWorldBounds);
  });
  object.worldBounds = box;
}

void RebuildFaceSurfaces(ModelObject& object) {
  for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i) {
    Surface* surface = PointerAt<Surface>(object.surfaces, i);
    if (surface == nullptr || object.vertices == nullptr) continue;
    // The face may have been cut away or dropped as degenerate; its surface is then not fitted
    // again but stays in the list.
    if (const RenderItem* item = ObjectFace(object, i); item != nullptr && item->indices != nullptr)
      RebuildSurface(*surface, item->localNormal, *item->indices, *object.vertices);
  }
  ForEachRecord(object, [](ObjectRenderData& record) { FreeRenderItemWorkArrays(record); });
  ComputeObjectTextureCoords(object);
}

void UpdateGroupBounds(ModelObject& group) {
  // A group without children ends up with the empty box.
  ShortBox box = kEmptyBox;
  for (std::int32_t i = 0; i < ChildCount(group); ++i) MergeBox(box, ChildAt(group, i)->worldBounds);
  group.worldBounds = box;
}

void RefreshFaceColors(ModelObject& object) {
  if (object.kind == kKindUnset) return;
  ForEachSurface(object, [](Surface& surface) { SyncSurfaceColors(surface); });
  ForEachRecord(object, [](ObjectRenderData& record) { RefreshRenderItemColors(record); });
  for (std::int32_t i = 0; i < ChildCount(object); ++i) RefreshFaceColors(*ChildAt(object, i));
}

void ReleaseRenderData(ModelObject& object) {
  ForEachRecord(object, [](ObjectRenderData& record) { FreeObjectRenderData(&record); });
  delete object.renderDataList;
  object.renderDataList = nullptr;
  object.renderData = nullptr;
}

void ClearFaceSurfaceItems(ModelObject& object) {
  ForEachSurface(object, [](Surface& surface) { ClearSurfaceItems(surface); });
}

void AddToSpace(ModelObject& space, ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) AddToSpace(space, *ChildAt(object, i));
    return;
  }
  ForEachRecord(space, [&object](ObjectRenderData& record) { AddContainedRenderData(record, object); });
}

void RemoveFromSpace(ModelObject& space, ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) RemoveFromSpace(space, *ChildAt(object, i));
    return;
  }
  ForEachRecord(space, [&object](ObjectRenderData& record) { RemoveContainedRenderData(record, object); });
}

void RelateToSiblings(ModelObject& space, ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) RelateToSiblings(space, *ChildAt(object, i));
    return;
  }
  // A group among the siblings is not related itself; the walk goes into it, and the object skips
  // itself by address.
  for (std::int32_t i = 0; i < ChildCount(space); ++i) {
    ModelObject& sibling = *ChildAt(space, i);
    if (IsGroup(sibling)) {
      RelateToSiblings(sibling, object);
    } else if (&sibling != &object) {
      RelateObjects(object, sibling);
    }
  }
}

void ClearSpaceRelations(ModelObject& space, ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) ClearSpaceRelations(space, *ChildAt(object, i));
    return;
  }
  ClearObjectRelations(object);
}

// Every record of a is paired with every record of b: 2 records against 3 give 6 calls.
void RelateObjects(ModelObject& a, ModelObject& b) {
  ForEachRecord(a, [&b](ObjectRenderData& ra) {
    ForEachRecord(b, [&ra](ObjectRenderData& rb) { AddSeparatingPlane(ra, rb); });
  });
}

void ClearObjectRelations(ModelObject& object) {
  ForEachRecord(object, [](ObjectRenderData& record) { ClearSeparatingPlanes(record); });
}

RenderItem* ObjectFace(const ModelObject& object, std::int32_t face) {
  if (face < 0 || face >= TotalFaceCount(object)) return nullptr;
  // The records are searched one after another, as the item of a face may be in any of them; null
  // means the face has no item at present.
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i)
    if (RenderItem* item = RenderItemById(*RenderRecordAt(object, i), face); item != nullptr) return item;
  return nullptr;
}

std::int16_t ObjectContainsPoint(const ModelObject& object, const ShortVector3& point) {
  // An unset object contains nothing and the root contains every point.
  if (object.kind == kKindUnset) return kPointOutside;
  if (object.kind == kKindRoot) return kPointInside;
  // A group holds no render record: it contains nothing itself.
  std::int16_t answer = kPointOutside;
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i) {
    answer = PointInSpace(*RenderRecordAt(object, i), point);
    if (answer == kPointInside) break;
  }
  return answer;
}

// A depth-first search that ends at the first child with the point inside. Records with the point
// on a face are collected on the way, so candidates may hold entries even when a record is
// returned.
ObjectRenderData* ChildContainingPoint(const ModelObject& container, const ShortVector3& point,
                                       DynamicArray& candidates) {
  for (std::int32_t i = 0; i < ChildCount(container); ++i) {
    const ModelObject& child = *ChildAt(container, i);
    if (IsGroup(child)) {
      if (ObjectRenderData* found = ChildContainingPoint(child, point, candidates); found != nullptr) return found;
      continue;
    }
    ObjectRenderData* record = RenderRecordAt(child, 0);
    if (record == nullptr) continue;
    const std::int16_t r = PointInSpace(*record, point);
    if (r == kPointInside) return record;
    // A candidate that cannot be listed is passed over, as if not touched.
    if (r == kPointOnFace) static_cast<void>(AppendValue(candidates, record));
  }
  return nullptr;
}

}  // namespace qc
