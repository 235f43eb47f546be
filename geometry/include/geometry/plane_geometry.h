// Two-dimensional predicates of the editing views, the outline code and the
// surface code: sides of lines, winding of outlines, hits on segments,
// perpendicular feet, and small rectangle helpers.
#pragma once

#include <cstdint>
#include <span>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"

namespace qc {

// Side of P against the directed line from A to B, with u = (By - Ay)(Px - Ax)
// and v = (Bx - Ax)(Py - Ay): 1 when u > v (P to the right with y upwards, a
// clockwise turn), 0 when u < v, 2 when P lies on the line, 3 when A = B or
// P = A (no line, or nothing to place).
inline constexpr std::int16_t kSideLeft = 0;
inline constexpr std::int16_t kSideRight = 1;
inline constexpr std::int16_t kSideOnLine = 2;
inline constexpr std::int16_t kSideDegenerate = 3;

std::int16_t SideOfLine(ScreenPoint p, ScreenPoint a, ScreenPoint b);

// As SideOfLine, but a P on the line ahead of A (in the direction of B along
// x or along y) answers 3 and only a P behind A answers 2.
std::int16_t SideOfLineWithRay(ScreenPoint p, ScreenPoint a, ScreenPoint b);

// As SideOfLine on Fixed coordinates; the two products are ordered correctly
// even when they lie far outside the Fixed range. Writes the Fixed status
// globals (it multiplies with FixedMul).
std::int16_t SideOfLineExact(Fixed px, Fixed py, Fixed ax, Fixed ay, Fixed bx, Fixed by);

// Winding of an outline: -1 for fewer than 3 points; for exactly 3 the
// SideOfLineExact of the first against the other two (0, 1, 2 or 3); else 0
// for a counter-clockwise and 1 for a clockwise outline (y upwards). A flat
// outline on a vertical line whose extremes come down to two points has no
// winding and answers 1. Callers reverse an outline that answers 0.
std::int16_t PolygonOrientation(std::span<const FixedPoint> points);
// The same for a DynamicArray of FixedPoint, the form outlines are kept in.
std::int16_t PolygonOrientation(const DynamicArray& points);

// 1 when moving a4 between a1 and a3 keeps the chain a0, a1, a4, a3, a2
// turning one way, else 0.
std::int16_t ChainStaysConvex(ScreenPoint a0, ScreenPoint a1, ScreenPoint a2, ScreenPoint a3, ScreenPoint a4);

// 1 when p lies within the segment's bounding box widened by 3 pixels and
// within 5 pixels of the segment across, else 0.
std::int16_t PointNearSegment(ScreenPoint p, ScreenPoint s1, ScreenPoint s2);

// The foot of the perpendicular from p on the line through l1 and l2, each
// coordinate truncated to a whole pixel.
ScreenPoint ProjectPointOnLine(ScreenPoint p, ScreenPoint l1, ScreenPoint l2);

// The vector from p to the foot of the perpendicular on the line through
// (x1, y1) and (x2, y2), computed in doubles and truncated back to Fixed.
FixedPoint ProjectPointOnLineFixed(Fixed px, Fixed py, Fixed x1, Fixed y1, Fixed x2, Fixed y2);

// Appends to `target` (a DynamicArray of FixedPoint) the projection of each
// vertex of a face onto a coordinate plane, in the face's vertex order: for
// axis 1 (y, z), for 2 (z, x), for 3 (x, y). The face is given as a render
// item holds it: its world normal and its vertex indices into the world
// vertices of its object; indices outside them are passed over. An axis of 0
// is first chosen from the normal (the largest magnitude, ties toward x, then
// y) and handed back. 0, or the array's failure (the points appended before it
// stay).
std::int16_t ProjectFaceToAxisPlane(const ShortVector3& normal, std::span<const std::int16_t> vertexIndices,
                                    std::span<const FixedVector3> worldVertices, DynamicArray& target,
                                    std::int16_t& axis);

// Cuts the rectangle to at most 8 pixels on every side of p.
void ClampRectAroundPoint(ScreenRect& rect, ScreenPoint p);

// The rectangle spanned by two points, left and top the smaller coordinates.
ScreenRect RectFromPoints(ScreenPoint a, ScreenPoint b);

}  // namespace qc
