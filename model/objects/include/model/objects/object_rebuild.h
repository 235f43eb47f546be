// Rebuilding a model object after a change of its geometry or placement, the
// bounds of groups, the objects' places in the space that holds them, and the
// point-in-object tests.
#pragma once

#include <cstdint>

#include "model/objects/model_object.h"
#include "model/objects/short_box.h"

namespace qc {

class RenderItem;

// ModelObject's RebuildAll and RebuildChanged. RebuildObject answers 0, or
// kArrayOutOfMemory when the shape's vertices could not be made (the shape
// then has no faces).
[[nodiscard]] std::int16_t RebuildObject(ModelObject& object);
void RebuildObjectPlacement(ModelObject& object);

void AddObjectRenderData(ModelObject& object, ObjectRenderData* record);
std::int32_t RenderRecordCount(const ModelObject& object);
ObjectRenderData* RenderRecordAt(const ModelObject& object, std::int32_t index);

[[nodiscard]] std::int16_t BuildShapeGeometry(ModelObject& object);
void ApplyObjectSlices(ModelObject& object);
void DropDegenerateFaces(ModelObject& object);
void UpdateWorldGeometry(ModelObject& object);
void RebuildFaceSurfaces(ModelObject& object);
void UpdateGroupBounds(ModelObject& group);
void RefreshFaceColors(ModelObject& object);
void ReleaseRenderData(ModelObject& object);
void ClearFaceSurfaceItems(ModelObject& object);

void AddToSpace(ModelObject& space, ModelObject& object);
void RemoveFromSpace(ModelObject& space, ModelObject& object);
void RelateToSiblings(ModelObject& space, ModelObject& object);
void ClearSpaceRelations(ModelObject& space, ModelObject& object);
void RelateObjects(ModelObject& a, ModelObject& b);
void ClearObjectRelations(ModelObject& object);

// The face's render item, or null (also for a face cut away by a slice).
RenderItem* ObjectFace(const ModelObject& object, std::int32_t face);
// 1 inside, 2 inside within the tolerance of a face, 3 outside.
std::int16_t ObjectContainsPoint(const ModelObject& object, const ShortVector3& point);
// The render record of the child space that holds the point strictly inside,
// or null; children that hold it on a face are appended to `candidates`.
ObjectRenderData* ChildContainingPoint(const ModelObject& container, const ShortVector3& point,
                                       DynamicArray& candidates);

}  // namespace qc
