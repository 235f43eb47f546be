// The projection of one orthographic editing view: which way it looks, how
// model coordinates become the view's horizontal, vertical and depth axes,
// which part of the model its pane shows at which scale, and which slot of
// the objects' per-view outlines it uses. The model's outline and picking
// code and the walk view's marker code project through it, so it lives
// below both.
#pragma once

#include <cstdint>
#include <span>

#include "framework/fixed.h"
#include "framework/short_types.h"

namespace qc {

// View types: the six orthographic views, then the surface editor's two
// flat views (side 0 and side 2 of a surface).
inline constexpr std::int16_t kViewTop = 1;
inline constexpr std::int16_t kViewBottom = 2;
inline constexpr std::int16_t kViewFront = 3;
inline constexpr std::int16_t kViewBack = 4;
inline constexpr std::int16_t kViewRight = 5;
inline constexpr std::int16_t kViewLeft = 6;
inline constexpr std::int16_t kViewFlatSide0 = 7;
inline constexpr std::int16_t kViewFlatSide2 = 8;

// Projection directions.
inline constexpr std::int16_t kModelToView = 0;
inline constexpr std::int16_t kViewToModel = 1;

// ViewAngleComponent modes: the angle as the placement stores it, or signed
// as the viewer sees it turn.
inline constexpr std::int16_t kAngleUnsigned = 0;
inline constexpr std::int16_t kAngleAsSeen = 1;

// The flat views' sides of a surface.
inline constexpr std::int16_t kFlatSideFront = 0;
inline constexpr std::int16_t kFlatSideBack = 2;

// Four 32-bit whole numbers: left, top, right, bottom.
struct LongRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
  friend constexpr bool operator==(const LongRect&, const LongRect&) = default;
};

struct ViewGeometry {
  std::int16_t viewIndex = 0;
  // The pane's local rectangle grown by kFrameMargin on every side: drawing
  // clips to it.
  ScreenRect frame{};
  // The model area shown, whole units, vertical axis up (top >= bottom).
  ScreenRect viewRect{};
  // The scroll origin in pixels: the scale times the model origin, the
  // vertical coordinate negated.
  LongPoint origin{};
  // The view rectangle in pixels, vertical axis down.
  LongRect extents{};
  // The origin as SetViewGeometry last set it: a pixel is view units less it.
  LongPoint workingOrigin{};
  Fixed scale = 0;  // pixels per model unit
  std::int16_t displayDepth = 0;
  std::int16_t viewType = kViewTop;
  // Pen sizes of outlines and of filled features, set together by the pane.
  std::int16_t penSize = 1;
  std::int16_t featurePenSize = 1;
};

// A point in whole pixels of a view with its depth; the fourth word is
// always 0.
struct PixelPoint3 {
  std::int32_t h;
  std::int32_t v;
  std::int32_t depth;
  std::int32_t w;
  friend constexpr bool operator==(const PixelPoint3&, const PixelPoint3&) = default;
};

inline constexpr std::int16_t kFrameMargin = 5;

// Colours are drawn only on displays deeper than this many bits per pixel.
inline constexpr std::int16_t kMonochromeDepth = 2;

inline void SetViewFlags(ViewGeometry& g, std::int16_t penSize, std::int16_t featurePenSize) {
  g.penSize = penSize;
  g.featurePenSize = featurePenSize;
}
// Both flags 1, as a new geometry has them.
inline void InitViewFlags(ViewGeometry& g) { SetViewFlags(g, 1, 1); }
inline void SetViewType(ViewGeometry& g, std::int16_t type) { g.viewType = type; }
// Side 0 makes the first flat view, side 2 the second; any other side
// changes nothing. Answers the side.
std::int16_t SetFlatViewSide(ViewGeometry& g, std::int16_t side);
// The side of a flat view: 0 for the first, 2 for the second (and for any
// other type).
std::int16_t FlatViewSide(const ViewGeometry& g);
inline void SetViewIndex(ViewGeometry& g, std::int16_t index) { g.viewIndex = index; }
inline std::int16_t ViewIndex(const ViewGeometry& g) { return g.viewIndex; }
inline std::int16_t ViewType(const ViewGeometry& g) { return g.viewType; }
inline Fixed ViewScale(const ViewGeometry& g) { return g.scale; }
inline std::int16_t ViewDisplayDepth(const ViewGeometry& g) { return g.displayDepth; }
// The working origin, two 32-bit pixels.
inline LongPoint ViewModelRect(const ViewGeometry& g) { return g.workingOrigin; }

// Stores what the pane shows before a redraw: the frame grown by the
// margin, the view rectangle, origin, scale and depth, the extents in
// pixels; and aligns the dot pattern so that its dot sits on the model
// origin's pixel, so the dots stay put while the view scrolls.
void SetViewGeometry(ViewGeometry& g, const ScreenRect& frame, const ScreenRect& viewRect, std::int32_t originH,
                     std::int32_t originV, Fixed scale, std::int16_t displayDepth);

// Model (x, y, z) to view (h, v, depth) and back, by view type; types
// outside 1 to 8 and other directions leave the triple as it is.
FixedVector3 ProjectPoint(const ViewGeometry& g, std::int16_t direction, const FixedVector3& p);
// The same for a view type given alone.
FixedVector3 ProjectPointForType(std::int16_t viewType, std::int16_t direction, const FixedVector3& p);
// The same on 16-bit values, types 1 to 6 (others leave the triple).
ShortVector3 ProjectPoint2D(const ViewGeometry& g, std::int16_t direction, const ShortVector3& p);
// ProjectPoint of (h, v, 0).
FixedVector3 ProjectPointToView(const ViewGeometry& g, std::int16_t direction, Fixed h, Fixed v);
// The two in-plane coordinates of ProjectPoint.
FixedPoint ProjectPointToRect(const ViewGeometry& g, std::int16_t direction, const FixedVector3& p);
// Projected and scaled to whole pixels: (h s, -(v s)).
LongPoint ViewUnitsProjected2D(const ViewGeometry& g, const FixedVector3& p);
// Projected and scaled to whole pixels with the depth: (h s, -(v s), -(d s)).
PixelPoint3 ViewUnitsProjected(const ViewGeometry& g, const FixedVector3& p);
// Each coordinate times the scale, rounded half up to whole pixels; no
// projection, no sign change.
PixelPoint3 ViewUnitsPoint(const ViewGeometry& g, const FixedVector3& p);
// A view point scaled to whole pixels, vertical axis down: (a s, -(b s)).
LongPoint ViewUnitsPoint2D(const ViewGeometry& g, Fixed a, Fixed b);

// A depth, and a point, as the flat view of a surface side sees them: the
// first flat view mirrors, the second does not; other types give 0 (the
// point comes back as it was).
Fixed FlatViewDepth(const ViewGeometry& g, Fixed value);
FixedPoint FlatViewPoint(const ViewGeometry& g, Fixed a, Fixed b);

// Turns an outline drawn in the view into the base outline of a prism, in
// place: the points lose their centre (the given one, or the middle of
// their bounds), are turned into the prism's frame by the view type and, in
// the six views, take one winding whichever way they were drawn. Answers the
// centre in model coordinates.
FixedVector3 ProjectShapeOutline(const ViewGeometry& g, std::span<FixedPoint> points, const FixedVector3* centre);

// The angle of the triple (about Y, about X, about Z) that turns in the
// view's plane, in either mode; 0 for types or modes without one.
Fixed ViewAngleComponent(const ViewGeometry& g, const FixedVector3& angles, std::int16_t mode);
// The angle triple that turns by `value` about the line of sight, as
// ViewAngleComponent's second mode reads it back; zero for other types.
FixedVector3 ModelVectorFromDepth(const ViewGeometry& g, Fixed value);
// A triple reordered, with signs, from view order to model order
// (kModelToView) or back (kViewToModel), types 1 to 6; zero otherwise.
FixedVector3 PermuteViewTriple(const ViewGeometry& g, std::int16_t direction, const FixedVector3& t);
// That angle as seen, in whole degrees 0 to 359.
std::int16_t ViewRotationDegrees(const ViewGeometry& g, const FixedVector3& angles);

// 1 when the rectangle (vertical axis up) touches or overlaps the view
// rectangle, edges included.
std::int16_t ViewRectOverlaps(const ViewGeometry& g, const ScreenRect& rect);

// A direction seen in the view: kInViewPlane when its depth lies within
// kEdgeOnDepth, else kTowardViewer when it points at the viewer, plus
// kAlongDepth when it points straight along the line of sight or
// kAcrossDepth when not. 0 for the flat views.
inline constexpr std::int16_t kTowardViewer = 0x01;
inline constexpr std::int16_t kInViewPlane = 0x02;
inline constexpr std::int16_t kAlongDepth = 0x04;
inline constexpr std::int16_t kAcrossDepth = 0x08;
inline constexpr std::int16_t kEdgeOnDepth = 5;
std::int16_t ClassifyDirectionInView(const ViewGeometry& g, const ShortVector3& direction);

// The view type as seen in the frame of a prism extruded along axis 1 (x),
// 2 (y) or 3 (z); the view's own type for other axes and types.
std::int16_t ViewTypeForAxis(const ViewGeometry& g, std::int16_t axis);
// The model axis along the line of sight (1 x, 2 y, 3 z); 0 for no type.
std::int16_t ViewDepthAxis(const ViewGeometry& g);

}  // namespace qc
