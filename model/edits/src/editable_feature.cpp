/*
 * Edits the features of a surface's faces: their outline vertices and edges, their place in the
 * lists of the sides, and one ObjectOutline per view. Vertex and edge edits arrive in the face's
 * plane and go through the feature's placement into its own frame before the outline changes.
 * Rectangles and circles are then put right by ReshapeFeature, which answers the point's new
 * index, and the calling edit runs RefreshFeature afterwards. That refresh reselects the vertices
 * of the view outlines and passes on to the registered FeatureViewServices.
 */
#include "model/edits/editable_feature.h"

#include <new>

#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/plane_geometry.h"
#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "model/edits/object_geometry_edits.h"
#include "model/surfaces/surface_features.h"
#include "model/edits/object_outline.h"
#include "model/edits/view_outlines.h"

namespace qc {

namespace {

// A feature keeps at least a triangle.
constexpr std::int32_t kMinDeletableCount = 4;
constexpr std::int32_t kViewOutlineGrowStep = 4;

// A feature's outline in a view is its polygon: every vertex, in order.
void SelectAllFeatureVertices(ObjectOutline& outline, const SurfaceFeature& feature) {
  DynamicArray& indices = *outline.vertexIndices;
  const std::int32_t n = ArrayCountOf(feature.worldVertices);
  // When the list cannot take n entries it is emptied, so no positions from an earlier vertex
  // count stay behind.
  if (indices.ArraySetCount(n) != kArrayOk) {
    static_cast<void>(indices.ArraySetCount(0));
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) ArrayAt<std::int16_t>(indices, i) = static_cast<std::int16_t>(i);
  outline.shapeKind = kOutlineCap;
  SetOutlineStale(outline, 1);
}

// The remainder keeps the sign of i, so n is added and the remainder taken again: -1 with n = 4
// gives -1, then 3. n must not be zero.
std::int32_t Wrap(std::int32_t i, std::int32_t n) { return ((i % n) + n) % n; }

std::int32_t FeatureIndexInList(const Surface& surface, const SurfaceFeature& feature, FaceSide side) {
  const DynamicArray* list = surface.features[SideIndex(side)];
  // The list holds pointers, so the search is given the address of a pointer and finds the feature
  // by identity, not by its contents.
  const SurfaceFeature* key = &feature;
  return list == nullptr ? -1 : list->ArrayIndexOf(&key);
}

FixedPoint& VertexAt(SurfaceFeature& feature, std::int32_t i) { return ArrayAt<FixedPoint>(*feature.outline, i); }

// A point of the face's plane in the feature's frame.
FixedPoint ToFeatureFrame(const SurfaceFeature& feature, const FixedPoint& point) {
  return feature.placement == nullptr ? point : InverseTransformPoint2D(*feature.placement, point);
}

FixedPoint ToFacePlane(const SurfaceFeature& feature, const FixedPoint& point) {
  return feature.placement == nullptr ? point : TransformPoint2D(*feature.placement, point);
}

// An offset, unlike a point, loses the placement's translation.
FixedPoint OffsetToFeatureFrame(const SurfaceFeature& feature, const FixedPoint& offset) {
  // With a placement that only shifts by (10, 0), the offset (3, 0) goes to (-7, 0) and the origin
  // to (-10, 0); their difference is (3, 0) again. A rotation of the placement still acts on the
  // offset.
  return PointSub(ToFeatureFrame(feature, offset), ToFeatureFrame(feature, {0, 0}));
}

}  // namespace

void EditableFeature::InitFeature() {
  SurfaceFeature::InitFeature();
  flags = 0;
  viewOutlines.reset(NewArrayOf<ObjectOutline*>(kViewOutlineGrowStep));
  editorPoints.reset();
  editorOutline.reset();
  layer = nullptr;
}

EditableFeature::~EditableFeature() {
  // The array holds plain pointers, so the outlines have to be freed one by one before it goes.
  for (std::int32_t i = 0; i < ArrayCountOf(viewOutlines); ++i) FreeObjectOutline(PointerAt<ObjectOutline>(viewOutlines, i));
}

// The base refresh comes first, because the selection afterwards counts worldVertices. Each view
// outline is selected anew, which also marks it stale, and only then are the services told.
void EditableFeature::RefreshFeature() {
  SurfaceFeature::RefreshFeature();
  for (std::int32_t i = 0; i < ArrayCountOf(viewOutlines); ++i)
    if (ObjectOutline* outline = PointerAt<ObjectOutline>(viewOutlines, i); outline != nullptr)
      SelectAllFeatureVertices(*outline, *this);
  RefreshFeatureOutlines(*this, 1);
}

SurfaceFeature* EditableSurface::NewFeature() { return new (std::nothrow) EditableFeature(); }

void EditableSurface::AddFeature(SurfaceFeature& feature, FaceSide side) {
  Surface::AddFeature(feature, side);
  EditableFeature* editable = AsEditableFeature(&feature);
  // The editor outline hears only of editable features that name this surface as their own once
  // the base class has run.
  if (editorOutline != nullptr && editable != nullptr && feature.surface == this) editorOutline->FeatureAdded(*editable, side);
}

ObjectOutline* FeatureViewOutline(const EditableFeature& feature, const ViewGeometry& view) {
  // A slot not yet appended has to read as null here, since EnsureFeatureViewOutline asks before
  // it lengthens the array.
  return PointerAt<ObjectOutline>(feature.viewOutlines, ViewIndex(view));
}

ObjectOutline* EnsureFeatureViewOutline(EditableFeature& feature, const ViewGeometry& view) {
  const std::int16_t index = ViewIndex(view);
  if (feature.viewOutlines == nullptr || index < 0) return nullptr;
  if (ObjectOutline* outline = FeatureViewOutline(feature, view)) return outline;
  ObjectOutline* none = nullptr;
  // The position in the array is the view's index, so the gap is filled with nulls: index 2 in an
  // empty array appends three. If memory runs out later, these slots simply stay null.
  while (feature.viewOutlines->ArrayCount() <= index)
    if (AppendValue(*feature.viewOutlines, none) < 0) return nullptr;
  ObjectOutline* outline = NewObjectOutline();
  if (outline == nullptr) return nullptr;
  // The outline keeps the view's address without owning it, so the view has to outlive the
  // outline.
  SetOutlineView(*outline, &view);
  static_cast<void>(feature.viewOutlines->ArraySetAt(index, &outline));  // within the count
  SelectAllFeatureVertices(*outline, feature);
  return outline;
}

void FreeFeatureViewOutline(EditableFeature& feature, const ViewGeometry& view) {
  ObjectOutline* outline = FeatureViewOutline(feature, view);
  if (outline == nullptr) return;
  FreeObjectOutline(outline);
  // The slot is cleared, not removed: removal would shift the outlines of later views to wrong
  // indices, and a pointer left here would be freed again by the destructor.
  ObjectOutline* none = nullptr;
  static_cast<void>(feature.viewOutlines->ArraySetAt(ViewIndex(view), &none));  // within the count
}

void SetFeatureHit(SurfaceFeature& feature, std::int16_t hit) {
  if (FeatureViewServices* services = CurrentFeatureViewServices(); services != nullptr)
    services->SetFeatureHit(feature, hit);
}

void RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t stale) {
  if (FeatureViewServices* services = CurrentFeatureViewServices(); services != nullptr)
    services->RefreshFeatureOutlines(feature, stale);
}

// Sides are searched in the order of kFaceSides and the first list holding the feature answers.
std::optional<FaceSide> FeatureSideIndex(const Surface& surface, const SurfaceFeature& feature) {
  for (const FaceSide side : kFaceSides)
    if (FeatureIndexInList(surface, feature, side) >= 0) return side;
  return std::nullopt;
}

std::int32_t FeatureIndexInSide(const Surface& surface, const SurfaceFeature& feature) {
  const std::optional<FaceSide> side = FeatureSideIndex(surface, feature);
  return side ? FeatureIndexInList(surface, feature, *side) : -1;
}

std::int16_t PutFeatureInSide(Surface& surface, SurfaceFeature& feature, FaceSide side, std::int32_t index) {
  surface.AddFeature(feature, side);
  const std::int32_t at = FeatureIndexInList(surface, feature, side);
  if (at < 0) return -1;
  // Moves the feature back from where AddFeature put it: wanted at 1 and found at 4, the step is
  // -3. A negative index, or one at or past the found place, leaves it there.
  if (index >= 0 && index < at) ReorderSurfaceFeature(surface, feature, index - at, side);
  return 0;
}

std::int16_t MoveFeatureToSide(Surface& surface, SurfaceFeature& feature, FaceSide side, std::int32_t index) {
  const std::optional<FaceSide> from = FeatureSideIndex(surface, feature);
  // Both tests come before the removal, so a refusal here leaves the lists untouched. The index
  // then counts in a list the feature has already left, which matters when the side stays the
  // same.
  if (!from || !IsFaceSide(side)) return -1;
  RemoveSurfaceFeature(surface, feature, *from);
  return PutFeatureInSide(surface, feature, side, index);
}

std::int16_t ReorderSurfaceFeature(Surface& surface, SurfaceFeature& feature, std::int32_t step) {
  const std::optional<FaceSide> side = FeatureSideIndex(surface, feature);
  if (!side) return -1;
  // The list clamps the step, so the far steps reach its ends.
  ReorderSurfaceFeature(surface, feature, step, *side);
  return 0;
}

// Takes the offset as it comes, unlike the vertex and edge drags, which first turn it into the
// feature's frame.
std::int16_t MoveEditableFeature(EditableFeature& feature, const FixedPoint& offset) {
  // The placement's translation lies in the face's plane already.
  MoveFeature(feature, offset.x, offset.y);
  return 0;
}

std::int16_t InsertEditableFeatureVertex(EditableFeature& feature, const FixedPoint& point, std::int16_t index) {
  const std::int32_t n = FeaturePointCount(feature);
  const FixedPoint q = ToFeatureFrame(feature, point);
  switch (feature.subkind) {
    case kFeatureRectangle:
      // A rectangle with a fifth corner is a free polygon.
      feature.SetFeatureSubkind(kFeatureFreePolygon);
      [[fallthrough]];
    case kFeatureFreePolygon:
      InsertFeaturePoint(feature, index + 1, q);
      break;
    case kFeatureCircle:
      // Inserted without a refresh: the circle is rebuilt from vertex 0 first.
      if (index + 1 < 0 || index + 1 > n || n >= kMaxWordCount || InsertValue(*feature.outline, index + 1, q) != kArrayOk)
        break;
      ReshapeFeature(feature, {0, 0}, 0);
      feature.RefreshFeature();
      break;
    default:
      break;
  }
  // Success is read from the point count, so a refused insertion answers -1 whichever branch it
  // took. The answer is the index before the new vertex, not the vertex's own.
  return FeaturePointCount(feature) > n ? index : -1;
}

std::int16_t DeleteEditableFeatureVertex(EditableFeature& feature, FixedPoint& point, std::int16_t index) {
  const std::int32_t n = FeaturePointCount(feature);
  if (n < kMinDeletableCount || index < 0 || index >= n) return -1;
  switch (feature.subkind) {
    case kFeatureRectangle:
      feature.SetFeatureSubkind(kFeatureFreePolygon);
      [[fallthrough]];
    case kFeatureFreePolygon:
      // The vertex is read before the deletion, while it still exists, and handed back in the
      // face's plane.
      point = ToFacePlane(feature, VertexAt(feature, index));
      DeleteFeatureVertex(feature, index);
      return FeaturePointCount(feature) < n ? index : -1;
    case kFeatureCircle:
      // Inserting vertex 0 back rebuilds the circle as it was.
      point = ToFacePlane(feature, VertexAt(feature, 0));
      static_cast<void>(feature.outline->ArrayRemoveAt(index));  // the index was checked
      ReshapeFeature(feature, {0, 0}, 0);
      feature.RefreshFeature();
      return 0;
    default:
      return -1;
  }
}

std::int16_t DragFeatureEdge(EditableFeature& feature, const FixedPoint& offset, std::int16_t index) {
  const std::int32_t n = FeaturePointCount(feature);
  if (index < 0 || index >= n) return index;
  FixedPoint d = OffsetToFeatureFrame(feature, offset);
  switch (feature.subkind) {
    case kFeatureFreePolygon:
      MoveFeatureEdge(feature, index, d.x, d.y);
      return index;
    case kFeatureRectangle: {
      // Edges 0 and 2 join corners of one x, 1 and 3 corners of one y: an
      // edge moves only across itself.
      if (index % 2 == 0)
        d.y = 0;
      else
        d.x = 0;
      // Moving the edge's first corner is enough, as the reshape makes both neighbours follow, the
      // edge's other end among them.
      const std::int16_t moved = ReshapeFeature(feature, d, index);
      // A reversed outline names the edge by its other end.
      if (moved != index) index = static_cast<std::int16_t>(moved < 1 ? moved - 1 + n : moved - 1);
      feature.RefreshFeature();
      return index;
    }
    case kFeatureCircle:
      // The first vertex is put at the dragged radius, and the reshape with a zero offset then
      // regenerates the whole circle through it. Wrap lets the last edge end at vertex 0.
      VertexAt(feature, index) = CircleEdgeDragPoint(VertexAt(feature, index), VertexAt(feature, Wrap(index + 1, n)), d);
      index = ReshapeFeature(feature, {0, 0}, index);
      feature.RefreshFeature();
      return index;
    default:
      return index;
  }
}

std::int16_t DragFeatureVertex(EditableFeature& feature, const FixedPoint& offset, std::int16_t index) {
  const FixedPoint d = OffsetToFeatureFrame(feature, offset);
  switch (feature.subkind) {
    case kFeatureFreePolygon:
      MoveFeatureVertex(feature, index, d.x, d.y);
      return index;
    case kFeatureRectangle:
    case kFeatureCircle:
      index = ReshapeFeature(feature, d, index);
      feature.RefreshFeature();
      return index;
    default:
      return index;
  }
}

// Changes only the outline's points; callers refresh afterwards. The answer must replace the
// caller's index, since a reversal or a regenerated circle renumbers the points.
std::int16_t ReshapeFeature(EditableFeature& feature, const FixedPoint& offset, std::int16_t index) {
  if (feature.outline == nullptr) return index;
  switch (feature.subkind) {
    case kFeatureRectangle:
      return ReshapeOutlinePoints(*feature.outline, ReshapeKind::kRectangle, true, offset, index);
    case kFeatureCircle:
      return ReshapeOutlinePoints(*feature.outline, ReshapeKind::kCircle, true, offset, index);
    default: {
      const std::int32_t n = FeaturePointCount(feature);
      // Other outlines ignore the offset and are only turned round when their orientation is 0.
      // The index is mirrored with them: of 5 points, index 1 becomes 3.
      if (n == 0 || PolygonOrientation(*feature.outline) != 0) return index;
      feature.outline->ArrayReverse();
      return static_cast<std::int16_t>(n - index - 1);
    }
  }
}

}  // namespace qc
