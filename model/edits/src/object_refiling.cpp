/*
 * Works out which shape or group holds which object and moves objects in the tree to match.
 * ObjectContainment judges a pair by testing face vertices against the container;
 * InnermostContainer uses it to climb and then descend to a holder, and RefileObject moves the
 * object there before AdoptContainedObjects exchanges children with the surroundings. Other
 * functions gather objects into a group, measure bounds, carry face links across a change as index
 * records, and delete the objects of a layer. Loops that take entries out of a child list run
 * backwards or over a copy, because the list shrinks under them.
 */
#include "model/edits/object_refiling.h"

#include <algorithm>
#include <cstdlib>

#include "model/edits/editable_object.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"

namespace qc {

namespace {

// Bounds start from these, so that the first value replaces them.
constexpr std::int16_t kBoundsStart = 32767;

// A coordinate as a whole unit: the integer part, one more from a half up.
std::int16_t WholeUnit(Fixed v) { return static_cast<std::int16_t>((v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0)); }

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2, since the shift rounds down
// before the one is added.
ShortVector3 WholePoint(const FixedVector3& p) { return {WholeUnit(p.x), WholeUnit(p.y), WholeUnit(p.z)}; }

// Apart along at least one axis: the ranges, ends included, do not meet.
bool BoxesApartOnAnyAxis(const ShortBox& a, const ShortBox& b) {
  return a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y || a.max.z < b.min.z ||
         b.max.z < a.min.z;
}

// Apart or touching along one axis.
bool RangesApart(std::int16_t aLow, std::int16_t aHigh, std::int16_t bLow, std::int16_t bHigh) {
  // Shared ends count as apart here, unlike in BoxesApartOnAnyAxis: 0 to 5 and 5 to 9 are apart by
  // this test but meet by that one.
  return aHigh <= bLow || bHigh <= aLow;
}

// The world vertices of the faces of the object's render data, in order.
template <typename Visit>
void ForEachFaceVertex(const ModelObject& object, Visit visit) {
  // A vertex shared by several faces is visited once for each of them. Null items and indices
  // outside the vertex array are skipped, and a visitor that returns false ends the whole walk,
  // not just the current face.
  const ObjectRenderData* record = object.renderData;
  if (record == nullptr || object.worldVertices == nullptr) return;
  const DynamicArray& vertices = *object.worldVertices;
  for (std::int32_t i = 0; i < ArrayCountOf(record->items); ++i) {
    const RenderItem* item = PointerAt<RenderItem>(record->items, i);
    if (item == nullptr || item->indices == nullptr) continue;
    for (std::int32_t k = 0; k < item->indices->ArrayCount(); ++k) {
      const std::int16_t index = ArrayAt<std::int16_t>(*item->indices, k);
      if (index < 0 || index >= vertices.ArrayCount()) continue;
      if (!visit(ArrayAt<FixedVector3>(vertices, index))) return;
    }
  }
}

// The two marks are independent. Both set means the object straddles the container's boundary.
struct Marks {
  bool inside = false;
  bool outside = false;
};

// A group's members, one answer each: the answer of the first member that
// lies at least partly inside, else that of the last.
template <typename Answer>
Marks CombineMembers(const ModelObject& group, Answer answer) {
  Marks marks;
  for (std::int32_t i = 0; i < ChildCount(group); ++i) {
    const std::int16_t a = answer(*ChildAt(group, i));
    // A partly contained member differs from both constants, so it sets both marks; each pass
    // overwrites the marks of the member before.
    marks.inside = a != kNotContained;
    marks.outside = a != kWhollyContained;
    if (marks.inside) break;
  }
  return marks;
}

// Collects the evidence for a container that is a shape. Disjoint bounds settle the matter without
// looking at a vertex; otherwise the vertices of a shape are tested one by one, and a group is
// judged through its members.
Marks ShapeMarks(const ModelObject& container, const ModelObject& object) {
  Marks marks;
  if (IsShape(object)) {
    if (BoxesApartOnAnyAxis(container.worldBounds, object.worldBounds)) {
      marks.outside = true;
      return marks;
    }
    ForEachFaceVertex(object, [&](const FixedVector3& vertex) {
      // The vertex is rounded to whole units first, so a distance below half a unit can change the
      // answer. A result that is neither inside nor outside leaves both marks as they are.
      const std::int16_t where = ObjectContainsPoint(container, WholePoint(vertex));
      if (where == kPointInside) marks.inside = true;
      if (where == kPointOutside) marks.outside = true;
      // Once both marks are set, further vertices cannot change the answer, so the walk stops.
      return !(marks.inside && marks.outside);
    });
  } else if (IsGroup(object)) {
    marks = CombineMembers(object, [&](const ModelObject& m) { return ObjectContainment(container, m); });
  } else if (object.kind == kKindRoot) {
    marks.outside = true;
  }
  return marks;
}

// Equal extents leave the prism without thickness, so ObjectContainment lets it hold nothing.
bool IsFlatPrism(const ModelObject& object) {
  return object.kind == kKindPrism && FixedCompare(object.extent0, object.extent1) == 0;
}

// Widens the corners by the face vertices of a shape, or of the shapes among a group's members at
// any depth. The children held by a shape are not visited, and an object without usable vertices
// leaves the corners alone.
void GrowTreeBounds(const ModelObject& object, FixedVector3& min, FixedVector3& max) {
  if (IsShape(object)) {
    ForEachFaceVertex(object, [&](const FixedVector3& v) {
      min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
      max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
      return true;
    });
  } else if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) GrowTreeBounds(*ChildAt(object, i), min, max);
  }
}

// A copy of the children list, which re-filing changes underneath.
ArrayPtr ChildrenCopy(const ModelObject& object) {
  ArrayPtr copy(NewArrayOf<ModelObject*>(4));
  if (copy == nullptr) return nullptr;
  for (std::int32_t i = 0; i < ChildCount(object); ++i)
    if (AppendValue(*copy, ChildAt(object, i)) < 0) return nullptr;
  return copy;
}

}  // namespace

// The old container is known only from the object's own field, so the object is taken out before
// it is inserted elsewhere.
void ReparentObject(ModelObject& object, ModelObject& container) {
  if (object.container != nullptr) RemoveFromContainer(*object.container, object);
  (void)InsertIntoContainer(container, object);
}

// Returns the live list, not a copy: re-filing an object changes it while the caller holds it.
DynamicArray* ContainingSpaceChildren(const ModelObject& object) {
  const ModelObject* space = ContainingShape(object);
  return space == nullptr ? nullptr : space->children;
}

// Compares the squared distance of the centres with the squared sum of the radii, which avoids a
// square root. Spheres that just touch do not overlap: radii 3 and 4 with centres 7 apart compare
// 49 with 49 and give 0. Without render data on both sides the answer is also 0.
std::int16_t BoundingSpheresOverlap(const ModelObject& a, const ModelObject& b) {
  const ShortBox& p = a.worldBounds;
  const ShortBox& q = b.worldBounds;
  if (RangesApart(p.min.x, p.max.x, q.min.x, q.max.x) && RangesApart(p.min.y, p.max.y, q.min.y, q.max.y) &&
      RangesApart(p.min.z, p.max.z, q.min.z, q.max.z))
    return 0;
  if (a.renderData == nullptr || b.renderData == nullptr) return 0;
  const ShortVector3& c = a.renderData->worldCentre;
  const ShortVector3& d = b.renderData->worldCentre;
  // Differences of 16-bit coordinates reach 65535, whose square no longer fits a signed 32-bit
  // integer, so the sums are kept in 64 bits.
  const std::int64_t dx = std::int64_t{c.x} - d.x;
  const std::int64_t dy = std::int64_t{c.y} - d.y;
  const std::int64_t dz = std::int64_t{c.z} - d.z;
  const std::int64_t reach = std::int64_t{a.renderData->radius} + b.renderData->radius;
  return dx * dx + dy * dy + dz * dz < reach * reach ? 1 : 0;
}

// Reduces the marks to one of three answers, and calls itself for the members when either side is
// a group. An object never contains itself, which lets callers test an object against a list that
// includes it.
std::int16_t ObjectContainment(const ModelObject& container, const ModelObject& object) {
  if (&container == &object || IsFlatPrism(container)) return kNotContained;
  Marks marks;
  if (IsShape(container)) {
    marks = ShapeMarks(container, object);
  } else if (IsGroup(container)) {
    // A group does not count as the holder of its own direct member, so a member's search for a
    // container passes over its group.
    if (object.container == &container) return kNotContained;
    marks = CombineMembers(container, [&](const ModelObject& m) { return ObjectContainment(m, object); });
  } else if (container.kind == kKindRoot) {
    marks.inside = true;
  }
  // With neither mark set, as when no vertex was judged inside or outside, the answer is wholly
  // contained.
  if (marks.inside && marks.outside) return kPartlyContained;
  return marks.outside ? kNotContained : kWhollyContained;
}

// Finds where the object belongs without moving it. The root answers with itself, a group with the
// first member that finds a container, and a shape by searching from its present space. Null means
// that no place was found.
ModelObject* InnermostContainer(ModelObject& object) {
  if (object.kind == kKindRoot) return &object;
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i)
      if (ModelObject* found = InnermostContainer(*ChildAt(object, i)); found != nullptr) return found;
    return nullptr;
  }
  if (!IsShape(object)) return nullptr;
  ModelObject* space = ContainingShape(object);
  if (space == nullptr || space == &object) return nullptr;
  // Up while the object has left the shape...
  if (space->kind != kKindRoot && ObjectContainment(*space, object) == kNotContained) {
    while (space->kind != kKindRoot) {
      ModelObject* next = ContainingShape(*space);
      if (next == nullptr) break;
      space = next;
      if (space->kind == kKindRoot || ObjectContainment(*space, object) == kWhollyContained) break;
    }
  }
  // ...then down into the first child that wholly holds it, and so on.
  for (bool descended = true; descended;) {
    descended = false;
    // Each hit goes one level deeper and restarts with that child's own children, so the search
    // ends when no child wholly holds the object. Among several that do, the first in list order
    // wins.
    for (std::int32_t i = 0; i < ChildCount(*space); ++i) {
      ModelObject* child = ChildAt(*space, i);
      if (ObjectContainment(*child, object) == kWhollyContained) {
        space = child;
        descended = true;
        break;
      }
    }
  }
  return space;
}

// Brings the object's children in line with its present position: children completely outside go
// to its container, then siblings wholly inside come in. Partial overlap moves nothing in either
// direction, so a straddling child stays and a straddling sibling is not taken.
void AdoptContainedObjects(ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) AdoptContainedObjects(*ChildAt(object, i));
    return;
  }
  if (!IsShape(object)) return;
  if (object.container != nullptr) {
    // Runs from the end because each move removes an entry, which would make a forward loop skip
    // the next child.
    for (std::int32_t i = ChildCount(object) - 1; i >= 0; --i) {
      ModelObject* child = ChildAt(object, i);
      if (ObjectContainment(object, *child) == kNotContained) ReparentObject(*child, *object.container);
    }
  }
  DynamicArray* siblings = ContainingSpaceChildren(object);
  for (std::int32_t i = ArrayCountOf(siblings) - 1; i >= 0; --i) {
    ModelObject* other = PointerAt<ModelObject>(siblings, i);
    if (other == nullptr) continue;
    // A group that holds the object (through its own container) stays put.
    bool holdsObject = false;
    // Taking in the group that directly holds the object would place that group beneath its own
    // member and close a loop in the tree.
    for (const ModelObject* g = other; g != nullptr && IsGroup(*g); g = g->container)
      if (g == object.container) holdsObject = true;
    if (holdsObject) continue;
    if (ObjectContainment(object, *other) == kWhollyContained) ReparentObject(*other, object);
  }
}

// Moves the object first and adopts afterwards, because adoption looks at the siblings in the new
// space. A shape without a container is left alone.
void RefileObject(ModelObject& object) {
  if (IsShape(object)) {
    if (object.container == nullptr) return;
    ModelObject* target = InnermostContainer(object);
    if (target != nullptr && target != object.container) ReparentObject(object, *target);
    AdoptContainedObjects(object);
    return;
  }
  if (!IsGroup(object) || ChildCount(object) == 0) return;
  // A group moves as a unit. As soon as one member still belongs in the group's present container
  // the group stays; otherwise the last member's answer decides. If two members answer A and then
  // B, and neither is the present container, the group goes to B.
  ModelObject* target = nullptr;
  for (std::int32_t i = 0; i < ChildCount(object); ++i) {
    target = InnermostContainer(*ChildAt(object, i));
    if (target == object.container) break;
  }
  if (target != nullptr && target != object.container) ReparentObject(object, *target);
  for (std::int32_t i = 0; i < ChildCount(object); ++i) AdoptContainedObjects(*ChildAt(object, i));
}

// Empties a shape by handing its children to the space around it; for a group this is done to each
// member, not to the group itself.
void RefileChildren(ModelObject& object) {
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) RefileChildren(*ChildAt(object, i));
    return;
  }
  if (!IsShape(object)) return;
  ModelObject* space = ContainingShape(object);
  if (space == nullptr) return;
  for (std::int32_t i = ChildCount(object) - 1; i >= 0; --i) ReparentObject(*ChildAt(object, i), *space);
}

std::int16_t GatherIntoGroup(ModelObject& group, const DynamicArray& objects) {
  // The box starts inside out, so the first merged bounds replace it.
  ShortBox box{{kBoundsStart, kBoundsStart, kBoundsStart}, {-kBoundsStart, -kBoundsStart, -kBoundsStart}};
  for (std::int32_t i = 0; i < objects.ArrayCount(); ++i)
    if (const ModelObject* object = PointerAt<ModelObject>(&objects, i); object != nullptr)
      MergeBox(box, object->worldBounds);
  // Each half is shifted apart, so that the sum of two large values cannot
  // leave 16 bits.
  const auto centre = [](std::int16_t low, std::int16_t high) {
    // Each half rounds down on its own, so ends 3 and 5 give 1 + 2 = 3 rather than 4. If nothing
    // was merged, the starting values give 16383 - 16384 = -1.
    return static_cast<Fixed>(((low >> 1) + (high >> 1)) * FixedOne);
  };
  SetObjectTranslation(group,
                       {centre(box.min.x, box.max.x), centre(box.min.y, box.max.y), centre(box.min.z, box.max.z)});
  const ModelObject* first = PointerAt<ModelObject>(&objects, 0);
  // Read before the removal below. The first object's container stands for all of them, so the
  // objects are expected to share it; the group then takes their place there.
  ModelObject* container = first == nullptr ? nullptr : first->container;
  if (container != nullptr) RemoveObjects(*container, objects);
  (void)InsertObjects(group, objects);
  if (container != nullptr) (void)InsertIntoContainer(*container, group);
  return 1;
}

// If no vertex is found, the corners stay inside out, with min above max, which a caller can test
// for.
void ObjectTreeBounds(const ModelObject& object, FixedVector3& min, FixedVector3& max) {
  const Fixed start = kBoundsStart * FixedOne;
  min = {start, start, start};
  max = {-start, -start, -start};
  GrowTreeBounds(object, min, max);
}

// Widens the given corners to cover the root's direct children and returns 1 if that changed them.
// Rounding to whole units comes before the comparison, and on 0 the corners are left untouched.
std::int16_t GrowToModelBounds(const ModelObject& root, FixedVector3& min, FixedVector3& max) {
  if (root.kind != kKindRoot || ChildCount(root) == 0) return 0;
  ShortBox given{WholePoint(min), WholePoint(max)};
  ShortBox all = ChildAt(root, 0)->worldBounds;
  for (std::int32_t i = 1; i < ChildCount(root); ++i) MergeBox(all, ChildAt(root, i)->worldBounds);
  const ShortBox before = given;
  MergeBox(given, all);
  if (given == before) return 0;
  // The grown corners replace the integer parts; the fractions stay.
  const auto whole = [](Fixed v, std::int16_t integer) {
    // The integer goes into the upper 16 bits in two's complement: -3 joined to a fraction of 0.25
    // reads as -2.75.
    return static_cast<Fixed>(static_cast<std::uint32_t>(integer) << 16 | (static_cast<std::uint32_t>(v) & 0xFFFF));
  };
  min = {whole(min.x, given.min.x), whole(min.y, given.min.y), whole(min.z, given.min.z)};
  max = {whole(max.x, given.max.x), whole(max.y, given.max.y), whole(max.z, given.max.z)};
  return 1;
}

// Records links by face index instead of surface pointer, which is the form RestoreFaceLinks links
// from. A null list leaves its kind uncollected, and -1 tells that the object has no surfaces at
// all.
std::int16_t CollectFaceLinks(ModelObject& object, DynamicArray* lists[kFaceLinkKinds]) {
  if (object.surfaces == nullptr) return -1;
  for (std::int32_t face = 0; face < object.surfaces->ArrayCount(); ++face) {
    const Surface* surface = PointerAt<Surface>(object.surfaces, face);
    if (surface == nullptr) continue;
    for (int kind = 0; kind < kFaceLinkKinds; ++kind) {
      const DynamicArray* links = surface->links[kind];
      for (std::int32_t i = 0; i < ArrayCountOf(links); ++i) {
        const SurfaceLink& link = ArrayAt<SurfaceLink>(*links, i);
        if (link.object == nullptr || lists[kind] == nullptr) continue;
        const Surface* partnerSurface = link.surface;
        // The search compares stored pointers, hence the address of a local one. A partner without
        // surfaces is recorded with -1, which RestoreFaceLinks skips.
        const std::int32_t partnerFace =
            link.object->surfaces == nullptr ? -1 : link.object->surfaces->ArrayIndexOf(&partnerSurface);
        const FaceLinkRecord record{link.object, static_cast<std::int16_t>(partnerFace),
                                    static_cast<std::int16_t>(face)};
        // A link that cannot be kept is one the change drops.
        (void)AppendValue(*lists[kind], record);
      }
    }
  }
  return 0;
}

// Applies the recorded indices to the faces as they are now, so the face order on both sides must
// still match that of the collection.
std::int16_t RestoreFaceLinks(ModelObject& object, DynamicArray* const lists[kFaceLinkKinds]) {
  for (int kind = 0; kind < kFaceLinkKinds; ++kind) {
    for (std::int32_t i = 0; i < ArrayCountOf(lists[kind]); ++i) {
      const FaceLinkRecord& record = ArrayAt<FaceLinkRecord>(*lists[kind], i);
      if (record.partner != nullptr && record.partnerFace >= 0)
        LinkObjectFaces(object, record.ownFace, *record.partner, record.partnerFace);
    }
  }
  return 0;
}

// The object is already out of its container when the notice goes out, but still alive, so
// listeners can read it. The reference must not be used after this call.
void DeleteEditableObject(EditableObject& object) {
  if (object.container != nullptr) RemoveFromContainer(*object.container, object);
  NotifyObjectRemoved(object);
  object.Destroy();
}

void DeleteLayerObjects(EditableObject& tree, const LayerListItem* layer) {
  // Deleting a child and re-filing its children both alter the tree's own list. The copy keeps to
  // the children present at the start; grandchildren moved up meanwhile were already handled in
  // the recursion.
  if (const ArrayPtr children = ChildrenCopy(tree); children != nullptr) {
    for (std::int32_t i = 0; i < children->ArrayCount(); ++i)
      if (EditableObject* child = AsEditable(PointerAt<ModelObject>(children.get(), i)); child != nullptr)
        DeleteLayerObjects(*child, layer);
  }
  if (tree.layer != layer || tree.kind == kKindRoot) return;
  // Children of a shape that survived because they are on other layers move to the surrounding
  // space before their holder is destroyed.
  RefileChildren(tree);
  DeleteEditableObject(tree);
}

}  // namespace qc
