/*
 * Draws the outlines that follow the pointer during a drag, without changing the objects. The
 * feedback functions at the end find an object's outline for the view and choose a drawing by its
 * hit part, shape and view rule; that drawing turns the outline into a band of pane pixels,
 * transforms the points and strokes them with the pen in the current port. An answer of 0 means
 * that the dragged polygon failed its shape test, and a plain edge is drawn in place of the
 * dragged one; 1 covers the rest, including having nothing to draw.
 */
#include "editing/drag_feedback.h"

#include <vector>

#include "framework/drawing.h"
#include "framework/typed_array.h"
#include "geometry/plane_geometry.h"
#include "geometry/trigonometry.h"
#include "model/edits/view_outlines.h"

namespace qc {

namespace {

// The whole-degree sine table's scale: 1.0 is 128 (its values reach 127).
constexpr int kSineShift = 7;
// Half of the scale, 64, added before the shift so that the result is rounded to the nearest pixel
// instead of down.
constexpr int kSineHalf = 1 << (kSineShift - 1);
constexpr std::int16_t kDegreesPerTurn = 360;

// Vertex drags on a triangle can never make it cross itself.
constexpr std::int32_t kTriangle = 3;
// Moving one edge of a quadrilateral keeps it simple enough to allow.
constexpr std::int32_t kQuadrilateral = 4;

// Narrows to 16 bits without a range check.
ScreenPoint Pixel(std::int32_t x, std::int32_t y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }
// Offsets here are the start point minus the present one, so taking them away moves a point with
// the pointer. From (10, 10) to (14, 7) the offset is (-4, 3), and (20, 20) lands on (24, 17).
ScreenPoint Less(ScreenPoint p, ScreenPoint d) { return Pixel(p.x - d.x, p.y - d.y); }

// The outline's points at its positions as pane pixels; none when one of
// them cannot be had.
BandPoints Band(const ObjectOutline& outline) {
  // Without a view geometry the points are used as they stand, with no origin taken away.
  const LongPoint origin = outline.viewGeometry == nullptr ? LongPoint{0, 0} : ViewModelRect(*outline.viewGeometry);
  std::vector<ScreenPoint> points;
  for (std::int32_t i = 0; i < ArrayCountOf(outline.vertexIndices.get()); ++i) {
    LongPoint p{};
    // One missing point empties the band, so no polygon with a corner left out is drawn.
    if (!OutlinePointAt(outline, i, p)) return BandPoints({});
    points.push_back(Pixel(p.x - origin.x, p.y - origin.y));
  }
  return BandPoints(std::move(points));
}

void MoveTo(ScreenPoint p) { PenMoveTo(p.x, p.y); }
void LineTo(ScreenPoint p) { PenLineTo(p.x, p.y); }

// A closed polygon of the band's points, each as `transform` makes it.
template <typename Transform>
void DrawClosed(const BandPoints& band, Transform transform) {
  if (band.Empty()) return;
  MoveTo(transform(band.At(0)));
  // Runs to the count itself to close the shape, which relies on the band taking that position as
  // the first point again.
  for (std::int32_t i = 1; i <= band.Count(); ++i) LineTo(transform(band.At(i)));
}

// The offset kept along a side outline's extrusion axis.
ScreenPoint AlongAxis(ScreenPoint d, std::uint8_t axis, const ViewGeometry& view) {
  // Z runs up the pane, and so does Y when the view looks along Z; other axes run across. The
  // other component is dropped.
  const bool vertical = axis == AxisZ || (axis == AxisY && ViewDepthAxis(view) == AxisZ);
  return vertical ? Pixel(0, d.y) : Pixel(d.x, 0);
}

// The rule a cap outline's view word chooses; side and box outlines, and
// drags with the polygon key, reshape as polygons.
std::int16_t ReshapeRule(const EditableObject& object, const ObjectOutline& outline, std::int16_t keyFlags) {
  // The object's own rule applies to a cap outline dragged without the key, and to nothing else.
  if ((keyFlags & kPolygonDragKey) != 0 || outline.shapeKind != kOutlineCap) return kViewPolygon;
  return object.view;
}

// The angle of the object's rotation in the view plane, as its outline shows it.
Fixed ViewPlaneAngle(const EditableObject& object, const ViewGeometry& view) {
  // An object without a world placement is taken as not rotated.
  if (object.worldPlacement == nullptr) return 0;
  return ViewAngleComponent(view, object.worldPlacement->rotation, kAngleAsSeen);
}

void DrawBox(const BandPoints& band, ScreenPoint q, Fixed angle, std::int16_t position, std::int16_t mode) {
  if (band.Empty()) return;
  const ScreenPoint dragged = band.At(position);
  // The corner two places on is the opposite one of four and is held as the anchor: dragging
  // corner 1 anchors corner 3. This suits four-cornered bands.
  const ScreenPoint anchor = band.At(position + 2);
  RotatedBoxCorners(dragged, anchor, static_cast<std::int16_t>(q.x - dragged.x),
                    static_cast<std::int16_t>(q.y - dragged.y), angle, mode, CurrentDC());
}

// The radius is the distance from the centre to the pointer: 3 across and 4 down give 5. Dragged
// by a vertex, the polygon also turns so that a corner lies under the pointer; by an edge, it
// keeps its angle and just changes size.
std::int16_t DrawCircle(const ObjectOutline& outline, ScreenPoint q, bool byEdge) {
  const BandPoints band = Band(outline);
  if (band.Empty()) return 1;
  const LongPoint origin = outline.viewGeometry == nullptr ? LongPoint{0, 0} : ViewModelRect(*outline.viewGeometry);
  const ScreenPoint centre = Pixel(outline.centreH - origin.x, outline.centreV - origin.y);
  const std::int32_t dx = q.x - centre.x;
  const std::int32_t dy = q.y - centre.y;
  const std::int16_t radius = IntegerSqrt(dx * dx + dy * dy);
  std::int16_t start = Atan2Degrees(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
  if (byEdge) {
    // The first of the outline's points, whichever position shows it.
    LongPoint first{};
    if (ArrayCountOf(outline.points.get()) == 0) return 1;
    first = ArrayAt<LongPoint>(*outline.points, 0);
    // The outline's points still include the view origin while the centre is already in pane
    // pixels, so both are taken away.
    start = Atan2Degrees(static_cast<std::int16_t>(first.x - origin.x - centre.x),
                         static_cast<std::int16_t>(first.y - origin.y - centre.y));
  }
  // The new polygon has as many corners as the outline shown. If it cannot be made, nothing is
  // drawn.
  const std::unique_ptr<DynamicArray> circle =
      ArcPoints(static_cast<std::int16_t>(band.Count()), centre.x, centre.y, radius, start);
  if (circle != nullptr) DrawClosedPolygon(*circle);
  return 1;
}

// Moves the object and its descendants by one offset. The polygon key or a group stops the
// descent, and an object with no outline in this view still passes the offset to its children.
void DrawMovedTree(EditableObject& object, ScreenPoint offset, std::int16_t keyFlags, const ViewGeometry& view) {
  if (const ObjectOutline* outline = OutlineForView(object, view); outline != nullptr)
    DrawOutlineMoved(*outline, offset);
  if ((keyFlags & kPolygonDragKey) != 0 || IsGroup(object)) return;
  for (std::int32_t i = 0; i < ChildCount(object); ++i)
    if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr)
      DrawMovedTree(*child, offset, keyFlags, view);
}

}  // namespace

void DrawBandMoved(const BandPoints& band, ScreenPoint offset) {
  DrawClosed(band, [&](ScreenPoint p) { return Less(p, offset); });
}

void DrawBandRotated(const BandPoints& band, ScreenPoint centre, std::int16_t degrees) {
  std::int16_t sine = 0;
  std::int16_t cosine = 0;
  // The angle is negated, because y grows downwards in the pane: positive degrees turn the outline
  // counterclockwise as seen.
  SinCosDegrees(static_cast<std::int16_t>(kDegreesPerTurn - degrees), sine, cosine);
  DrawClosed(band, [&](ScreenPoint p) {
    const std::int32_t dx = p.x - centre.x;
    const std::int32_t dy = p.y - centre.y;
    // With a sine of -127 and a cosine of 0, a point 10 right of the centre gets (-1270 + 64) >> 7
    // = -10, ten pixels above it.
    return Pixel(((dx * cosine - dy * sine + kSineHalf) >> kSineShift) + centre.x,
                 ((dx * sine + dy * cosine + kSineHalf) >> kSineShift) + centre.y);
  });
}

void DrawBandScaled(const BandPoints& band, ScreenPoint centre, Fixed sx, Fixed sy) {
  // A factor of zero means no scaling on that axis; used as it is, it would flatten the outline to
  // a line.
  if (sx == 0) sx = FixedOne;
  if (sy == 0) sy = FixedOne;
  DrawClosed(band, [&](ScreenPoint p) {
    // The distance from the centre is scaled, not the coordinate, so the centre stays put: at a
    // factor of 1.5, 10 pixels become 15.
    return Pixel(centre.x + FixedRoundHalfUp(FixedMulShift(sx, static_cast<std::int16_t>(p.x - centre.x), 0)),
                 centre.y + FixedRoundHalfUp(FixedMulShift(sy, static_cast<std::int16_t>(p.y - centre.y), 0)));
  });
}

void DrawOutlineMoved(const ObjectOutline& outline, ScreenPoint offset) { DrawBandMoved(Band(outline), offset); }

void DrawOutlineRotated(const ObjectOutline& outline, ScreenPoint centre, std::int16_t degrees) {
  DrawBandRotated(Band(outline), centre, degrees);
}

std::int16_t DrawOutlineScaled(const ObjectOutline& outline, ScreenPoint centre, Fixed sx, Fixed sy) {
  DrawBandScaled(Band(outline), centre, sx, sy);
  return 1;
}

// Draws just the two edges that meet at the dragged vertex, from the neighbour before it through
// the pointer to the neighbour after.
std::int16_t DrawOutlineVertexMove(const ObjectOutline& outline, ScreenPoint q, std::int16_t position) {
  const BandPoints band = Band(outline);
  if (band.Empty()) return 1;
  const std::int32_t b = position;
  MoveTo(band.At(b - 1));
  // The outer neighbours on both sides are needed to judge the turns at the vertex's own
  // neighbours. On failure the two are joined directly, as if the vertex were gone, and the answer
  // is 0.
  if (band.Count() > kTriangle &&
      ChainStaysConvex(band.At(b - 2), band.At(b - 1), band.At(b + 2), band.At(b + 1), q) == 0) {
    LineTo(band.At(b + 1));
    return 0;
  }
  LineTo(q);
  LineTo(band.At(b + 1));
  return 1;
}

// With insert set, the edge from this position to the next is bent out to the pointer as a new
// corner. Otherwise the two edges at the position are drawn where they are.
std::int16_t DrawOutlineInsert(const ObjectOutline& outline, ScreenPoint q, std::int16_t position, bool insert) {
  const BandPoints band = Band(outline);
  if (band.Empty()) return 1;
  const std::int32_t b = position;
  if (!insert) {
    MoveTo(band.At(b - 1));
    LineTo(band.At(b));
    LineTo(band.At(b + 1));
    return 1;
  }
  MoveTo(band.At(b));
  // Triangles are tested here too, as the new corner makes them four-sided; the outer points on
  // both sides are then the same corner.
  if (ChainStaysConvex(band.At(b - 1), band.At(b), band.At(b + 2), band.At(b + 1), q) == 0) {
    LineTo(band.At(b + 1));
    return 0;
  }
  LineTo(q);
  LineTo(band.At(b + 1));
  return 1;
}

std::int16_t DrawOutlineEndDrag(const ObjectOutline& outline, ScreenPoint offset, std::int16_t position,
                                std::uint8_t form) {
  // Forms that are not prisms draw nothing, and this does not count as a refusal.
  if (!IsPrismForm(form)) return 1;
  const BandPoints band = Band(outline);
  if (band.Empty()) return 1;
  std::int32_t b = position;
  if (outline.shapeKind == kOutlineSide) {
    if (form == kFormPlain || form == kFormDoublePointed || form == kFormDoubleRounded) {
      // The corners beside the dragged end follow it half way.
      const ScreenPoint half = Pixel(offset.x >> 1, offset.y >> 1);
      // Starts and ends at the corner opposite the dragged one, which stays fixed, so the
      // four-cornered side is drawn as a closed shape.
      MoveTo(band.At(b + 2));
      LineTo(Less(band.At(b - 1), half));
      LineTo(Less(band.At(b), offset));
      LineTo(Less(band.At(b + 1), half));
      LineTo(band.At(b + 2));
      return 1;
    }
    // A pointed end is its apex at position 2.
    constexpr std::int32_t kApex = 2;
    if (b == kApex) {
      // The apex follows the pointer while the two corners of the base stay.
      MoveTo(band.At(1));
      LineTo(Less(band.At(kApex), offset));
      LineTo(band.At(0));
      return 1;
    }
    // A position other than the apex drags the base, the edge from corner 0 to corner 1, whichever
    // of its positions was hit.
    b = 0;
  }
  // Both ends of the edge move by the same offset, so it keeps its length and direction.
  const ScreenPoint first = Less(band.At(b), offset);
  const ScreenPoint second = Less(band.At(b + 1), offset);
  // The two corners beyond each end show whether the neighbouring turns survive. On failure the
  // fixed neighbours are joined by a straight line and the moved edge is left out.
  if (band.Count() > kQuadrilateral &&
      EdgeMoveKeepsTurns(band.At(b + 3), band.At(b + 2), band.At(b - 2), band.At(b - 1), first, second) == 0) {
    MoveTo(band.At(b + 2));
    LineTo(band.At(b - 1));
    return 0;
  }
  MoveTo(band.At(b - 1));
  LineTo(first);
  LineTo(second);
  LineTo(band.At(b + 2));
  return 1;
}

void DrawRectangleCorner(const ObjectOutline& outline, ScreenPoint q, Fixed angle, std::int16_t position) {
  DrawBox(Band(outline), q, angle, position, kBoxFreeCorner);
}

void DrawRectangleSide(const ObjectOutline& outline, ScreenPoint q, Fixed angle, std::int16_t position) {
  const bool odd = (position & 1) != 0;
  // The parity of the position tells which pair of sides is dragged, and so which side's length is
  // held.
  DrawBox(Band(outline), q, angle, position, odd ? kBoxKeepSecondSide : kBoxKeepFirstSide);
}

std::int16_t DrawCircleByVertex(const ObjectOutline& outline, ScreenPoint q) { return DrawCircle(outline, q, false); }

std::int16_t DrawCircleByEdge(const ObjectOutline& outline, ScreenPoint q) { return DrawCircle(outline, q, true); }

// The object's hit part selects the drawing, and for caps the view rule then selects rectangle,
// circle or polygon. Rectangles and circles answer 1 whatever the drag; only the polygon branches
// can answer 0.
std::int16_t DrawReshapeFeedback(EditableObject& object, ScreenPoint first, ScreenPoint second, ScreenPoint /*point*/,
                                 std::int16_t keyFlags, const ViewGeometry& view) {
  const ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr) return 1;
  const ScreenPoint d = Less(first, second);
  const std::int16_t rule = ReshapeRule(object, *outline, keyFlags);
  switch (object.hitPart) {
    case kHitCapVertex:
      if (rule == kViewRectangle) {
        DrawRectangleCorner(*outline, second, ViewPlaneAngle(object, view), object.hitVertex);
        return 1;
      }
      if (rule == kViewCircle) return DrawCircleByVertex(*outline, second);
      return DrawOutlineVertexMove(*outline, second, object.hitVertex);
    case kHitCapEdge:
      if (rule == kViewRectangle) {
        DrawRectangleSide(*outline, second, ViewPlaneAngle(object, view), object.hitVertex);
        return 1;
      }
      if (rule == kViewCircle) return DrawCircleByEdge(*outline, second);
      // An end seen from the side can move only along the extrusion, so the offset across it is
      // dropped; a cap edge takes the full offset.
      return DrawOutlineEndDrag(*outline, outline->shapeKind == kOutlineSide ? AlongAxis(d, object.axis, view) : d,
                                object.hitVertex, object.form);
    case kHitSideEdge:
    case kHitWhole:
      DrawMovedTree(object, d, keyFlags, view);
      return 1;
    default:
      return 1;
  }
}

void DrawClosedPolygon(const DynamicArray& points) {
  const std::int32_t n = points.ArrayCount();
  // Leaves before the first point of an empty array is read.
  if (n == 0) return;
  MoveTo(ArrayAt<ScreenPoint>(points, 0));
  // The remainder brings the last step back to the start: with 4 points the lines go to 1, 2, 3
  // and 0.
  for (std::int32_t i = 1; i <= n; ++i) LineTo(ArrayAt<ScreenPoint>(points, i % n));
}

std::int16_t DrawMoveFeedback(EditableObject& object, ScreenPoint first, ScreenPoint second, ScreenPoint point,
                              std::int16_t keyFlags, const ViewGeometry& view) {
  const ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr) return 1;
  const ScreenPoint d = Less(first, second);
  if (outline->shapeKind == kOutlineSide) {
    if (object.hitPart == kHitCapEdge) return DrawOutlineEndDrag(*outline, d, object.hitVertex, object.form);
    // A side outline whose end is not dragged is drawn in place with a zero offset.
    DrawOutlineMoved(*outline, {0, 0});
    return 1;
  }
  DrawOutlineMoved(*outline, d);
  std::int16_t answer = 1;
  if ((keyFlags & kPolygonDragKey) == 0 && !IsGroup(object)) {
    // Each child reacts to its own hit part, so one may move whole while another stretches an
    // edge. A refusal is remembered, but the loop goes on so that the remaining children are still
    // drawn.
    for (std::int32_t i = 0; i < ChildCount(object); ++i)
      if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr)
        if (DrawReshapeFeedback(*child, first, second, point, keyFlags, view) == 0) answer = 0;
  }
  return answer;
}

// Rotates the object's own outline; children are not drawn.
void DrawRotateFeedback(EditableObject& object, ScreenPoint centre, std::int16_t degrees, const ViewGeometry& view) {
  if (const ObjectOutline* outline = OutlineForView(object, view); outline != nullptr)
    DrawOutlineRotated(*outline, centre, degrees);
}

std::int16_t DrawScaleFeedback(EditableObject& object, ScreenPoint centre, Fixed sx, Fixed sy,
                               std::int16_t /*keyFlags*/, const ViewGeometry& view) {
  if (const ObjectOutline* outline = OutlineForView(object, view); outline != nullptr)
    return DrawOutlineScaled(*outline, centre, sx, sy);
  return 1;
}

// A hit on a cap edge previews a new corner at the pointer; with another hit part the edges at the
// hit vertex are drawn unchanged.
std::int16_t DrawEdgeDragFeedback(EditableObject& object, ScreenPoint point, std::int16_t /*keyFlags*/,
                                  const ViewGeometry& view) {
  const ObjectOutline* outline = OutlineForView(object, view);
  if (outline == nullptr) return 1;
  return DrawOutlineInsert(*outline, point, object.hitVertex, object.hitPart == kHitCapEdge);
}

}  // namespace qc
