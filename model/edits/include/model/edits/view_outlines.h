// The upkeep of the editable objects' per-view outlines: made when a view
// opens, freed when it closes, reselected and marked stale when the
// geometry changes; each change marks the subtree boxes above the object
// stale (subtree_bounds.h). Features keep outlines of their own, which the
// object editors provide through FeatureViewServices.
#pragma once

#include <cstdint>

#include "framework/typed_array.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_outline.h"
#include "model/surfaces/surface.h"

namespace qc {

class SurfaceFeature;

// The surface flags that say a side keeps a feature list.
inline constexpr std::uint16_t kFeatureListMask = kFeatureListSide0 | (kFeatureListSide0 << 1) | (kFeatureListSide0 << 2);

// What the object editors do for the features of a view.
class FeatureViewServices {
 public:
  virtual ~FeatureViewServices() = default;
  // Makes the feature's outline for the view when it has none.
  virtual void EnsureFeatureOutline(SurfaceFeature& feature, const ViewGeometry& view) = 0;
  virtual void FreeFeatureViewOutline(SurfaceFeature& feature, const ViewGeometry& view) = 0;
  // Marks the feature's outlines stale and rebuilds them.
  virtual void RefreshFeatureOutlines(SurfaceFeature& feature, std::int16_t mode) = 0;
  // Draws the feature in the context's view, or nothing when it is hidden.
  virtual void DrawFeatureInView(SurfaceFeature& feature, ObjectDrawContext& context) = 0;
  // Sets the hit state of the feature's outline in the surface editor (0
  // none, 8 the whole feature). Without the editors' outlines a feature has
  // no hit state, so nothing changes.
  virtual void SetFeatureHit(SurfaceFeature& /*feature*/, std::int16_t /*hit*/) {}
};

// The object editors register their services; without them features have
// no outlines and draw nothing. Not owned.
void SetFeatureViewServices(FeatureViewServices* services);
FeatureViewServices* CurrentFeatureViewServices();

// Runs `visit` on every feature of every surface of the object that keeps
// feature lists, sides 0, 1, 2 in order, each list in order.
template <typename Visit>
void ForEachObjectFeature(const EditableObject& object, Visit&& visit) {
  for (std::int32_t i = 0; i < ArrayCountOf(object.surfaces); ++i) {
    const Surface* surface = PointerAt<Surface>(object.surfaces, i);
    if (surface == nullptr || (surface->flags & kFeatureListMask) == 0) continue;
    for (const DynamicArray* list : surface->features)
      for (std::int32_t k = 0; k < ArrayCountOf(list); ++k)
        if (SurfaceFeature* feature = PointerAt<SurfaceFeature>(list, k); feature != nullptr) visit(*feature);
  }
}

// The object's outline for the view, or null when it has none yet.
ObjectOutline* OutlineForView(const EditableObject& object, const ViewGeometry& view);
// The outline's shape kind; 0 when the object has no outline for the view.
std::int16_t ObjectOutlineKind(const EditableObject& object, const ViewGeometry& view);

// Gives every object of the tree below the root its outline for the view
// (children first; an object that has one keeps it).
void MakeViewOutlines(EditableObject& tree, const ViewGeometry& view);
// Frees the tree's outlines of the view, the features' too.
void FreeViewOutlines(EditableObject& tree, const ViewGeometry& view);
// Updates every outline of the tree (mode 2 reselects their vertices) and
// refreshes the features' outlines.
void RebuildObjectOutlines(EditableObject& tree, std::int16_t mode);
std::int16_t RebuildObjectOutlinesAll(EditableObject& tree);
// After a geometry change: with `all`, and always for box outlines, the
// vertices are chosen again; every outline takes the new bounds and goes
// stale.
void UpdateObjectOutlines(EditableObject& object, bool all);
// 1 for groups and meshes, and for prisms turned off their extrusion axis.
std::int16_t IsTiltedOffAxis(const EditableObject& object);

}  // namespace qc
