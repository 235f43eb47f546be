// The faces of a model object: the surface list indexed by face number (the
// shape's own faces, then one face per slice plane), surfaces made when a
// face first needs one, links between faces of different objects, and the
// slice planes.
#pragma once

#include <cstdint>

#include "model/objects/model_object.h"

namespace qc {

// Kinds of face links, from the surface owner's point of view: 0 sibling (or
// itself), 1 the owner's container, 2 a child of the owner; -1 any kind.
inline constexpr std::int16_t kAnyLinkKind = -1;

// Face counts; -1 where the object has no such faces (see prism.h for the
// prism's own counts).
std::int32_t ShapeFaceCount(const ModelObject& object);
std::int32_t SliceCount(const ModelObject& object);
std::int32_t TotalFaceCount(const ModelObject& object);
// ShapeFaceCount + slice; -1 for the root and unset objects.
std::int32_t SliceFaceIndex(const ModelObject& object, std::int32_t slice);

// The face's surface without making one, or null.
Surface* ExistingObjectSurface(const ModelObject& object, std::int32_t face);
// The face's surface, made (and placed on its face) when missing; null for
// the root, unset objects and faces outside 0 .. TotalFaceCount - 1.
Surface* ObjectSurface(ModelObject& object, std::int32_t face);
// Makes the list when missing and sets its count to n; new entries are null.
void EnsureSurfaceSlots(ModelObject& object, std::int32_t n);

// Takes the surface at entry `index` out of the list and frees it, after
// unlinking it from every partner and every coplanar stack and detaching it
// from its render items. Nothing when the list or the entry is missing.
void DiscardSurfaceEntry(ModelObject& object, std::int32_t index);
// Inserts `count` empty entries at `index`; nothing without a list. All or
// none: 0, or the failure with the list as it was.
[[nodiscard]] std::int16_t InsertEmptySurfaceEntries(ModelObject& object, std::int32_t index, std::int32_t count);
// Pads the list with empty entries up to TotalFaceCount, so that entry edits
// at any face index line up; nothing without a list.
void PadSurfaceSlots(ModelObject& object);

// Links face a of A with face b of B (both surfaces made when missing) unless
// they are linked already in any kind.
void LinkObjectFaces(ModelObject& a, std::int32_t faceA, ModelObject& b, std::int32_t faceB);
// Drops links of one face (face < 0: every face) to the given partner face
// (other null or otherFace < 0: to any surface of other, or to anything).
void UnlinkSurface(ModelObject& object, std::int32_t face, ModelObject* other, std::int32_t otherFace,
                   std::int16_t kind);
// Drops the links whose partner object is not in `partners` (ModelObject*).
void UnlinkObjectFromFaces(ModelObject& object, std::int32_t face, const DynamicArray& partners, std::int16_t kind);
bool HasFaceLinks(const ModelObject& object, const ModelObject* partner, std::int16_t kind);
// Re-resolves the coplanar nodes of every surface (groups: of the subtree).
void RefreshSurfaces(ModelObject& object);

void EnsureSliceList(ModelObject& object);
// Takes ownership of the plane (freed when the lists cannot grow); rebuilds.
void AddObjectSlice(ModelObject& object, Plane* plane);
// Hands the plane back (not freed): 0 (the rebuild's result), -3 when the
// plane is not a slice of the object, 1 for the root, unset objects and
// objects without slices.
[[nodiscard]] std::int16_t RemoveObjectSlice(ModelObject& object, Plane* plane);

}  // namespace qc
