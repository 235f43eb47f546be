// The screen form of one outline in the surface editor's flat view: the
// edited surface's own or one of its features'. It keeps the outline in
// view pixels (x mirrored on the inside face), its model bounds and centre
// and the state of the last hit test; it draws the outline filled by
// opacity (or textured), inverting handles on its vertices, and the
// rubber bands that follow a move, a reshape, a scale and a turn.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_feature.h"

namespace qc {

// Hit results of an outline.
inline constexpr std::int16_t kOutlineHitNone = 0;
inline constexpr std::int16_t kOutlineHitVertex = 1;
inline constexpr std::int16_t kOutlineHitEdge = 2;
inline constexpr std::int16_t kOutlineHitInside = 8;

// Opacity bands of features and surfaces.
inline constexpr std::uint16_t kClearBelow = 0x1000;
inline constexpr std::uint16_t kOpaqueFrom = 0xF000;

// The model bounds of an outline: whole units, y upward.
struct OutlineBounds {
  std::int16_t minX = 0;
  std::int16_t minY = 0;
  std::int16_t maxX = 0;
  std::int16_t maxY = 0;
};

class FeatureOutline : public EditorOutline {
 public:
  // A feature added to the open surface whose outline this is gets one in
  // the same view, bound to it on that side.
  void FeatureAdded(EditableFeature& feature, FaceSide side) override;

  std::vector<LongPoint> screenPoints;  // view pixels from the model origin, y down
  EditableSurface* owner = nullptr;
  EditableFeature* feature = nullptr;  // null: the surface's own outline
  const ViewGeometry* view = nullptr;
  LongPoint centre{0, 0};
  OutlineBounds bounds{};
  std::int16_t hitIndex = -1;
  std::int16_t sideIndex = 1;
  std::int16_t hitResult = kOutlineHitNone;
  std::int16_t stale = 1;
};

// The outline of the surface itself, or of the feature (owner its
// surface, its side list as side index), in the view.
std::unique_ptr<FeatureOutline> NewSurfaceOutline(EditableSurface& surface, const ViewGeometry& view);
std::unique_ptr<FeatureOutline> NewBoundFeatureOutline(EditableFeature& feature, const ViewGeometry& view);

inline void SetFeatureOutlineStale(FeatureOutline& outline, std::int16_t stale) { outline.stale = stale; }
inline void SetFeatureOutlineHit(FeatureOutline& outline, std::int16_t hit) { outline.hitResult = hit; }
inline std::int16_t FeatureOutlineHit(const FeatureOutline& outline) { return outline.hitResult; }
inline void SetFeatureOutlineMode(FeatureOutline& outline, std::int16_t side) { outline.sideIndex = side; }
inline std::int16_t FeatureOutlineMode(const FeatureOutline& outline) { return outline.sideIndex; }
inline std::int16_t FeatureOutlineHitIndex(const FeatureOutline& outline) { return outline.hitIndex; }

// Points, bounds and centre from the editor points; no longer stale.
void RebuildFeatureOutline(FeatureOutline& outline);

// The pixel origin of the view: its pane's top-left corner in the pixel
// space of the screen points.
LongPoint OutlinePixelOrigin(const FeatureOutline& outline);
// The 16-bit pane point of a screen point, each coordinate kept within
// -32767 .. 32767.
ScreenPoint OutlinePanePoint(LongPoint point, LongPoint origin);
// Every point as OutlinePanePoint makes it, in the shared list.
std::span<const ScreenPoint> OutlinePanePoints(std::span<const LongPoint> points, LongPoint origin);

// Filled by opacity (clear black, translucent in the light pattern, opaque
// solid) and framed black; or, with Flash on, not printing and the drawing
// going straight into an offscreen's bits, covered by its texture (over
// black when clear) where it has a picture and a coordinate for every
// point. A feature of the other face only as a grey frame. The locked flag
// shows nothing.
void DrawFeatureOutline(FeatureOutline& outline, std::int16_t locked);
// Inverting 5 x 5 squares on the vertices inside the frame rectangle:
// drawn twice they are gone.
void DrawFeatureHandles(FeatureOutline& outline);
// 0, 1 (vertex), 2 (edge) or 8 (inside) at the pane point, which moves to
// the vertex or onto the edge; stores the hit result (see the .cpp).
std::int16_t HitTestFeatureOutline(FeatureOutline& outline, ScreenPoint& point, std::int32_t flags,
                                   std::int16_t vertexMode);
// The point a drag of the outline is anchored at, in pane pixels.
ScreenPoint FeatureDragAnchor(const FeatureOutline& outline, std::int16_t mode);
// 1 when the outline's model bounds lie within the rectangle (model units,
// y upward: top >= bottom).
std::int16_t FeatureOutlineWithinRect(const FeatureOutline& outline, const ScreenRect& rect);

// The rubber bands, drawn with the caller's transfer mode in pane pixels.
// 1 when the drag gives a shape that may be kept, else 0 (the band then
// shows the outline without the dragged part).
std::int16_t DrawFeatureDragFeedback(FeatureOutline& outline, ScreenPoint start, ScreenPoint current,
                                     std::int32_t flags);
// Factors of 0 stand for 1.0.
std::int16_t DrawFeatureScaleFeedback(FeatureOutline& outline, ScreenPoint anchor, Fixed sx, Fixed sy);
std::int16_t DrawFeatureRotateFeedback(FeatureOutline& outline, ScreenPoint anchor, std::int16_t degrees);
std::int16_t DrawFeatureEdgeFeedback(FeatureOutline& outline, ScreenPoint point);

}  // namespace qc
