// Angles and vectors of the editing views, the object editors and ray
// casting: table sines of whole degrees, screen directions in degrees, turned
// boxes, Fixed vector sums, planes through points, point-plane distances,
// angles between vectors seen along an axis, and a turn test for dragged
// edges.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "w16/types.h"

namespace qc {

// Sine and cosine of whole degrees from DegreeSineTable (scale 128). Any
// angle is accepted; it is brought into 0 .. 360 first.
void SinCosDegrees(std::int16_t degrees, std::int16_t& sine, std::int16_t& cosine);

// (atan2 (a, b) in degrees - 90) truncated toward zero and brought into
// 0 .. 359: (1, 0) is 0, (0, -1) 90, (-1, 0) 180, (0, 1) and (0, 0) 270.
std::int16_t Atan2Degrees(std::int16_t a, std::int16_t b);

// A new DynamicArray of n ScreenPoints on the circle of radius r about
// (cx, cy), the first at the start angle in degrees, running counter-clockwise
// on the screen (y downwards) in steps of 360 / n degrees, from the table
// sines. No points for n <= 0; null when memory runs out.
std::unique_ptr<DynamicArray> ArcPoints(std::int16_t n, std::int16_t cx, std::int16_t cy, std::int16_t r,
                                        std::int16_t start);

// Refills `points` (a DynamicArray of FixedPoint) with n points on the circle
// about (cx, cy) through (cx + vx, cy + vy), starting there, the angle
// decreasing by 2 pi / n from point to point. Answers the start angle
// atan2 (vy, vx) in Fixed radians (0 for a zero vector). Stops early when the
// array cannot grow.
Fixed ArcToPoints(DynamicArray& points, Fixed cx, Fixed cy, Fixed vx, Fixed vy, std::int16_t n);

// Mode bits of RotatedBoxCorners.
inline constexpr std::int16_t kBoxFreeCorner = 1;       // the far corner is P + (dx, dy) itself
inline constexpr std::int16_t kBoxKeepSecondSide = 2;   // the extension along the first side is dropped
inline constexpr std::int16_t kBoxKeepFirstSide = 4;    // the extension along the second side is dropped
inline constexpr std::int16_t kBoxUnturnedSides = 8;    // side lengths laid along the axes, not turned

// The corners A, 1, 2, 3 of the box from the anchor A to the dragged point P
// moved by (dx, dy), its sides turned by theta (Fixed radians,
// counter-clockwise on the screen). With a DC the closed outline A, 1, 2, 3,
// A is drawn on it with the current pen.
std::array<ScreenPoint, 4> RotatedBoxCorners(ScreenPoint p, ScreenPoint a, std::int16_t dx, std::int16_t dy, Fixed theta,
                                             std::int16_t mode, w16::HDC drawOn = w16::HDC{});

// (red + green + blue + 0x8000) >> 2: seven eighths of full scale for white.
std::int32_t ColorBrightness(std::uint16_t red, std::uint16_t green, std::uint16_t blue);

FixedVector3 VectorAdd3(const FixedVector3& a, const FixedVector3& b);
FixedVector3 VectorSub3(const FixedVector3& a, const FixedVector3& b);
FixedPoint PointAdd(const FixedPoint& a, const FixedPoint& b);
FixedPoint PointSub(const FixedPoint& a, const FixedPoint& b);

// The plane a x + b y + c z + d = 0 through three points, its normal
// (p3 - p2) x (p1 - p2), scaled down so that no value exceeds 32767 in
// magnitude and converted to Fixed by truncation.
void PlaneFromPoints(const FixedVector3& p1, const FixedVector3& p2, const FixedVector3& p3, Fixed& a, Fixed& b,
                     Fixed& c, Fixed& d);
void PlaneFromPointsDouble(const FixedVector3& p1, const FixedVector3& p2, const FixedVector3& p3, double& a, double& b,
                           double& c, double& d);

// The signed distance of the point from the plane (positive on the side the
// normal points to); 0 for a plane without a normal.
Fixed PointPlaneDistance(Fixed x, Fixed y, Fixed z, Fixed a, Fixed b, Fixed c, Fixed d);

// The rotation triple (about Y, about X, about Z) holding the angle between v
// and w seen along the axis (1 X, 2 Y, 3 Z) in that axis's slot: pi for equal
// projections, 0 for opposite ones, else the difference of their directions
// less pi. Another axis gives the zero triple.
FixedVector3 RotationBetweenVectors(const FixedVector3& v, const FixedVector3& w, std::int16_t axis);

// 1 when moving an edge keeps the turns around it one way (three groups of
// SideOfLine tests), else 0.
std::int16_t EdgeMoveKeepsTurns(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, ScreenPoint e, ScreenPoint f);

}  // namespace qc
