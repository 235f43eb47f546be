// The rubber bands of a drag in a plan view: what the drag would make of
// each selected object, drawn with the current pen on the drawing layer's
// current port (the plan view draws them inverting, and again to erase
// them). Points and offsets are 16-bit pane pixels, view units less the
// view's scroll origin; a point moved by an offset is drawn at the point
// less the offset. Bands that can refuse a drag (the outline would cross
// itself) answer 0 and draw what stays; the others answer 1.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_outline.h"

namespace qc {

// The key flag that reshapes rectangles and circles as polygons and leaves
// the children of a moved object out.
inline constexpr std::int16_t kPolygonDragKey = 0x08;

// The closed polygon through the screen points (ScreenPoint elements), in
// the current pen: the rubber bands of every editing pane draw so.
void DrawClosedPolygon(const DynamicArray& points);

// An outline's points as pane pixels, whichever pane shows them. Positions
// wrap: -1 is the last, n the first.
class BandPoints {
 public:
  explicit BandPoints(std::vector<ScreenPoint> points) : points_(std::move(points)) {}
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  bool Empty() const { return points_.empty(); }
  ScreenPoint At(std::int32_t position) const {
    const std::int32_t n = Count();
    return points_[static_cast<std::size_t>(((position % n) + n) % n)];
  }

 private:
  std::vector<ScreenPoint> points_;
};

// The closed band of the points moved by -offset; turned by `degrees`
// about the centre with the whole-degree sine table; scaled about the
// centre, a factor of 0 counting as 1.0.
void DrawBandMoved(const BandPoints& band, ScreenPoint offset);
void DrawBandRotated(const BandPoints& band, ScreenPoint centre, std::int16_t degrees);
void DrawBandScaled(const BandPoints& band, ScreenPoint centre, Fixed sx, Fixed sy);

// The object moved by first - second (a side outline grabbed at an end
// stretches it instead), with its children's bands unless the key flags
// have kPolygonDragKey.
std::int16_t DrawMoveFeedback(EditableObject& object, ScreenPoint first, ScreenPoint second, ScreenPoint point,
                              std::int16_t keyFlags, const ViewGeometry& view);
// What dragging the part the object's hit state names from `first` to
// `second` would make of it.
std::int16_t DrawReshapeFeedback(EditableObject& object, ScreenPoint first, ScreenPoint second, ScreenPoint point,
                                 std::int16_t keyFlags, const ViewGeometry& view);
void DrawRotateFeedback(EditableObject& object, ScreenPoint centre, std::int16_t degrees, const ViewGeometry& view);
std::int16_t DrawScaleFeedback(EditableObject& object, ScreenPoint centre, Fixed sx, Fixed sy, std::int16_t keyFlags,
                               const ViewGeometry& view);
// A new vertex dragged out of the hit edge.
std::int16_t DrawEdgeDragFeedback(EditableObject& object, ScreenPoint point, std::int16_t keyFlags,
                                  const ViewGeometry& view);

// The bands of one outline. Positions wrap round the outline's index list.
void DrawOutlineMoved(const ObjectOutline& outline, ScreenPoint offset);
// Turned by `degrees` about the centre with the whole-degree sine table.
void DrawOutlineRotated(const ObjectOutline& outline, ScreenPoint centre, std::int16_t degrees);
// Scaled about the centre; a factor of 0 counts as 1.0.
std::int16_t DrawOutlineScaled(const ObjectOutline& outline, ScreenPoint centre, Fixed sx, Fixed sy);
// The vertex at `position` dragged to q.
std::int16_t DrawOutlineVertexMove(const ObjectOutline& outline, ScreenPoint q, std::int16_t position);
// With `insert`, a vertex dragged to q out of the edge from `position`;
// without, the corner at `position` as it is.
std::int16_t DrawOutlineInsert(const ObjectOutline& outline, ScreenPoint q, std::int16_t position, bool insert);
// An edge (or the end of a side outline) at `position` moved by the offset.
std::int16_t DrawOutlineEndDrag(const ObjectOutline& outline, ScreenPoint offset, std::int16_t position,
                                std::uint8_t form);
// A rectangle turned by `angle` (Fixed radians in the view plane) with its
// corner, or its side, at `position` dragged to q.
void DrawRectangleCorner(const ObjectOutline& outline, ScreenPoint q, Fixed angle, std::int16_t position);
void DrawRectangleSide(const ObjectOutline& outline, ScreenPoint q, Fixed angle, std::int16_t position);
// A circle about the outline's centre through q, starting at q or, by its
// edge, at the outline's first point.
std::int16_t DrawCircleByVertex(const ObjectOutline& outline, ScreenPoint q);
std::int16_t DrawCircleByEdge(const ObjectOutline& outline, ScreenPoint q);

}  // namespace qc
