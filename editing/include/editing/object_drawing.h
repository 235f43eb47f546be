// Drawing model objects in an orthographic view, on the drawing layer's
// current port: the faces of every visible shape that face the viewer in
// the object's colour (or its layer's), their surface features on top, the
// handles of selected objects and the inverting vertex marks of a drag.
// Each drawer rebuilds a stale outline first.
#pragma once

#include <cstdint>

#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_outline.h"

namespace qc {

// The drawing's view of one object in one view.
ObjectDrawContext MakeObjectDrawContext(const EditableObject& object, const ViewGeometry& view);

// The object and all its children, in list order; hidden objects (own flag
// or layer) draw nothing, groups and the root only their children. A child
// whose subtree box misses the view is passed over: nothing of it would
// show.
void DrawObjectTree(EditableObject& object, const ViewGeometry& view);
// The square handles at the outline's vertices and the outline filled with
// the dot pattern, both inverting; nothing for locked or hidden objects.
void DrawObjectHandles(EditableObject& object, const ViewGeometry& view);
// The outline's vertex marks, inverting: drawn twice they are gone.
void DrawObjectOutlineXor(EditableObject& object, const ViewGeometry& view);

// The outline's faces when it lies in the visible part of the view.
void DrawOutlineFilled(ObjectOutline& outline, ObjectDrawContext& context);
// The faces that face the viewer, with their features; every face when none
// does. `origin` is the view's scroll origin.
void DrawOutlineFaces(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint origin,
                      ObjectDrawContext& context);
void DrawOutlineHandles(ObjectOutline& outline, const ObjectDrawContext& context);
void DrawOutlineMarks(const ObjectOutline& outline);

}  // namespace qc
