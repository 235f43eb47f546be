/*
 * Turns the outlines of a surface and its features into points for a flat editor view, and passes
 * drawing, hit tests and selection on to the outline objects that hold the screen form. The state
 * sits in the surface and feature themselves, as an owned editorOutline and an editorPoints array.
 * Opening creates both, a refresh fills the points from the model and marks the outlines stale,
 * and closing frees them. Model changes therefore need a refresh before drawing, hit tests or
 * bounds reflect them. Without an outline, drawing does nothing and hit tests report no hit.
 */
#include "editors/surface/editable_surface.h"

#include <algorithm>

#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/plane_geometry.h"
#include "geometry/transform.h"
#include "model/edits/object_outline.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

namespace {

constexpr std::int32_t kEditorPointGrowStep = 4;
// Start value for bounds: a whole part of 32767 is the largest that the 16-bit result of
// SurfaceAndFeatureBounds can hold.
constexpr Fixed kFarModel = 32767 * FixedOne;

// The owner's scale and shear, without its turn and place.
Transform OwnerShape(const Surface& surface) {
  // A surface without an owner, or an owner without a placement, gets the plain reset transform,
  // so its points keep their proportions.
  Transform t;
  ResetTransform(t);
  const Transform* placement = surface.owner != nullptr ? surface.owner->localPlacement.get() : nullptr;
  if (placement != nullptr) {
    SetTransformScale(t, GetTransformScale(*placement));
    SetTransformShear(t, GetTransformShear(*placement));
  }
  return t;
}

// The surface's placement without its translation.
Transform FaceTurn(const Surface& surface) {
  Transform t;
  ResetTransform(t);
  if (surface.placement != nullptr) CopyTransform(t, *surface.placement);
  // The translation has to go: scaling a face that stands away from the owner's origin would
  // otherwise also scale that distance and shift its editor points.
  SetTransformTranslation(t, ZeroVector3);
  return t;
}

FixedPoint Flat(const FixedVector3& p) { return {p.x, p.y}; }

// Gives the target one editor point per source point, in the same order, so that a vertex index
// from a hit test also indexes this array. When the array cannot be resized it is emptied rather
// than left with old points.
void FillEditorPoints(DynamicArray& target, const DynamicArray* source, const Surface& surface,
                      const Transform* placement) {
  const std::int32_t n = ArrayCountOf(source);
  if (target.ArraySetCount(n) != kArrayOk) {
    static_cast<void>(target.ArraySetCount(0));
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    FixedPoint p = ArrayAt<FixedPoint>(*source, i);
    // A feature's outline is in its own frame, and its placement brings it into the face frame
    // first. The surface's outline is already there, so its caller passes null.
    if (placement != nullptr) p = TransformPoint2D(*placement, p);
    ArrayAt<FixedPoint>(target, i) = EditorPointOfFacePoint(surface, p);
  }
}

// A point can move both corners at once, which is what the inverted start bounds rely on: the
// first point becomes min and max together.
void Widen(FixedPoint& min, FixedPoint& max, FixedPoint p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

// The modes are compared as whole values, not as bits. A feature both locked and hidden passes
// modes 1 and 2 but not 4, while 7 and also an unlisted value such as 3 reach the default and pass
// everything.
bool LockFilterPasses(const EditableFeature& feature, std::int16_t lockMode) {
  const std::uint8_t flags = EditableFeatureFlags(feature);
  switch (lockMode) {
    case kLockOnlyLocked:
      return (flags & kFeatureLocked) != 0;
    case kLockOnlyHidden:
      return (flags & kFeatureHidden) != 0;
    case kLockOnlyFree:
      return (flags & (kFeatureLocked | kFeatureHidden)) == 0;
    default:
      return true;
  }
}

// Falls back to the outside face while the surface has no outline or its outline no view.
FaceSide ShownSide(const EditableSurface& surface) {
  const FeatureOutline* outline = SurfaceOutlineOf(surface);
  return outline != nullptr && outline->view != nullptr ? static_cast<FaceSide>(FlatViewSide(*outline->view))
                                                        : kOutsideSide;
}

// Nothing here looks for the feature in the list first, so a caller that starts with a filled list
// has to rule out duplicates itself.
void Select(EditableFeature& feature, DynamicArray& list) {
  SetEditorFeatureHit(feature, kOutlineHitInside);
  EditableFeature* entry = &feature;
  static_cast<void>(AppendValue(list, entry));  // a selection that cannot grow misses the feature
}

}  // namespace

// The cast is unchecked and relies on editorOutline holding nothing but a FeatureOutline. The
// pointer is borrowed and dies when the outline is closed or replaced.
FeatureOutline* FeatureOutlineOf(const EditableFeature& feature) {
  return static_cast<FeatureOutline*>(feature.editorOutline.get());
}

FeatureOutline* SurfaceOutlineOf(const EditableSurface& surface) {
  return static_cast<FeatureOutline*>(surface.editorOutline.get());
}

// Makes the point arrays but does not fill them; RefreshSurfaceOutlines does that. A second call
// replaces the surface's outline, but features that still have one keep it with its earlier view,
// so close the surface before opening it in another view.
void OpenSurfaceForEditing(EditableSurface& surface, const ViewGeometry& view) {
  surface.editorOutline = NewSurfaceOutline(surface, view);
  surface.editorPoints.reset(NewArrayOf<FixedPoint>(kEditorPointGrowStep));
  ForEachSideFeature(surface, [&](EditableFeature& feature) { OpenFeatureOutline(feature, view); });
}

void CloseSurfaceEditing(EditableSurface& surface) {
  surface.editorOutline.reset();
  surface.editorPoints.reset();
  ForEachSideFeature(surface, [](EditableFeature& feature) { CloseFeatureOutline(feature); });
}

void OpenFeatureOutline(EditableFeature& feature, const ViewGeometry& view) {
  // An outline already present stays, with its hit state and editor points.
  if (feature.editorOutline != nullptr) return;
  feature.editorOutline = NewBoundFeatureOutline(feature, view);
  feature.editorPoints.reset(NewArrayOf<FixedPoint>(kEditorPointGrowStep));
}

void CloseFeatureOutline(EditableFeature& feature) {
  feature.editorOutline.reset();
  feature.editorPoints.reset();
}

// Scale and shear belong to the owner's axes, so the point is turned into them, shaped and turned
// back. Say the turn takes x to y and the owner doubles x: face point (0,1) turns to (-1,0), is
// scaled to (-2,0) and turns back to (0,2), so the face stretches along its own y. Flat then drops
// whatever depth the shape added.
FixedPoint EditorPointOfFacePoint(const Surface& surface, FixedPoint point) {
  const Transform shape = OwnerShape(surface);
  const Transform turn = FaceTurn(surface);
  FixedVector3 p{point.x, point.y, 0};
  p = TransformPoint(turn, p);
  p = TransformPoint(shape, p);
  return Flat(InverseTransformPoint(turn, p));
}

FixedPoint FacePointOfEditorPoint(const Surface& surface, FixedPoint point) {
  const Transform shape = OwnerShape(surface);
  const Transform turn = FaceTurn(surface);
  FixedVector3 p{point.x, point.y, 0};
  p = TransformPoint(turn, p);
  // Only the middle step is inverted; the same turn goes around it. In the example above, (0,2)
  // turns to (-2,0), shrinks to (-1,0) and turns back to (0,1).
  p = InverseTransformPoint(shape, p);
  return Flat(InverseTransformPoint(turn, p));
}

void RefreshSurfaceOutlines(EditableSurface& surface, std::int16_t stale) {
  if (surface.editorOutline != nullptr && surface.editorPoints != nullptr) {
    FillEditorPoints(*surface.editorPoints, surface.outline, surface, nullptr);
    SetFeatureOutlineStale(*SurfaceOutlineOf(surface), stale);
  }
  // Runs even when the surface is not open, because the features' outlines in the View windows
  // have to go stale as well.
  ForEachSideFeature(surface, [&](EditableFeature& feature) { RefreshEditorFeatureOutlines(feature, stale); });
}

void RefreshEditorFeatureOutlines(EditableFeature& feature, std::int16_t stale) {
  // Comes before the early return below, so that a feature with no editor outline is still marked
  // in the View windows.
  for (std::int32_t i = 0; i < ArrayCountOf(feature.viewOutlines); ++i)
    if (ObjectOutline* outline = PointerAt<ObjectOutline>(feature.viewOutlines, i); outline != nullptr)
      SetOutlineStale(*outline, stale);
  FeatureOutline* outline = FeatureOutlineOf(feature);
  if (outline == nullptr || feature.surface == nullptr || feature.editorPoints == nullptr) return;
  // Refilled whatever the stale word is; a caller passing 0 changes the points without marking the
  // outline for a rebuild.
  FillEditorPoints(*feature.editorPoints, feature.outline.get(), *feature.surface, feature.placement.get());
  if (const std::optional<FaceSide> side = FeatureSideIndex(*feature.surface, feature))
    outline->sideIndex = static_cast<std::int16_t>(*side);
  // By now the side index follows the list that holds the feature, which is how a move between
  // lists reaches the outline. A feature found in no list keeps its former index.
  SetFeatureOutlineStale(*outline, stale);
}

void DrawSurfaceWithFeatures(EditableSurface& surface) {
  if (FeatureOutline* outline = SurfaceOutlineOf(surface)) DrawFeatureOutline(*outline, 0);
  ForEachSideFeature(surface, [](EditableFeature& feature) { DrawEditableFeature(feature); });
}

void DrawEditableFeature(EditableFeature& feature) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  if (outline == nullptr || (EditableFeatureFlags(feature) & kFeatureHidden) != 0) return;
  DrawFeatureOutline(*outline, (EditableFeatureFlags(feature) & kFeatureLocked) != 0 ? 1 : 0);
}

void DrawSurfaceHandles(EditableSurface& surface) {
  if (FeatureOutline* outline = SurfaceOutlineOf(surface)) DrawFeatureHandles(*outline);
}

void DrawEditableFeatureHandles(EditableFeature& feature) {
  if (FeatureOutline* outline = FeatureOutlineOf(feature)) DrawFeatureHandles(*outline);
}

// The 0 given without an outline reads the same as a drag whose shape may not be kept.
std::int16_t DrawFeatureDragRubberBand(EditableFeature& feature, ScreenPoint start, ScreenPoint current,
                                       std::int32_t flags) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? DrawFeatureDragFeedback(*outline, start, current, flags) : 0;
}

std::int16_t DrawFeatureScaleRubberBand(EditableFeature& feature, ScreenPoint anchor, Fixed sx, Fixed sy) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? DrawFeatureScaleFeedback(*outline, anchor, sx, sy) : 0;
}

std::int16_t DrawFeatureRotateRubberBand(EditableFeature& feature, ScreenPoint anchor, std::int16_t degrees) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? DrawFeatureRotateFeedback(*outline, anchor, degrees) : 0;
}

std::int16_t DrawFeatureEdgeRubberBand(EditableFeature& feature, ScreenPoint point) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? DrawFeatureEdgeFeedback(*outline, point) : 0;
}

void SetEditorFeatureHit(EditableFeature& feature, std::int16_t hit) {
  if (FeatureOutline* outline = FeatureOutlineOf(feature)) SetFeatureOutlineHit(*outline, hit);
}

std::int16_t FeatureHit(const EditableFeature& feature) {
  const FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? FeatureOutlineHit(*outline) : kOutlineHitNone;
}

// Without an outline the answer is -1, the value a new outline starts with, so check for it before
// using the result as an index.
std::int16_t FeatureHitIndex(const EditableFeature& feature) {
  const FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? FeatureOutlineHitIndex(*outline) : -1;
}

ScreenPoint FeatureAnchor(const EditableFeature& feature, std::int16_t mode) {
  const FeatureOutline* outline = FeatureOutlineOf(feature);
  return outline != nullptr ? FeatureDragAnchor(*outline, mode) : ScreenPoint{0, 0};
}

// With a non-zero mode the bits are ignored and the flags are not masked here. Otherwise only the
// given bits go: flags 3 with bits 1 leave 2.
void ClearFeatureFlags(EditableSurface& surface, std::uint8_t bits, std::int16_t mode) {
  ForEachSideFeature(surface, [&](EditableFeature& feature) {
    if (mode != 0) SetFeatureSuppressed(feature, 0);
    else SetEditableFeatureFlags(feature, static_cast<std::uint8_t>(EditableFeatureFlags(feature) & ~bits));
  });
}

// Stricter than the kLockOnlyFree filter, which looks at the locked and hidden bits alone: here
// any flag keeps a feature out. Existing entries of the list stay.
void SelectAllSideFeatures(EditableSurface& surface, DynamicArray& list) {
  for (const FaceSide side : {kOpeningSide, ShownSide(surface)}) {
    const DynamicArray* features = surface.features[SideIndex(side)];
    for (std::int32_t k = 0; k < ArrayCountOf(features); ++k)
      if (EditableFeature* feature = AsEditableFeature(PointerAt<SurfaceFeature>(features, k)))
        if (EditableFeatureFlags(*feature) == 0) Select(*feature, list);
  }
}

// The result speaks of the surface's own outline only and ignores the lock filter; features are
// appended whether it is 0 or 1.
std::int16_t SelectFeaturesInRect(EditableSurface& surface, DynamicArray& list, const ScreenRect& rect,
                                  std::int16_t lockMode) {
  const FeatureOutline* own = SurfaceOutlineOf(surface);
  const std::int16_t result = own != nullptr ? FeatureOutlineWithinRect(*own, rect) : 0;
  for (const FaceSide side : {kOpeningSide, ShownSide(surface)}) {
    const DynamicArray* features = surface.features[SideIndex(side)];
    for (std::int32_t k = 0; k < ArrayCountOf(features); ++k)
      if (EditableFeature* feature = AsEditableFeature(PointerAt<SurfaceFeature>(features, k)))
        if (FeatureWithinRect(*feature, rect, lockMode) != 0) Select(*feature, list);
  }
  return result;
}

EditableSurface* HitTestSurfaceOutline(EditableSurface& surface, ScreenPoint& point, std::int32_t flags,
                                       std::int16_t vertexMode) {
  FeatureOutline* outline = SurfaceOutlineOf(surface);
  if (outline == nullptr) return nullptr;
  return HitTestFeatureOutline(*outline, point, flags, vertexMode) != kOutlineHitNone ? &surface : nullptr;
}

EditableFeature* HitTestSurfaceFeatures(EditableSurface& surface, ScreenPoint& point, FixedPoint& model,
                                        std::int32_t flags, std::int16_t vertexMode, std::int16_t lockMode) {
  for (const FaceSide side : {ShownSide(surface), kOpeningSide}) {
    const DynamicArray* features = surface.features[SideIndex(side)];
    // Backwards, since later features of a list are drawn over earlier ones: of three, index 2 is
    // tried first, and the first hit ends the search.
    for (std::int32_t k = ArrayCountOf(features) - 1; k >= 0; --k)
      if (EditableFeature* feature = AsEditableFeature(PointerAt<SurfaceFeature>(features, k)))
        if (EditableFeature* hit = HitTestEditableFeature(*feature, point, model, flags, vertexMode, lockMode))
          return hit;
  }
  return nullptr;
}

EditableFeature* HitTestEditableFeature(EditableFeature& feature, ScreenPoint& point, FixedPoint& model,
                                        std::int32_t flags, std::int16_t vertexMode, std::int16_t lockMode) {
  FeatureOutline* outline = FeatureOutlineOf(feature);
  // A feature the filter rejects is not tested at all, so its stored hit result stays as it was.
  if (outline == nullptr || !LockFilterPasses(feature, lockMode)) return nullptr;
  const std::int16_t r = HitTestFeatureOutline(*outline, point, flags, vertexMode);
  const std::int32_t n = ArrayCountOf(feature.editorPoints);
  const auto flat = [&](std::int32_t i) {
    // The wrap closes the outline: in a triangle, edge 2 runs from point 2 to point 3 % 3 = 0.
    // Callers check n > 0 first, as the remainder needs it.
    const FixedPoint& p = ArrayAt<FixedPoint>(*feature.editorPoints, i % n);
    return outline->view != nullptr ? FlatViewPoint(*outline->view, p.x, p.y) : p;
  };
  if (r == kOutlineHitVertex && n > 0) {
    model = flat(outline->hitIndex);
  } else if (r == kOutlineHitEdge && n > 0) {
    const FixedPoint a = flat(outline->hitIndex);
    const FixedPoint b = flat(outline->hitIndex + 1);
    const FixedPoint foot = ProjectPointOnLineFixed(model.x, model.y, a.x, a.y, b.x, b.y);
    // The projection is used as an offset from the model point, not as a position: for (3,4) and
    // an edge along the x axis, (0,-4) leads to (3,0).
    model = {FixedAdd(model.x, foot.x), FixedAdd(model.y, foot.y)};
  }
  // A hit inside leaves the model point alone, as does a vertex or edge hit on a feature without
  // editor points.
  return r != kOutlineHitNone ? &feature : nullptr;
}

std::int16_t FeatureWithinRect(const EditableFeature& feature, const ScreenRect& rect, std::int16_t lockMode) {
  const FeatureOutline* outline = FeatureOutlineOf(feature);
  if (outline == nullptr || !LockFilterPasses(feature, lockMode)) return 0;
  return FeatureOutlineWithinRect(*outline, rect);
}

// Reads the model outline rather than editorPoints, so it also works on a surface that is not
// open.
void SurfaceBounds(const EditableSurface& surface, FixedPoint& min, FixedPoint& max) {
  Transform shape;
  ResetTransform(shape);
  const Transform* placement = surface.owner != nullptr ? surface.owner->localPlacement.get() : nullptr;
  if (placement != nullptr) {
    SetTransformScale(shape, GetTransformScale(*placement));
    SetTransformShear(shape, GetTransformShear(*placement));
  }
  // Inverted on purpose, so the first point replaces both corners. An empty outline leaves them
  // inverted, with min at 32767 and max at -32767.
  min = {kFarModel, kFarModel};
  max = {-kFarModel, -kFarModel};
  for (std::int32_t i = 0; i < ArrayCountOf(surface.outline); ++i)
    Widen(min, max, TransformPoint2D(shape, ArrayAt<FixedPoint>(*surface.outline, i)));
}

ScreenRect SurfaceAndFeatureBounds(const EditableSurface& surface) {
  FixedPoint min{};
  FixedPoint max{};
  SurfaceBounds(surface, min, max);
  ForEachSideFeature(surface, [&](const EditableFeature& feature) {
    // Needed because a feature without points has inverted bounds: widening by its min of 32767
    // would push the overall max out to 32767.
    if (ArrayCountOf(feature.editorPoints) == 0) return;
    FixedPoint fmin{};
    FixedPoint fmax{};
    FeatureEditorBounds(feature, fmin, fmax);
    Widen(min, max, fmin);
    Widen(min, max, fmax);
  });
  // The division cuts toward zero, so 2.5 becomes 2 and -2.5 becomes -2; an edge can end up less
  // than one unit inside the true bounds.
  const auto whole = [](Fixed v) { return static_cast<std::int16_t>(v / FixedOne); };
  // With y upward, the top takes the larger y and the bottom the smaller.
  return {whole(min.x), whole(max.y), whole(max.x), whole(min.y)};
}

// Without editor points the result stays inverted, so callers check the count first.
void FeatureEditorBounds(const EditableFeature& feature, FixedPoint& min, FixedPoint& max) {
  min = {kFarModel, kFarModel};
  max = {-kFarModel, -kFarModel};
  for (std::int32_t i = 0; i < ArrayCountOf(feature.editorPoints); ++i)
    Widen(min, max, ArrayAt<FixedPoint>(*feature.editorPoints, i));
}

}  // namespace qc
