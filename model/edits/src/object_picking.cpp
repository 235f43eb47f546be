/*
 * Resolves points and rectangles in a view to objects, by walking the object tree and testing
 * shapes against the outline kept for that view. The walks differ in which child wins:
 * FindObjectAtPoint takes the first match in list order, SelectObjectAtPoint the last. Selection
 * and mouse-down leave their outcome in the objects' hitPart, hitVertex and hitFace fields.
 * HitVertexIndex and HandleDirection read those fields later, so they depend on a hit test having
 * run before them.
 */
#include "model/edits/object_picking.h"

#include "geometry/plane_geometry.h"
#include "model/edits/object_containment.h"
#include "model/render_data/object_render_data.h"
#include "model/edits/view_outlines.h"

namespace qc {

namespace {

// Shapes must hold the placed point this far inside their extremes.
constexpr std::int32_t kPlacementMargin = 6;
constexpr std::uint16_t kLayerLockOrHide = kLayerLock | kLayerHide;
// Combines the codes 1 and 2 that HandleDirection returns for a single extent.
constexpr std::int16_t kBothExtents = 3;

// An object without a layer counts as neither locked nor hidden.
std::uint16_t LayerLockOrHide(const EditableObject& object) {
  return object.layer == nullptr ? 0 : LayerFlags(*object.layer) & kLayerLockOrHide;
}

bool InList(const DynamicArray* list, const EditableObject* object) {
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (PointerAt<const ModelObject>(list, i) == object) return true;
  return false;
}

// The face under the point: -1 without an outline for the view or render data.
std::int16_t FaceUnder(const EditableObject& object, const ViewGeometry& view, LongPoint point, std::int16_t mode,
                       std::int32_t margin) {
  const ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr || object.renderData == nullptr) return -1;
  return HitTestOutlineFaces(*outline, *object.renderData, point, mode, margin);
}

// Looks at the object's own flags alone; callers test the layer separately. An object both locked
// and hidden passes kPickLocked as well as kPickHidden, and an unlisted mode lets everything
// through.
bool PassesMode(const EditableObject& object, std::int16_t mode) {
  const bool locked = (object.ownFlags & kObjectLocked) != 0;
  const bool hidden = (object.ownFlags & kObjectHidden) != 0;
  switch (mode) {
    case kPickLocked:
      return locked;
    case kPickHidden:
      return hidden;
    case kPickFree:
      return !locked && !hidden;
    default:
      return true;
  }
}

bool ContainerIsGroup(const EditableObject& object) {
  return object.container != nullptr && IsGroup(*object.container);
}

// Goes from outline place to world vertex to view plane. A tilted shape's box corners have indices
// past the world vertices, so they report found as false, and the flag is needed because the empty
// point is also a valid position.
FixedPoint VertexInPlane(const EditableObject& object, const ObjectOutline& outline, std::int32_t place,
                         const ViewGeometry& view, bool& found) {
  found = false;
  if (place < 0 || place >= ArrayCountOf(outline.vertexIndices.get())) return {};
  const std::int16_t index = ArrayAt<std::int16_t>(*outline.vertexIndices, place);
  if (index < 0 || index >= ArrayCountOf(object.worldVertices)) return {};
  found = true;
  return ProjectPointToRect(view, kModelToView, ArrayAt<FixedVector3>(*object.worldVertices, index));
}

}  // namespace

// Finds the deepest node that can take in placed at the point. A shape that fails a test ends the
// search of its whole branch, while a node that is neither shape nor root is passed over but its
// children are still searched.
EditableObject* FindObjectAtPoint(EditableObject& node, const EditableObject* placed, const ViewGeometry& view,
                                  LongPoint point, const DynamicArray* skip) {
  if (&node == placed || InList(skip, &node)) return nullptr;
  EditableObject* candidate = nullptr;
  if (IsShape(node)) {
    // The face test sees only the two dimensions of the view, so the extent along the depth axis
    // is compared separately. Without a placed object there is nothing to compare.
    if (placed != nullptr && ContainmentOnAxis(node, *placed, ViewDepthAxis(view)) == kNotContained) return nullptr;
    if (FaceUnder(node, view, point, kFaceInsideMode, kPlacementMargin) < 0) return nullptr;
    if (ContainerIsGroup(node) && node.container == placed) return nullptr;
    candidate = &node;
  } else if (node.kind == kKindRoot) {
    candidate = &node;
  }
  for (std::int32_t i = 0; i < ChildCount(node); ++i) {
    EditableObject* child = AsEditable(ChildAt(node, i));
    if (child == nullptr) continue;
    // A match further down replaces this node, which is returned only when no child accepts the
    // point.
    if (EditableObject* found = FindObjectAtPoint(*child, placed, view, point, skip); found != nullptr) return found;
  }
  return candidate;
}

std::int16_t HitTestObjectTight(const EditableObject& object, LongPoint point, const ViewGeometry& view) {
  if (IsGroup(object) || (ObjectLockFlags(object) & kObjectHidden) != 0) return -1;
  return FaceUnder(object, view, point, kFaceEdgeMode, 0);
}

// Picks the topmost object under the point. hitPart serves as a gate on the way down: a shape that
// is missed closes it, so its children are not visited. The root is the fallback result when
// nothing else is hit.
EditableObject* SelectObjectAtPoint(EditableObject& node, LongPoint point, const ViewGeometry& view,
                                    EditableObject* root, std::int16_t mode) {
  EditableObject* result = nullptr;
  if (IsShape(node)) {
    if (FaceUnder(node, view, point, kFaceInsideMode, 0) >= 0) {
      // Here hitVertex receives a view type, whereas ObjectMouseDown stores an outline place in
      // the same field.
      node.hitVertex = ViewTypeForAxis(view, node.axis);
      node.hitPart = kHitWhole;
      result = &node;
    } else {
      node.hitPart = kHitNothing;
    }
  } else if (node.kind == kKindRoot) {
    node.hitPart = kHitWhole;
    result = &node;
  } else if (IsGroup(node)) {
    node.hitPart = kHitWhole;
  }
  // Children are drawn in list order, so the last one lies on top.
  if (node.hitPart != kHitNothing) {
    for (std::int32_t i = ChildCount(node) - 1; i >= 0; --i) {
      EditableObject* child = AsEditable(ChildAt(node, i));
      if (child == nullptr) continue;
      if (EditableObject* picked = SelectObjectAtPoint(*child, point, view, root, mode); picked != nullptr) {
        node.hitPart = kHitNothing;
        result = picked;
        break;
      }
    }
  }
  // Checked after the children, so a locked or hidden shape drops only itself and a child picked
  // inside it still stands.
  if (result == &node && IsShape(node) && node.hitPart == kHitWhole &&
      (LayerLockOrHide(node) != 0 || !PassesMode(node, mode))) {
    node.hitPart = kHitNothing;
    result = nullptr;
  }
  if (IsGroup(node)) {
    // A picked direct member hands the selection to its group. With nested groups this repeats at
    // each level, so the outermost group is returned. An object deeper inside a member shape has
    // another container and stays selected itself.
    if (result != nullptr && result->container == &node) {
      result->hitPart = kHitNothing;
      node.hitPart = kHitWhole;
      result = &node;
    } else {
      node.hitPart = kHitNothing;
    }
  } else if (node.kind == kKindRoot) {
    node.hitPart = kHitNothing;
  }
  return result;
}

// Records on the object what was hit and returns the same kind of code. For a vertex or edge hit,
// planePoint is moved exactly onto it.
std::int16_t ObjectMouseDown(EditableObject& object, LongPoint point, FixedPoint& planePoint,
                             const ViewGeometry& view) {
  if (IsGroup(object)) {
    object.hitVertex = -1;
    object.hitFace = -1;
    // A group has no outline test of its own here: it is hit as a whole as soon as one child
    // yields a selectable object.
    for (std::int32_t i = 0; i < ChildCount(object); ++i) {
      EditableObject* child = AsEditable(ChildAt(object, i));
      if (child != nullptr && SelectObjectAtPoint(*child, point, view, &object, kPickFree) != nullptr)
        return kHitWhole;
    }
    return kHitNothing;
  }
  if (object.kind == kKindRoot) {
    object.hitVertex = -1;
    object.hitFace = -1;
    return kHitNothing;
  }
  if (!IsShape(object)) return kHitNothing;
  if ((ObjectLockFlags(object) & (kObjectLocked | kObjectHidden)) != 0) return kHitNothing;
  const ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr) return kHitNothing;
  // Classification may move the point onto a vertex, and the face tests below must use that moved
  // position.
  LongPoint at = point;
  std::int16_t place = -1;
  const std::int16_t code = ClassifyOutlineHit(*outline, at, place, object.form);
  object.hitVertex = place;
  std::int16_t result = kHitNothing;
  switch (code) {
    // Without a vertex or edge of the outline, faces decide. Faces seen edge-on are tried first
    // because they are thin lines that a facing face would otherwise cover.
    case kOutlineMissed:
    case kOutlineInside:
      object.hitPart = kHitWhole;
      object.hitFace = HitTestObjectTight(object, at, view);
      if (object.hitFace >= 0) {
        object.hitPart = kHitSideEdge;
      } else {
        object.hitFace = FaceUnder(object, view, at, kFaceInsideMode, 0);
      }
      result = object.hitFace < 0 ? kHitNothing : object.hitPart;
      break;
    case kOutlineVertex: {
      object.hitFace = HitTestObjectTight(object, at, view);
      object.hitPart = kHitCapVertex;
      bool found = false;
      const FixedPoint vertex = VertexInPlane(object, *outline, place, view, found);
      if (found) planePoint = vertex;
      result = kHitCapVertex;
      break;
    }
    case kOutlineEdge:
    case kOutlineSideEdge: {
      object.hitFace = HitTestObjectTight(object, at, view);
      const std::int32_t count = ArrayCountOf(outline->vertexIndices.get());
      bool foundA = false;
      bool foundB = false;
      const FixedPoint a = VertexInPlane(object, *outline, place, view, foundA);
      // The edge runs from place to the following corner, wrapping at the end. The count test
      // avoids a modulo by zero.
      const FixedPoint b = VertexInPlane(object, *outline, count == 0 ? 0 : (place + 1) % count, view, foundB);
      if (foundA && foundB) {
        // The projection is used as an offset from planePoint to the line, so it is added and not
        // assigned.
        const FixedPoint move = ProjectPointOnLineFixed(planePoint.x, planePoint.y, a.x, a.y, b.x, b.y);
        planePoint = {FixedAdd(planePoint.x, move.x), FixedAdd(planePoint.y, move.y)};
      }
      // The outline code is stored directly as a hit part, so the edge values of both sets must
      // stay equal.
      object.hitPart = code;
      result = code;
      break;
    }
    default:
      break;
  }
  // A member of a group is never selected alone: its group is.
  if (ContainerIsGroup(object)) object.hitPart = kHitNothing;
  // Only hitPart is cleared for a group member; the returned code still tells the caller that
  // something was hit.
  return result;
}

// container is both input and output: the first accepted object fixes it, and later ones are added
// only if they share it, so the list holds siblings.
void HitTestObjectRect(EditableObject& node, DynamicArray& list, const ScreenRect& rect, ModelObject*& container,
                       const ViewGeometry& view, std::int16_t mode) {
  if (node.kind != kKindRoot) {
    const ObjectOutline* outline = OutlineForView(node, view);
    if (outline == nullptr) return;
    const ScreenRect& b = outline->viewBounds;
    // y grows upwards in these rectangles, so top is the larger value. Touching an edge of the
    // rectangle is not enough.
    const bool inside = b.left > rect.left && b.right < rect.right && b.top < rect.top && b.bottom > rect.bottom;
    if (LayerLockOrHide(node) == 0 && !ContainerIsGroup(node) && inside && PassesMode(node, mode)) {
      if (container == nullptr) container = node.container;
      if (node.container == container) {
        ModelObject* object = &node;
        static_cast<void>(AppendValue(list, object));
      }
      // An object that lies fully inside stands for its contents, so its children are not
      // examined.
      return;
    }
    if (b.right < rect.left || b.left > rect.right || b.bottom > rect.top || b.top < rect.bottom) return;
  }
  // Once a container is fixed, objects further down cannot belong to the selection level, so the
  // descent stops.
  if (container != nullptr) return;
  for (std::int32_t i = 0; i < ChildCount(node); ++i)
    if (EditableObject* child = AsEditable(ChildAt(node, i)); child != nullptr)
      HitTestObjectRect(*child, list, rect, container, view, mode);
}

std::int16_t HitVertexIndex(const EditableObject& object, const ViewGeometry& view) {
  const std::int16_t type = ViewType(view);
  if (type != kViewBottom && type != kViewFront && type != kViewLeft) return object.hitVertex;
  // Cap outlines run backwards in these views.
  const auto n = static_cast<std::int16_t>(ArrayCountOf(object.outline));
  // Reversing n vertices sends place i to n - 1 - i: with n = 6, place 1 becomes 4.
  if (object.hitPart == kHitCapVertex) return static_cast<std::int16_t>(n - 1 - object.hitVertex);
  // A reversed edge starts at its former end, so it shifts by one more: with n = 6, edge 1 from
  // place 1 to 2 becomes edge 3. The closing edge 5 gives -1 and wraps to 5.
  const auto index = static_cast<std::int16_t>(n - (object.hitVertex + 2));
  return index < 0 ? static_cast<std::int16_t>(n - 1) : index;
}

// Returns 1 for extent0, 2 for extent1 or 3 for both. Seen from the top, the higher end is the one
// facing the viewer: extents 10 and 0 give 1 there and 2 from the bottom. Equal extents count as
// extent0 not being higher.
std::int16_t HandleDirection(const EditableObject& object, const ViewGeometry& view) {
  const bool firstHigher = FixedCompare(object.extent0, object.extent1) > 0;
  const std::int16_t type = ViewTypeForAxis(view, object.axis);
  if (type == kViewTop) return firstHigher ? 1 : 2;
  if (type == kViewBottom) return firstHigher ? 2 : 1;
  if (type < kViewFront || type > kViewLeft) return kBothExtents;
  // In a single-tip outline place 2 is the tip, and the other places belong to the base or a slope
  // leading to the tip.
  if (object.form == kFormPointed || object.form == kFormRounded) return object.hitVertex == 2 ? 1 : 2;
  if (object.hitVertex == 0) return firstHigher ? 1 : 2;
  if (object.hitVertex == 2) return firstHigher ? 2 : 1;
  // Places 1 and 3 are the sides between the two ends, so neither extent is singled out.
  return kBothExtents;
}

}  // namespace qc
