// Picking in an orthographic view: which object lies under the mouse, what
// of it was hit, which objects a selection rectangle holds, and which shape
// a placed object falls into. Answers are left in the objects' hit state.
// Points are view units (the outlines' points); rectangles are model units
// in the view plane, vertical axis up.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"

namespace qc {

// Pick modes: only locked objects, only hidden ones, only those that are
// neither, or any.
inline constexpr std::int16_t kPickLocked = 1;
inline constexpr std::int16_t kPickHidden = 2;
inline constexpr std::int16_t kPickFree = 4;
inline constexpr std::int16_t kPickAny = 7;

// The innermost shape under the point that a placed object falls into
// (the root when no shape is), or null; `skip` holds object pointers that
// are never answered.
EditableObject* FindObjectAtPoint(EditableObject& node, const EditableObject* placed, const ViewGeometry& view,
                                  LongPoint point, const DynamicArray* skip);
// The face whose edge-on edge lies under the point, or -1; groups and
// hidden objects have none.
std::int16_t HitTestObjectTight(const EditableObject& object, LongPoint point, const ViewGeometry& view);
// The object the click picks (a group for its members), the root when it
// misses everything, or null; `root` is handed on unread.
EditableObject* SelectObjectAtPoint(EditableObject& node, LongPoint point, const ViewGeometry& view,
                                    EditableObject* root, std::int16_t mode);
// What a press on a selected object hit: its part code, 0 for nothing. A
// vertex puts the vertex into `planePoint` (model units in the view plane);
// an edge moves `planePoint`, the press in that plane, onto the edge.
std::int16_t ObjectMouseDown(EditableObject& object, LongPoint point, FixedPoint& planePoint,
                             const ViewGeometry& view);
// Appends to `list` the objects wholly inside the rectangle, all of one
// container: the first one met, kept in `container`.
void HitTestObjectRect(EditableObject& node, DynamicArray& list, const ScreenRect& rect, ModelObject*& container,
                       const ViewGeometry& view, std::int16_t mode);
// The hit vertex in the object's own outline numbering.
std::int16_t HitVertexIndex(const EditableObject& object, const ViewGeometry& view);
// Which extent a grabbed handle moves: 1, 2, or 3 for both.
std::int16_t HandleDirection(const EditableObject& object, const ViewGeometry& view);

}  // namespace qc
