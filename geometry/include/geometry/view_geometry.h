// The projection of one orthographic editing view: which way it looks, how
// model coordinates become the view's horizontal, vertical and depth axes,
// which part of the model its pane shows at which scale, and which slot of
// the objects' per-view outlines it uses. The model's outline and picking
// code and the walk view's marker code project through it, so it lives
// below both.
#pragma once

#include <cstdint>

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

inline constexpr std::int16_t kFrameMargin = 5;

// Colours are drawn only on displays deeper than this many bits per pixel.
inline constexpr std::int16_t kMonochromeDepth = 2;

inline void SetViewFlags(ViewGeometry& g, std::int16_t penSize, std::int16_t featurePenSize) {
  g.penSize = penSize;
  g.featurePenSize = featurePenSize;
}
inline void SetViewType(ViewGeometry& g, std::int16_t type) { g.viewType = type; }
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
// The two in-plane coordinates of ProjectPoint.
FixedPoint ProjectPointToRect(const ViewGeometry& g, std::int16_t direction, const FixedVector3& p);
// Projected and scaled to whole pixels: (h s, -(v s)).
LongPoint ViewUnitsProjected2D(const ViewGeometry& g, const FixedVector3& p);

// The angle of the triple (about Y, about X, about Z) that turns in the
// view's plane, in either mode; 0 for types or modes without one.
Fixed ViewAngleComponent(const ViewGeometry& g, const FixedVector3& angles, std::int16_t mode);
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
