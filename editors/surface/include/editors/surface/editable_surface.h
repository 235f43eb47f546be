// A surface and its features while the surface editor edits them: opening
// and closing the surface (every feature then has its editor points and
// outline), bringing the editor points up to date after a change, drawing
// the face with its three side lists, hit tests and selection over the
// lists of the face shown, and the bounds the editor scrolls over.
//
// Editor points are face-frame points with the owner object's scale and
// shear applied, so that the face shows at its true proportions.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_feature.h"
#include "editors/surface/feature_outline.h"

namespace qc {

// Lock filters of the hit tests and the rectangle selection.
inline constexpr std::int16_t kLockOnlyLocked = 1;
inline constexpr std::int16_t kLockOnlyHidden = 2;
inline constexpr std::int16_t kLockOnlyFree = 4;
inline constexpr std::int16_t kLockAny = 7;

FeatureOutline* FeatureOutlineOf(const EditableFeature& feature);
FeatureOutline* SurfaceOutlineOf(const EditableSurface& surface);

// Makes the surface's outline in the view and every feature's.
void OpenSurfaceForEditing(EditableSurface& surface, const ViewGeometry& view);
// Frees them again; the features stay.
void CloseSurfaceEditing(EditableSurface& surface);
void OpenFeatureOutline(EditableFeature& feature, const ViewGeometry& view);
void CloseFeatureOutline(EditableFeature& feature);

// An editor point of a face-frame point, and back.
FixedPoint EditorPointOfFacePoint(const Surface& surface, FixedPoint point);
FixedPoint FacePointOfEditorPoint(const Surface& surface, FixedPoint point);

// The surface's editor points (when it is open) and every feature's.
void RefreshSurfaceOutlines(EditableSurface& surface, std::int16_t stale);
// The feature's view outlines go stale (with a non-zero word) and its
// editor points follow its outline.
void RefreshEditorFeatureOutlines(EditableFeature& feature, std::int16_t stale);

// The surface outline, then lists 0, 1 and 2 in order: a later feature
// covers an earlier one. Hidden features are left out.
void DrawSurfaceWithFeatures(EditableSurface& surface);
void DrawEditableFeature(EditableFeature& feature);
void DrawSurfaceHandles(EditableSurface& surface);
void DrawEditableFeatureHandles(EditableFeature& feature);
std::int16_t DrawFeatureDragRubberBand(EditableFeature& feature, ScreenPoint start, ScreenPoint current,
                                       std::int32_t flags);
std::int16_t DrawFeatureScaleRubberBand(EditableFeature& feature, ScreenPoint anchor, Fixed sx, Fixed sy);
std::int16_t DrawFeatureRotateRubberBand(EditableFeature& feature, ScreenPoint anchor, std::int16_t degrees);
std::int16_t DrawFeatureEdgeRubberBand(EditableFeature& feature, ScreenPoint point);

// The hit state of the feature's editor outline (0 without one).
void SetEditorFeatureHit(EditableFeature& feature, std::int16_t hit);
std::int16_t FeatureHit(const EditableFeature& feature);
std::int16_t FeatureHitIndex(const EditableFeature& feature);
ScreenPoint FeatureAnchor(const EditableFeature& feature, std::int16_t mode);

// Mode non-zero brings every feature back into the walk view; mode 0
// clears the bits of every feature's flags.
void ClearFeatureFlags(EditableSurface& surface, std::uint8_t bits, std::int16_t mode);
// Appends every feature of list 1 and of the face shown with no flag set,
// selected (hit 8).
void SelectAllSideFeatures(EditableSurface& surface, DynamicArray& list);
// Appends, selected, the features of list 1 and of the face shown within
// the rectangle (model units, y upward) that the lock filter passes; 1 when
// the surface's outline lies within it.
std::int16_t SelectFeaturesInRect(EditableSurface& surface, DynamicArray& list, const ScreenRect& rect,
                                  std::int16_t lockMode);
EditableSurface* HitTestSurfaceOutline(EditableSurface& surface, ScreenPoint& point, std::int32_t flags,
                                       std::int16_t vertexMode);
// The topmost feature of the face shown or of list 1 under the point (the
// face's from the last, then list 1's), or null; the other face is never hit.
EditableFeature* HitTestSurfaceFeatures(EditableSurface& surface, ScreenPoint& point, FixedPoint& model,
                                        std::int32_t flags, std::int16_t vertexMode, std::int16_t lockMode);
// The feature when its outline is hit and the filter passes it; the model
// point (flat-view units) moves to the vertex, or onto the edge, hit.
EditableFeature* HitTestEditableFeature(EditableFeature& feature, ScreenPoint& point, FixedPoint& model,
                                        std::int32_t flags, std::int16_t vertexMode, std::int16_t lockMode);
std::int16_t FeatureWithinRect(const EditableFeature& feature, const ScreenRect& rect, std::int16_t lockMode);

// The surface's outline with the owner's scale and shear.
void SurfaceBounds(const EditableSurface& surface, FixedPoint& min, FixedPoint& max);
// That widened by every feature's editor points, in whole units: left
// min x, top max y, right max x, bottom min y.
ScreenRect SurfaceAndFeatureBounds(const EditableSurface& surface);
void FeatureEditorBounds(const EditableFeature& feature, FixedPoint& min, FixedPoint& max);

// Runs `visit` on every feature of lists 0, 1, 2 in order.
template <typename Visit>
void ForEachSideFeature(const Surface& surface, Visit&& visit) {
  for (const DynamicArray* list : surface.features)
    for (std::int32_t k = 0; k < ArrayCountOf(list); ++k)
      if (EditableFeature* feature = AsEditableFeature(PointerAt<SurfaceFeature>(list, k))) visit(*feature);
}

}  // namespace qc
