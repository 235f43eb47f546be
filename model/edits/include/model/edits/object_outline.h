// The picture of one object (or surface feature) in one orthographic view:
// its vertices projected and scaled to view units, the subset of them that
// forms the outline the user sees and grabs, the bounds for culling and
// picking, and the rotation seen in the view. Kept per open view and
// rebuilt on its next use after it was marked stale.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "geometry/view_geometry.h"
#include "model/objects/short_box.h"

namespace qc {

class LayerListItem;
class ObjectRenderData;

// Shape kinds: the view looks along the extrusion axis (a cap), across it
// (a side), or the outline is the projected bounding box.
inline constexpr std::int16_t kOutlineCap = 1;
inline constexpr std::int16_t kOutlineSide = 2;
inline constexpr std::int16_t kOutlineBox = 4;

// Part codes of an outline hit; the object's hit parts use the same values.
inline constexpr std::int16_t kOutlineMissed = 0;
inline constexpr std::int16_t kOutlineVertex = 1;
inline constexpr std::int16_t kOutlineEdge = 2;
inline constexpr std::int16_t kOutlineSideEdge = 4;
inline constexpr std::int16_t kOutlineInside = 8;

// Face tests of HitTestOutlineFaces and FindFaceAtPoint: on an edge of a
// face seen edge-on, or inside a face that faces the viewer.
inline constexpr std::int16_t kFaceEdgeMode = 2;
inline constexpr std::int16_t kFaceInsideMode = 12;

struct ObjectOutline {
  ArrayPtr vertexIndices;  // 16-bit positions in `points`, in drawing order
  // LongPoint per world vertex, plus the four box corners of a box outline:
  // view units, vertical axis down.
  ArrayPtr points;
  const ViewGeometry* viewGeometry = nullptr;  // not owned
  // The object's box in the view plane, model units, vertical axis up.
  ScreenRect viewBounds{};
  // Extremes of `points`, widened by kOutlineSlack on every side.
  std::int32_t maxH = 0;
  std::int32_t maxV = 0;
  std::int32_t minH = 0;
  std::int32_t minV = 0;
  std::int32_t centreH = 0;
  std::int32_t centreV = 0;
  std::int16_t stale = 1;
  std::int16_t shapeKind = kOutlineCap;
  std::int16_t rotationDegrees = 0;
};

inline constexpr std::int32_t kOutlineSlack = 4;

// What drawing and projecting read of one object.
struct ObjectDrawContext {
  const DynamicArray* worldVertices = nullptr;  // FixedVector3
  const LayerListItem* layer = nullptr;
  const DynamicArray* renderDataList = nullptr;
  const ObjectRenderData* renderData = nullptr;
  const ViewGeometry* view = nullptr;
  RGBColor color{};
  FixedVector3 translation{};
  FixedVector3 rotation{};  // about Y, about X, about Z
  ShortVector3 boundsMin{};
  ShortVector3 boundsMax{};
  std::int16_t viewWord = 0;
  std::int16_t unlocked = 0;  // 1 when the object can be picked
  std::int16_t edgeOn = 0;    // set per face while its features are drawn
};

// A new outline: empty arrays, stale, a cap; null when memory runs out.
ObjectOutline* NewObjectOutline();
void FreeObjectOutline(ObjectOutline* outline);
inline void SetOutlineView(ObjectOutline& outline, const ViewGeometry* view) { outline.viewGeometry = view; }
inline void SetOutlineStale(ObjectOutline& outline, std::int16_t stale) { outline.stale = stale; }

// The box's corners projected into the view plane, one unit out
// horizontally and one unit in vertically.
void SetOutlineScreenBounds(ObjectOutline& outline, const ShortVector3& min, const ShortVector3& max);

// Which points form the outline, and its shape kind, for a prism of the
// given axis, form, outline point count, levels and extents (vertexCount
// world vertices); a tilted object gets the box.
struct OutlineShape {
  const DynamicArray* worldVertices = nullptr;
  bool tilted = false;
  std::uint8_t axis = 0;
  std::int32_t pointCount = 0;
  std::uint8_t form = 0;
  std::int16_t levels = 0;
  Fixed extent0 = 0;
  Fixed extent1 = 0;
};
void SelectOutlineVertices(ObjectOutline& outline, const OutlineShape& shape);

// The view coordinate of the vertex across the extrusion axis, in a view of
// the given type.
Fixed OutlineCrossCoordinate(const FixedVector3& vertex, std::int16_t axis, std::int16_t viewType);

// Rebuilds points, extremes, centre and rotation and clears `stale`.
void ProjectObjectOutline(ObjectOutline& outline, const ObjectDrawContext& context);

// What of the outline lies under the point (view units): a part code, with
// the hit place in `vertexIndices` (-1 for none). A vertex hit moves the
// point onto the vertex.
std::int16_t ClassifyOutlineHit(const ObjectOutline& outline, LongPoint& point, std::int16_t& place,
                                std::uint8_t form);

// The face under the point, or -1: the point must lie strictly inside the
// extremes shrunk by the margin.
std::int16_t HitTestOutlineFaces(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint point,
                                 std::int16_t mode, std::int32_t margin);
// The face test itself; the edge mode moves the point onto the edge hit.
std::int16_t FindFaceAtPoint(const ObjectOutline& outline, const ObjectRenderData& renderData, LongPoint& point,
                             std::int16_t mode);

// The outline's point at a place of `vertexIndices`, false when the place or
// the index it holds lies outside.
bool OutlinePointAt(const ObjectOutline& outline, std::int32_t place, LongPoint& point);

}  // namespace qc
