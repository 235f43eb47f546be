/*
 * Caches, for each object and view, a screen box around the object and everything below it.
 * CurrentSubtreeBounds rebuilds an entry on demand, calling itself through WholeBoxOf for children
 * that have children of their own. MarkSubtreeBoundsStale must follow a change to an outline,
 * since the cache notices by itself only a changed child list.
 */
#include "model/edits/subtree_bounds.h"

#include <algorithm>

#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"

namespace qc {

namespace {

constexpr std::int32_t kSubtreeGrowStep = 4;
constexpr std::int32_t kChildBoxGrowStep = 8;

// Vertical axis up: top is the larger end. Any box an outline overlaps, the
// union overlaps too, whichever way round the parts lie.
ScreenRect Unite(const ScreenRect& a, const ScreenRect& b) {
  // Tops 10 and 7 with bottoms 2 and -1 unite to top 10 and bottom -1.
  return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Unbounded wins over everything and stays, while parts that are empty or not drawn add nothing.
// The first real box is copied, as there is no earlier box to unite it with.
void Take(SubtreeBox& into, const SubtreeBox& part) {
  if (into.shows == kSubtreeUnbounded || part.shows == kSubtreeNotDrawn || part.shows == kSubtreeEmpty) return;
  if (part.shows == kSubtreeUnbounded) {
    into.shows = kSubtreeUnbounded;
  } else {
    into.box = into.shows == kSubtreeBoxed ? Unite(into.box, part.box) : part.box;
    into.shows = kSubtreeBoxed;
  }
}

SubtreeBox OwnBox(const EditableObject& object, const ViewGeometry& view) {
  const ObjectOutline* outline = OutlineForView(object, view);
  return outline == nullptr ? SubtreeBox{} : SubtreeBox{outline->viewBounds, kSubtreeBoxed};
}

// The entry of the view, made when there is none; null when memory runs out.
SubtreeBounds* EntryFor(EditableObject& object, std::int16_t index) {
  if (index < 0) return nullptr;
  if (object.viewSubtrees == nullptr) object.viewSubtrees.reset(NewArrayOf<SubtreeBounds*>(kSubtreeGrowStep));
  DynamicArray* entries = object.viewSubtrees.get();
  if (entries == nullptr) return nullptr;
  SubtreeBounds* none = nullptr;
  // Null entries fill the gap, so that an entry's position equals its view index.
  while (entries->ArrayCount() <= index)
    if (AppendValue(*entries, none) < 0) return nullptr;
  if (SubtreeBounds* bounds = PointerAt<SubtreeBounds>(entries, index); bounds != nullptr) return bounds;
  auto* bounds = new (std::nothrow) SubtreeBounds();
  if (bounds == nullptr) return nullptr;
  if (entries->ArraySetAt(index, &bounds) != kArrayOk) {
    delete bounds;
    return nullptr;
  }
  return bounds;
}

// A childless object needs no cache entry; its own outline is enough. When a child's bounds cannot
// be had, the result is unbounded rather than empty, so that the container's box does not claim to
// cover what it could not measure.
SubtreeBox WholeBoxOf(ModelObject* child, const ViewGeometry& view) {
  EditableObject* editable = child == nullptr ? nullptr : AsEditable(child);
  if (editable == nullptr) return {{}, kSubtreeNotDrawn};
  if (ChildCount(*editable) == 0) return OwnBox(*editable, view);
  const SubtreeBounds* below = CurrentSubtreeBounds(*editable, view);
  return below == nullptr ? SubtreeBox{{}, kSubtreeUnbounded} : below->whole;
}

// Reordering children in place (an undone move back to its old place among
// them) tells the container nothing; a union does not mind the order, but
// the boxes must stand beside their children.
bool InChildrenOrder(const EditableObject& object, const DynamicArray& boxes) {
  const std::int32_t count = ChildCount(object);
  if (boxes.ArrayCount() != count) return false;
  const auto* children = static_cast<ModelObject* const*>(object.children->ArrayData());
  const auto* box = static_cast<const SubtreeBox*>(boxes.ArrayData());
  for (std::int32_t i = 0; i < count; ++i)
    if (box[i].object != children[i]) return false;
  return true;
}

}  // namespace

// Climbs through all containers, because each one's box includes the boxes below it. Objects
// without entries are passed, not treated as the end.
void MarkSubtreeBoundsStale(ModelObject& object) {
  for (ModelObject* reached = &object; reached != nullptr; reached = reached->container) {
    const EditableObject* editable = AsEditable(reached);
    if (editable == nullptr) continue;
    const DynamicArray* entries = editable->viewSubtrees.get();
    for (std::int32_t i = 0; i < ArrayCountOf(entries); ++i)
      if (SubtreeBounds* bounds = PointerAt<SubtreeBounds>(entries, i); bounds != nullptr) bounds->stale = 1;
  }
}

// Null means either that the object has no children or that memory ran out, so a caller must not
// read it as an empty box.
const SubtreeBounds* CurrentSubtreeBounds(EditableObject& object, const ViewGeometry& view) {
  const std::int32_t count = ChildCount(object);
  if (count == 0) return nullptr;
  SubtreeBounds* bounds = EntryFor(object, view.viewIndex);
  if (bounds == nullptr) return nullptr;
  // The flag is cleared only after the child boxes are filled, and the order check catches
  // reordered children that no flag reports.
  if (bounds->stale == 0 && InChildrenOrder(object, *bounds->childBoxes)) return bounds;
  if (bounds->childBoxes == nullptr) bounds->childBoxes.reset(NewArrayOf<SubtreeBox>(kChildBoxGrowStep));
  if (bounds->childBoxes == nullptr || bounds->childBoxes->ArraySetCount(count) != kArrayOk) return nullptr;
  bounds->whole = OwnBox(object, view);
  for (std::int32_t i = 0; i < count; ++i) {
    ModelObject* child = ChildAt(object, i);
    SubtreeBox box = WholeBoxOf(child, view);
    // The child is stored with its box so that InChildrenOrder can later compare the two lists.
    box.object = child;
    ArrayAt<SubtreeBox>(*bounds->childBoxes, i) = box;
    Take(bounds->whole, box);
  }
  bounds->stale = 0;
  return bounds;
}

// The slot is set to null but kept, so the entries of other views stay at their indices.
void FreeSubtreeBounds(EditableObject& object, const ViewGeometry& view) {
  DynamicArray* entries = object.viewSubtrees.get();
  SubtreeBounds* bounds = PointerAt<SubtreeBounds>(entries, view.viewIndex);
  if (bounds == nullptr) return;
  delete bounds;
  SubtreeBounds* none = nullptr;
  static_cast<void>(entries->ArraySetAt(view.viewIndex, &none));  // the index was found
}

}  // namespace qc
