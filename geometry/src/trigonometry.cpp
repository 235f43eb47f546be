/*
 * Turns angles, vectors and points into plane geometry for drawing and for placing solids. Two
 * number paths run through it: whole-degree work reads scale-128 sines from a table and yields
 * 16-bit screen points, while Fixed input goes through double arithmetic and is converted back at
 * the end. Helpers in the unnamed namespace hold the longer calculations, and thin public
 * functions convert their results or draw them. No state is kept between calls, so the functions
 * can be called in any order; results leave by return value, reference parameter or the caller's
 * array.
 */
#include "geometry/trigonometry.h"

#include <cmath>
#include <new>
#include <numbers>

#include "double_to_short.h"
#include "geometry/plane_geometry.h"
#include "geometry/sine_tables.h"
#include "w16/gdi.h"

namespace qc {
namespace {

// Keeps the low 16 bits instead of clamping, so 40000 becomes -25536.
std::int16_t Wrap16(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

ScreenPoint Offset(ScreenPoint a, double dx, double dy) {
  return {Wrap16(a.x + DoubleToShort(dx)), Wrap16(a.y + DoubleToShort(dy))};
}

struct DoublePlane {
  double a, b, c, d;
};

// The normal is the cross product (p3 - p2) x (p1 - p2), so swapping p1 and p3 flips its sign.
// With p2 at the origin, p3 = (1,0,0) and p1 = (0,1,0) it is (0,0,1). Collinear or coinciding
// points give a zero normal.
DoublePlane PlaneThrough(const FixedVector3& p1, const FixedVector3& p2, const FixedVector3& p3) {
  const double ux = FixedToDouble(p3.x) - FixedToDouble(p2.x);
  const double uy = FixedToDouble(p3.y) - FixedToDouble(p2.y);
  const double uz = FixedToDouble(p3.z) - FixedToDouble(p2.z);
  const double vx = FixedToDouble(p1.x) - FixedToDouble(p2.x);
  const double vy = FixedToDouble(p1.y) - FixedToDouble(p2.y);
  const double vz = FixedToDouble(p1.z) - FixedToDouble(p2.z);
  DoublePlane plane{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, 0};
  plane.d = -(plane.a * FixedToDouble(p2.x) + plane.b * FixedToDouble(p2.y) + plane.c * FixedToDouble(p2.z));

  // Bring the equation into the Fixed range without moving the plane: first
  // the offset, then any normal component still too large.
  constexpr double kLimit = 32767.0;
  // All four coefficients must shrink by the same factor, or the plane would move. An offset of
  // 65534 gives factor 2: the normal is halved and d becomes 32767.
  if (std::fabs(plane.d) > kLimit) {
    const double factor = std::fabs(plane.d) / kLimit;
    plane.a /= factor;
    plane.b /= factor;
    plane.c /= factor;
    plane.d = plane.d < 0 ? -kLimit : kLimit;
  }
  for (double* component : {&plane.a, &plane.b, &plane.c}) {
    // The floor lets 32767.5 through, since it still fits a Fixed. Later components are tested
    // after earlier ones have scaled them, and d can only shrink here, so it stays in range.
    if (std::floor(std::fabs(*component)) > kLimit) {
      const double factor = std::fabs(*component) / kLimit;
      const bool negative = *component < 0;
      plane.a /= factor;
      plane.b /= factor;
      plane.c /= factor;
      plane.d /= factor;
      *component = negative ? -kLimit : kLimit;
    }
  }
  return plane;
}

// A point on the line fits either side, so a group lying wholly on its lines passes too.
bool GroupTurnsOneWay(std::int16_t s1, std::int16_t s2, std::int16_t s3) {
  const auto rightOrOn = [](std::int16_t s) { return s == kSideRight || s == kSideOnLine; };
  const auto leftOrOn = [](std::int16_t s) { return s == kSideLeft || s == kSideOnLine; };
  return (rightOrOn(s1) && rightOrOn(s2) && rightOrOn(s3)) || (leftOrOn(s1) && leftOrOn(s2) && leftOrOn(s3));
}

// Corner 0 is the anchor a, and corner 2 lies opposite it. The low three bits of mode choose which
// sides follow the move (dx, dy); the unturned-sides flag is tested separately and has no effect
// when theta is 0.
std::array<ScreenPoint, 4> BoxCorners(ScreenPoint p, ScreenPoint a, std::int16_t dx, std::int16_t dy, Fixed theta,
                                      std::int16_t mode) {
  const int kind = mode & 7;
  if (theta == 0) {
    if (kind == kBoxKeepSecondSide) dx = 0;
    if (kind == kBoxKeepFirstSide) dy = 0;
    const std::int16_t farX = Wrap16(p.x + dx);
    const std::int16_t farY = Wrap16(p.y + dy);
    return {a, ScreenPoint{a.x, farY}, ScreenPoint{farX, farY}, ScreenPoint{farX, a.y}};
  }
  const double angle = FixedToDouble(theta);
  const double s = std::sin(angle);
  const double k = std::cos(angle);
  // The box's sides run along u = (k, -s) and w = (s, k): the axes turned by
  // theta, counter-clockwise on a screen whose y grows downwards.
  const double px = p.x - a.x, py = p.y - a.y;
  // j and i are the lengths of p - a along u and w. For a quarter turn (s = 1, k = 0) and p - a =
  // (10, -20), j is 20 and i is 10. The move is projected the same way, and a kept side simply
  // skips its share.
  double j = px * k - py * s;
  double i = px * s + py * k;
  if (kind != kBoxKeepSecondSide) j += dx * k - dy * s;
  if (kind != kBoxKeepFirstSide) i += dx * s + dy * k;

  const ScreenPoint freeCorner{Wrap16(p.x + dx), Wrap16(p.y + dy)};
  std::array<ScreenPoint, 4> corners{a, a, a, a};
  if (mode & kBoxUnturnedSides) {
    corners[1] = Offset(a, -j, 0);
    corners[2] = Offset(a, -j, -i);
    corners[3] = Offset(a, 0, -i);
  } else {
    corners[1] = Offset(a, j * k, -j * s);
    corners[2] = Offset(a, j * k + i * s, -j * s + i * k);
    corners[3] = Offset(a, i * s, i * k);
  }
  // Taken from the integer sum, so rounding in the projection cannot shift the dragged corner;
  // this overrides corner 2 of either branch above.
  if (kind == kBoxFreeCorner) corners[2] = freeCorner;
  return corners;
}

}  // namespace

// The table is read at indexes 0 to 360 inclusive, because 360 itself is not reduced. The cosine
// is the sine 90 degrees further on: for 300 the index 390 wraps to 30.
void SinCosDegrees(std::int16_t degrees, std::int16_t& sine, std::int16_t& cosine) {
  // One step of 360 covers every angle the views produce; the remainder
  // keeps any other value inside the table.
  int d = degrees;
  if (d > 360) d -= 360;
  if (d < 0) d += 360;
  if (d > 360 || d < 0) d = ((d % 360) + 360) % 360;
  sine = DegreeSineTable[d];
  cosine = d + 90 > 360 ? DegreeSineTable[d - 270] : DegreeSineTable[d + 90];
}

// The result is atan2(a, b) less a quarter turn, brought into 0 to 359. For a = 0, b = 1 that is
// -90, hence 270; two zeros also give 270. The cast cuts towards zero, so -0.5 becomes 0.
std::int16_t Atan2Degrees(std::int16_t a, std::int16_t b) {
  const double degrees = std::atan2(static_cast<double>(a), static_cast<double>(b)) * 180.0 / std::numbers::pi;
  int d = static_cast<int>(degrees - 90.0);
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  return static_cast<std::int16_t>(d);
}

// Points run counter-clockwise on the screen, since the sine is subtracted from cy. A count of
// zero or less gives an empty array; null means an allocation or append failed, and a partly
// filled array is discarded.
std::unique_ptr<DynamicArray> ArcPoints(std::int16_t n, std::int16_t cx, std::int16_t cy, std::int16_t r,
                                        std::int16_t start) {
  std::unique_ptr<DynamicArray> points(new (std::nothrow) DynamicArray(0, sizeof(ScreenPoint), n > 0 ? n : 1));
  if (!points) return nullptr;
  int first = start;
  while (first < 0) first += 360;
  double angle = first;
  const double step = n > 0 ? 360.0 / n : 0.0;
  for (int i = 0; i < n; ++i) {
    // Only the table index is truncated; the angle keeps its fraction, so steps such as 360 / 7 do
    // not drift.
    int d = static_cast<int>(angle);
    while (d >= 360) d -= 360;
    const std::int32_t c = DegreeSineTable[(d + 90) % 360];
    const std::int32_t s = DegreeSineTable[d];
    // Scale-128 sines times the radius, rounded by adding half before the
    // arithmetic shift.
    const ScreenPoint point{Wrap16(cx + ((c * r + 64) >> 7)), Wrap16(cy - ((s * r + 64) >> 7))};
    if (points->ArrayAppend(&point) < 0) return nullptr;
    angle += step;
  }
  return points;
}

// Refills the array with n points starting at centre + v, each 2 pi / n less in angle than the
// last. The start angle in radians is returned even when clearing or appending fails, so only the
// array's count shows how many points were stored.
Fixed ArcToPoints(DynamicArray& points, Fixed cx, Fixed cy, Fixed vx, Fixed vy, std::int16_t n) {
  const double x = FixedToDouble(vx), y = FixedToDouble(vy);
  const double radius = std::sqrt(x * x + y * y);
  const double start = vx == 0 && vy == 0 ? 0.0 : std::atan2(y, x);
  if (points.ArraySetCount(0) != 0) return FixedFromDouble(start);
  double phi = start;
  for (int i = 0; i < n; ++i) {
    const FixedPoint point{FixedFromDouble(FixedToDouble(cx) + radius * std::cos(phi)),
                           FixedFromDouble(FixedToDouble(cy) + radius * std::sin(phi))};
    if (points.ArrayAppend(&point) < 0) break;
    phi -= 2 * std::numbers::pi / n;
  }
  return FixedFromDouble(start);
}

// With a device context the outline is drawn from a through corners 1, 2 and 3; the index modulo 4
// then closes it at corner 0, which equals a.
std::array<ScreenPoint, 4> RotatedBoxCorners(ScreenPoint p, ScreenPoint a, std::int16_t dx, std::int16_t dy, Fixed theta,
                                             std::int16_t mode, w16::HDC drawOn) {
  const std::array<ScreenPoint, 4> corners = BoxCorners(p, a, dx, dy, theta, mode);
  if (!w16::IsNull(drawOn)) {
    w16::MoveToEx(drawOn, a.x, a.y, nullptr);
    for (int i = 1; i <= 4; ++i) w16::LineTo(drawOn, corners[i % 4].x, corners[i % 4].y);
  }
  return corners;
}

// An unweighted sum with a fixed bias: black gives 8192 and full white 57343, so results compare
// with each other but do not span 0 to 65535.
std::int32_t ColorBrightness(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  return (std::int32_t{red} + green + blue + 0x8000) >> 2;
}

FixedVector3 VectorAdd3(const FixedVector3& a, const FixedVector3& b) {
  return {FixedAdd(a.x, b.x), FixedAdd(a.y, b.y), FixedAdd(a.z, b.z)};
}

FixedVector3 VectorSub3(const FixedVector3& a, const FixedVector3& b) {
  return {FixedSub(a.x, b.x), FixedSub(a.y, b.y), FixedSub(a.z, b.z)};
}

FixedPoint PointAdd(const FixedPoint& a, const FixedPoint& b) { return {FixedAdd(a.x, b.x), FixedAdd(a.y, b.y)}; }

FixedPoint PointSub(const FixedPoint& a, const FixedPoint& b) { return {FixedSub(a.x, b.x), FixedSub(a.y, b.y)}; }

// The limits applied in PlaneThrough keep these conversions within the Fixed range.
void PlaneFromPoints(const FixedVector3& p1, const FixedVector3& p2, const FixedVector3& p3, Fixed& a, Fixed& b,
                     Fixed& c, Fixed& d) {
  const DoublePlane plane = PlaneThrough(p1, p2, p3);
  a = FixedFromDouble(plane.a);
  b = FixedFromDouble(plane.b);
  c = FixedFromDouble(plane.c);
  d = FixedFromDouble(plane.d);
}

// Has the same scaling as the Fixed variant, but keeps normal components too small for a Fixed to
// hold.
void PlaneFromPointsDouble(const FixedVector3& p1, const FixedVector3& p2, const FixedVector3& p3, double& a, double& b,
                           double& c, double& d) {
  const DoublePlane plane = PlaneThrough(p1, p2, p3);
  a = plane.a;
  b = plane.b;
  c = plane.c;
  d = plane.d;
}

// The distance is signed, positive on the side the normal points to. Dividing by the normal's
// length allows scaled planes: (0, 0, 2, -6) and z = 5 give (10 - 6) / 2 = 2. A zero normal
// returns 0, the same as a point on the plane.
Fixed PointPlaneDistance(Fixed x, Fixed y, Fixed z, Fixed a, Fixed b, Fixed c, Fixed d) {
  const double na = FixedToDouble(a), nb = FixedToDouble(b), nc = FixedToDouble(c);
  const double length = std::sqrt(na * na + nb * nb + nc * nc);
  if (length == 0) return 0;
  const double value = na * FixedToDouble(x) + nb * FixedToDouble(y) + nc * FixedToDouble(z) + FixedToDouble(d);
  return FixedFromDouble(value / length);
}

// Projects both vectors onto the plane across the axis and returns direction(v) - direction(w) -
// pi, so opposite vectors need no turn. The angle is not reduced: directions 0 and pi / 2 give -3
// pi / 2. An axis outside 1 to 3 gives no rotation.
FixedVector3 RotationBetweenVectors(const FixedVector3& v, const FixedVector3& w, std::int16_t axis) {
  Fixed p, q, p2, q2;
  switch (axis) {
    case 1:
      p = v.y, q = v.z, p2 = w.y, q2 = w.z;
      break;
    case 2:
      p = v.z, q = v.x, p2 = w.z, q2 = w.x;
      break;
    case 3:
      p = v.x, q = v.y, p2 = w.x, q2 = w.y;
      break;
    default:
      return ZeroVector3;
  }
  Fixed angle;
  // Exact matches bypass the arctangents, giving exactly pi or 0 rather than -pi, -2 pi or a
  // rounded neighbour.
  if (p == p2 && q == q2) {
    angle = FixedPi;
  } else if (p == FixedNegate(p2) && q == FixedNegate(q2)) {
    angle = 0;
  } else {
    const auto direction = [](Fixed px, Fixed qx) {
      return px == 0 && qx == 0 ? 0.0 : std::atan2(FixedToDouble(qx), FixedToDouble(px));
    };
    angle = FixedSub(FixedFromDouble(direction(p, q) - direction(p2, q2)), FixedPi);
  }
  // The triple is ordered about Y, about X, about Z.
  FixedVector3 result = ZeroVector3;
  if (axis == 2) result.x = angle;
  if (axis == 1) result.y = angle;
  if (axis == 3) result.z = angle;
  return result;
}

// Each group of three side tests must agree within itself, but different groups may turn opposite
// ways; one mixed group makes the result 0.
std::int16_t EdgeMoveKeepsTurns(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, ScreenPoint e, ScreenPoint f) {
  const bool first = GroupTurnsOneWay(SideOfLine(d, b, a), SideOfLine(d, e, b), SideOfLine(d, f, b));
  const bool second = GroupTurnsOneWay(SideOfLine(f, a, b), SideOfLine(f, e, b), SideOfLine(f, e, d));
  const bool third = GroupTurnsOneWay(SideOfLine(e, b, f), SideOfLine(e, d, f), SideOfLine(e, d, c));
  return first && second && third ? 1 : 0;
}

}  // namespace qc
