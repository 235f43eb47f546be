// The box of an object's whole subtree in one view: its own outline's box
// united with those of everything below it. An object's own bounds cover
// its own faces only (a room's contents may stand partly outside it, a
// group's bounds only its members' own shapes), so a drawing that is to pass
// over a subtree lying outside the view needs a box of its own. A container
// keeps its children's boxes side by side, which a redraw reads without
// touching the children. Kept per view, made on first use and made again
// after a change below the object marked it stale: the outline upkeep and
// every child joining or leaving a container mark the chain above them.
#pragma once

#include <cstdint>

#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "geometry/view_geometry.h"

namespace qc {

class EditableObject;
class ModelObject;

// What a child's box says: the drawing passes over the child without a
// look (not an editable object), nothing of its subtree has an outline, the
// box holds every outline of it, or its box could not be kept (memory ran
// out) and it must be visited.
inline constexpr std::int16_t kSubtreeNotDrawn = 0;
inline constexpr std::int16_t kSubtreeEmpty = 1;
inline constexpr std::int16_t kSubtreeBoxed = 2;
inline constexpr std::int16_t kSubtreeUnbounded = 3;

struct SubtreeBox {
  ScreenRect box{};  // model units in the view plane, vertical axis up, as an outline's viewBounds
  std::int16_t shows = kSubtreeEmpty;
  const ModelObject* object = nullptr;  // whose box it is; not owned
};

struct SubtreeBounds {
  SubtreeBox whole;     // the object's own outline and every child's box
  ArrayPtr childBoxes;  // SubtreeBox per child, in the children's order
  std::int16_t stale = 1;
};

// Marks the object's boxes stale in every view, and those of every
// container above it.
void MarkSubtreeBoundsStale(ModelObject& object);
// The object's boxes in the view, one per child in the children's order,
// made again when stale or when its children were reordered in place; null
// when it has no children, or when memory ran out (its children are then
// visited).
const SubtreeBounds* CurrentSubtreeBounds(EditableObject& object, const ViewGeometry& view);
// Frees the object's boxes of the view.
void FreeSubtreeBounds(EditableObject& object, const ViewGeometry& view);

// Whether anything of the box may show in the view: what an outline's
// viewBounds would answer for the outline that does.
inline bool SubtreeMayShow(const ViewGeometry& view, const SubtreeBox& box) {
  return box.shows == kSubtreeUnbounded || (box.shows == kSubtreeBoxed && ViewRectOverlaps(view, box.box) != 0);
}

}  // namespace qc
