/*
 * Keeps one outline per view on each editable object, stored at the view's index. MakeViewOutlines
 * and FreeViewOutlines add and remove a view's outlines over a whole tree, and the rebuild
 * functions refresh them after objects change. Surface features follow along through the
 * registered services, if there are any. Each change also marks the cached subtree bounds stale,
 * so that they are worked out again.
 */
#include "model/edits/view_outlines.h"

#include "geometry/fixed_matrix.h"
#include "geometry/transform.h"
#include "model/objects/model_object.h"

namespace qc {

namespace {

// Null until services are set, so each use tests it first; nothing here deletes it.
FeatureViewServices* gFeatureServices = nullptr;

// Visits everything below an object before the object itself. A child that is not editable is
// skipped together with its subtree.
template <typename Visit>
void ForEachEditableChildFirst(EditableObject& object, Visit&& visit) {
  for (std::int32_t i = 0; i < ChildCount(object); ++i)
    if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr) ForEachEditableChildFirst(*child, visit);
  visit(object);
}

// Lends the object's vertex array by pointer, so the result is valid only while that array is.
OutlineShape ShapeOf(const EditableObject& object) {
  return {object.worldVertices.get(), IsTiltedOffAxis(object) != 0, object.axis, ArrayCountOf(object.outline),
          object.form, object.levels, object.extent0, object.extent1};
}

// Makes room for the view's entry, null entries before it.
bool ReserveEntry(EditableObject& object, std::int16_t index) {
  if (object.viewOutlines == nullptr || index < 0) return false;
  ObjectOutline* none = nullptr;
  while (object.viewOutlines->ArrayCount() <= index)
    if (AppendValue(*object.viewOutlines, none) < 0) return false;
  return true;
}

}  // namespace

void SetFeatureViewServices(FeatureViewServices* services) { gFeatureServices = services; }
FeatureViewServices* CurrentFeatureViewServices() { return gFeatureServices; }

ObjectOutline* OutlineForView(const EditableObject& object, const ViewGeometry& view) {
  return PointerAt<ObjectOutline>(object.viewOutlines.get(), view.viewIndex);
}

std::int16_t ObjectOutlineKind(const EditableObject& object, const ViewGeometry& view) {
  const ObjectOutline* outline = OutlineForView(object, view);
  return outline == nullptr ? 0 : outline->shapeKind;
}

void MakeViewOutlines(EditableObject& tree, const ViewGeometry& view) {
  ForEachEditableChildFirst(tree, [&](EditableObject& object) {
    if (object.kind == kKindRoot || !ReserveEntry(object, view.viewIndex)) return;
    // An outline that already exists is kept, so a repeated call adds only what is lacking.
    if (OutlineForView(object, view) != nullptr) return;
    ObjectOutline* outline = NewObjectOutline();
    if (outline == nullptr) return;
    SetOutlineView(*outline, &view);
    // ReserveEntry has already made this slot, so the result is not checked.
    static_cast<void>(object.viewOutlines->ArraySetAt(view.viewIndex, &outline));
    SelectOutlineVertices(*outline, ShapeOf(object));
    SetOutlineScreenBounds(*outline, object.worldBounds.min, object.worldBounds.max);
    MarkSubtreeBoundsStale(object);
    if (gFeatureServices != nullptr)
      ForEachObjectFeature(object, [&](SurfaceFeature& f) { gFeatureServices->EnsureFeatureOutline(f, view); });
  });
}

void FreeViewOutlines(EditableObject& tree, const ViewGeometry& view) {
  ForEachEditableChildFirst(tree, [&](EditableObject& object) {
    // Comes before the root test because a root can have subtree bounds although it gets no
    // outline.
    FreeSubtreeBounds(object, view);
    if (object.kind == kKindRoot) return;
    if (ObjectOutline* outline = OutlineForView(object, view); outline != nullptr) {
      FreeObjectOutline(outline);
      ObjectOutline* none = nullptr;
      static_cast<void>(object.viewOutlines->ArraySetAt(view.viewIndex, &none));
    }
    if (gFeatureServices != nullptr)
      ForEachObjectFeature(object, [&](SurfaceFeature& f) { gFeatureServices->FreeFeatureViewOutline(f, view); });
  });
  // Inside the tree this view's bounds are already gone; the marking is for the containers above,
  // whose boxes still include the freed outlines.
  MarkSubtreeBoundsStale(tree);
}

// Mode 2 selects the vertices anew for every outline, other modes only for box outlines. The root
// has no outlines of its own, so the work goes straight to its children.
void RebuildObjectOutlines(EditableObject& tree, std::int16_t mode) {
  if (tree.kind != kKindRoot) {
    UpdateObjectOutlines(tree, mode == 2);
    if (gFeatureServices != nullptr)
      ForEachObjectFeature(tree, [&](SurfaceFeature& f) { gFeatureServices->RefreshFeatureOutlines(f, mode); });
  }
  for (std::int32_t i = 0; i < ChildCount(tree); ++i)
    if (EditableObject* child = AsEditable(ChildAt(tree, i)); child != nullptr) RebuildObjectOutlines(*child, mode);
}

std::int16_t RebuildObjectOutlinesAll(EditableObject& tree) {
  RebuildObjectOutlines(tree, 1);
  return 0;
}

// Screen bounds are renewed in all cases, since they depend on the world bounds even when the
// selected vertices stay the same.
void UpdateObjectOutlines(EditableObject& object, bool all) {
  for (std::int32_t i = 0; i < ArrayCountOf(object.viewOutlines.get()); ++i) {
    ObjectOutline* outline = PointerAt<ObjectOutline>(object.viewOutlines.get(), i);
    if (outline == nullptr) continue;
    if (all || outline->shapeKind == kOutlineBox) SelectOutlineVertices(*outline, ShapeOf(object));
    SetOutlineScreenBounds(*outline, object.worldBounds.min, object.worldBounds.max);
    SetOutlineStale(*outline, 1);
  }
  MarkSubtreeBoundsStale(object);
}

// Groups and meshes always count as tilted, and other kinds apart from prisms never do. A prism is
// tilted when it is turned about an axis other than its own.
std::int16_t IsTiltedOffAxis(const EditableObject& object) {
  if (IsGroup(object) || object.kind == kKindMesh) return 1;
  if (object.kind != kKindPrism || object.worldPlacement == nullptr) return 0;
  const FixedVector3& r = object.worldPlacement->rotation;  // about Y, about X, about Z
  // Each case leaves out the turn about the prism's own axis. Since x holds the turn about Y and y
  // the turn about X, AxisX ignores r.y and AxisY ignores r.x; a prism along Z with only r.z set
  // gives 0.
  switch (object.axis) {
    case AxisX:
      return r.x != 0 || r.z != 0 ? 1 : 0;
    case AxisY:
      return r.y != 0 || r.z != 0 ? 1 : 0;
    case AxisZ:
      return r.x != 0 || r.y != 0 ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace qc
