// Re-filing of objects after an edit: which shape wholly holds an object,
// moving it there, handing on the children that no longer lie inside it and
// taking in the siblings that now do; gathering objects into a group; the
// bounds of object trees; keeping face links across a change; deleting the
// objects of an editor document.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "model/objects/model_object.h"
#include "model/edits/object_containment.h"
#include "model/edits/object_edits.h"

namespace qc {

class EditableObject;
class LayerListItem;

// Out of its current container, into the new one.
void ReparentObject(ModelObject& object, ModelObject& container);
// The children of the first container above the object that is not a group
// (the objects of the space that holds it), or null.
DynamicArray* ContainingSpaceChildren(const ModelObject& object);
// 0 when the world boxes are apart (or touch) on all three axes; otherwise 1
// when the render spheres overlap. The squares are taken in 64 bits: large
// objects pass 2^31.
std::int16_t BoundingSpheresOverlap(const ModelObject& a, const ModelObject& b);

// kNotContained, kPartlyContained or kWhollyContained: how much of the
// object lies inside the candidate container. A flat prism holds nothing;
// the root holds everything.
std::int16_t ObjectContainment(const ModelObject& container, const ModelObject& object);
// The shape (or the root) that should hold the object: from its containing
// shape up until one wholly holds it, then down into the innermost child
// that does. The root answers itself; null when there is none.
ModelObject* InnermostContainer(ModelObject& object);
// Children that left the object move to its container; objects of its
// space that now lie wholly inside it move into it.
void AdoptContainedObjects(ModelObject& object);
// Into its innermost container, then AdoptContainedObjects.
void RefileObject(ModelObject& object);
// Every child of a shape (of every member of a group) to the shape that
// holds it, from the last to the first.
void RefileChildren(ModelObject& object);

// Places the group at the centre of the objects' world boxes and moves them
// into it, the group taking the first object's place in its container. 1.
std::int16_t GatherIntoGroup(ModelObject& group, const DynamicArray& objects);
// The box of the world vertices of the object's faces (of a group's members);
// from 32767 and -32767 when there are none.
void ObjectTreeBounds(const ModelObject& object, FixedVector3& min, FixedVector3& max);
// Grows the box to hold the world boxes of every object of the model: 1 when
// it grew, 0 when it held them already or the model is empty (or `root` is
// not a model root).
std::int16_t GrowToModelBounds(const ModelObject& root, FixedVector3& min, FixedVector3& max);

// The object's face links into the three lists (FaceLinkRecord, one list per
// link kind); -1 when the object has no surfaces, else 0.
[[nodiscard]] std::int16_t CollectFaceLinks(ModelObject& object, DynamicArray* lists[kFaceLinkKinds]);
// Makes every link of the lists again. 0.
std::int16_t RestoreFaceLinks(ModelObject& object, DynamicArray* const lists[kFaceLinkKinds]);

// Out of its container, the document told, then destroyed.
void DeleteEditableObject(EditableObject& object);
// Deletes every object of the tree that lies on the layer, children first;
// the children of a deleted object go to the shape that held it.
void DeleteLayerObjects(EditableObject& tree, const LayerListItem* layer);

}  // namespace qc
