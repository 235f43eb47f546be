// Faces that can be seen through: translucent and clear faces, faces whose
// coplanar partners lead into other spaces, and the openings and patches on
// them. What lies behind is rendered first, through a Region narrowed to the
// face's outline, and the face is drawn over it.
//
// Roles and sides: a face of the space being rendered is seen from inside
// (role 0, near side 0); a content's face from outside (role 1, near side
// 2). A pass names a side relative to the viewer: 0 the near side, 1 what
// goes through the face, 2 the far side.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "model/render_data/object_render_data.h"
#include "render/observer.h"
#include "render/region.h"
#include "render/walk_frame.h"

namespace qc {

class SurfaceFeature;

inline constexpr std::int16_t kPassNear = 0;
inline constexpr std::int16_t kPassThrough = 1;
inline constexpr std::int16_t kPassFar = 2;

// Openings looked through inside one another, at most; deeper faces are
// drawn as opaque (a cycle of linked faces need not narrow the Region).
inline constexpr std::int16_t kMaxOpeningDepth = 32;

// What a face looks into: the space behind it (drawn only when the face is
// not covered by its partners), the coplanar partners that lead into the
// spaces beside it (the first linkCount entries of `links`, SurfaceLink),
// and the object at which the space behind stops being drawn.
struct SpaceBehind {
  ObjectRenderData* target = nullptr;
  const DynamicArray* links = nullptr;
  const ObjectRenderData* stopAt = nullptr;
  std::int32_t linkCount = 0;
};

// One pass over a face: for the through pass the face itself with what lies
// behind it (the answer of TraverseOpening), then for every pass the faces
// linked to it and the features on the pass's side. 1 for the other passes.
std::int16_t TraverseSpace(RenderItem& item, Observer& observer, Region* region, std::int16_t ownFaces,
                           std::int16_t pass, RenderTint tint);

// Renders what lies behind face `item` (seen from inside when ownView) and
// draws the face over it; `outerItem` is the face whose traversal this is,
// continued on its far side. 0 when the face's outline is not in `region`.
std::int16_t TraverseOpening(RenderItem& item, Observer& observer, Region* region, std::int16_t ownView,
                             const SpaceBehind& behind, std::uint16_t cover, RenderItem& outerItem,
                             std::int16_t outerOwn, RenderTint tint);

// The same for one feature on a side of the face: what lies behind it is the
// target (when not covered) and the partners of `behind.links` that the
// feature's own list (32-bit indices) names.
std::int16_t TraverseFeatures(SurfaceFeature& feature, Observer& observer, Region* region, std::int16_t ownView,
                              const SpaceBehind& behind, std::uint16_t cover,
                              const DynamicArray* featureLinks, RenderItem& outerItem, std::int16_t outerOwn,
                              RenderTint tint);

// The colours of a face seen through and the tint handed to what lies behind
// it: with blended translucency the tint gathers the face's colour by its
// opacity, and a tint that has become opaque makes the face opaque in its
// colour.
struct FacePaint {
  RGBColor fill;
  RGBColor frame;
  std::uint16_t opacity;
  RenderTint tint;  // for what lies behind; zero without blending
};
FacePaint PaintOfFace(const RenderItem& item, const Observer& observer, std::int16_t ownView, RenderTint tint);

}  // namespace qc
