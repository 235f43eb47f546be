#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "double_to_short.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

// The comparison of u = (By - Ay)(Px - Ax) with v = (Bx - Ax)(Py - Ay); the
// products are taken wide so that no pair of 16-bit points can wrap them.
std::int16_t CompareCross(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  const std::int64_t u = std::int64_t{b.y - a.y} * (p.x - a.x);
  const std::int64_t v = std::int64_t{b.x - a.x} * (p.y - a.y);
  return u > v ? kSideRight : (u < v ? kSideLeft : kSideOnLine);
}

bool SameSign(int a, int b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// A product as FixedMul leaves it: the returned word and the integer part of
// the exact product (toward zero), which together order products beyond the
// Fixed range.
struct WideProduct {
  Fixed value;
  std::int32_t integer;
};

WideProduct MulWide(Fixed a, Fixed b) {
  const Fixed value = FixedMul(a, b);
  return {value, FixedIntegerPart};
}

// The fraction of a product signed like its integer part and kept apart from
// zero, so that fractions of products with equal integer parts compare.
Fixed SignedFraction(const WideProduct& p) {
  const Fixed low = p.value & 0xFFFF;
  if (p.integer < 0) return low - 0x10000;
  if (p.integer > 0) return low + 0x10000;
  return p.value;
}

}  // namespace

std::int16_t SideOfLine(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  if (a == b || p == a) return kSideDegenerate;
  return CompareCross(p, a, b);
}

std::int16_t SideOfLineWithRay(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  if (a == b || p == a) return kSideDegenerate;
  const std::int16_t side = CompareCross(p, a, b);
  if (side != kSideOnLine) return side;
  const bool ahead = SameSign(b.x - a.x, p.x - a.x) || SameSign(b.y - a.y, p.y - a.y);
  return ahead ? kSideDegenerate : kSideOnLine;
}

std::int16_t SideOfLineExact(Fixed px, Fixed py, Fixed ax, Fixed ay, Fixed bx, Fixed by) {
  const Fixed abx = FixedSub(bx, ax);
  const Fixed aby = FixedSub(by, ay);
  const Fixed apx = FixedSub(px, ax);
  const Fixed apy = FixedSub(py, ay);
  if ((abx == 0 && aby == 0) || (apx == 0 && apy == 0)) return kSideDegenerate;
  const WideProduct u = MulWide(aby, apx);
  const WideProduct v = MulWide(abx, apy);
  if (u.integer != v.integer) return u.integer > v.integer ? kSideRight : kSideLeft;
  const Fixed difference = FixedSub(SignedFraction(u), SignedFraction(v));
  return difference > 0 ? kSideRight : (difference < 0 ? kSideLeft : kSideOnLine);
}

namespace {

bool InRange(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// The winding of an outline held in a scratch copy, which it shortens.
std::int16_t OrientationOf(std::vector<FixedPoint> scratch) {
  for (;;) {
    const std::size_t n = scratch.size();
    if (n < 3) return -1;
    if (n == 3) {
      return SideOfLineExact(scratch[0].x, scratch[0].y, scratch[1].x, scratch[1].y, scratch[2].x, scratch[2].y);
    }
    // Indices of the extremes; strict comparisons keep the first of a tie.
    std::size_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (std::size_t i = 1; i < n; ++i) {
      if (FixedCompare(scratch[i].x, scratch[xmin].x) < 0) xmin = i;
      if (FixedCompare(scratch[i].y, scratch[ymin].y) < 0) ymin = i;
      if (FixedCompare(scratch[i].x, scratch[xmax].x) > 0) xmax = i;
      if (FixedCompare(scratch[i].y, scratch[ymax].y) > 0) ymax = i;
    }
    // Two points holding all four extremes say nothing about the winding:
    // drop one and look again.
    if ((ymin == xmin && ymax == xmax) || (ymin == xmax && ymax == xmin)) {
      scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(ymin));
      continue;
    }
    std::size_t order[4];
    std::size_t count = 0;
    for (const std::size_t index : {xmin, ymin, xmax, ymax}) {
      if (count == 0 || order[count - 1] != index) order[count++] = index;
    }
    // Only two distinct extremes: the outline is flat along a vertical line
    // and has no winding; keep it as it is.
    if (count < 3) return 1;
    const std::size_t a = order[0], b = order[1], c = order[2];
    // The extremes met in decreasing cyclic order mean a clockwise outline.
    const bool decreasing = c >= b ? (b < a && a < c) : (b < a || a < c);
    return decreasing ? 1 : 0;
  }
}

}  // namespace

std::int16_t PolygonOrientation(std::span<const FixedPoint> points) {
  return OrientationOf(std::vector<FixedPoint>(points.begin(), points.end()));
}

std::int16_t PolygonOrientation(const DynamicArray& points) {
  std::vector<FixedPoint> scratch(static_cast<std::size_t>(points.ArrayCount()));
  for (std::size_t i = 0; i < scratch.size(); ++i) scratch[i] = ArrayAt<FixedPoint>(points, static_cast<std::int32_t>(i));
  return OrientationOf(std::move(scratch));
}

std::int16_t ProjectFaceToAxisPlane(const ShortVector3& normal, std::span<const std::int16_t> vertexIndices,
                                    std::span<const FixedVector3> worldVertices, DynamicArray& target,
                                    std::int16_t& axis) {
  if (axis == 0) {
    const int nx = std::abs(normal.x), ny = std::abs(normal.y), nz = std::abs(normal.z);
    axis = nx >= ny && nx >= nz ? 1 : (ny >= nz ? 2 : 3);
  }
  for (const std::int16_t index : vertexIndices) {
    if (index < 0 || static_cast<std::size_t>(index) >= worldVertices.size()) continue;
    const FixedVector3& v = worldVertices[static_cast<std::size_t>(index)];
    const FixedPoint projected = axis == 1 ? FixedPoint{v.y, v.z} : (axis == 2 ? FixedPoint{v.z, v.x} : FixedPoint{v.x, v.y});
    const std::int32_t appended = target.ArrayAppend(&projected);
    if (appended < 0) return static_cast<std::int16_t>(appended);
  }
  return 0;
}

std::int16_t ChainStaysConvex(ScreenPoint a0, ScreenPoint a1, ScreenPoint a2, ScreenPoint a3, ScreenPoint a4) {
  const std::int16_t r = SideOfLineWithRay(a0, a1, a3);
  const std::int16_t s[3] = {SideOfLineWithRay(a0, a1, a4), SideOfLineWithRay(a1, a4, a3), SideOfLineWithRay(a4, a3, a2)};
  const auto all = [&s](std::int16_t side) {
    return std::all_of(std::begin(s), std::end(s), [side](std::int16_t v) { return v == side || v == kSideOnLine; });
  };
  switch (r) {
    case kSideRight:
    case kSideOnLine:
      return all(kSideRight) ? 1 : 0;
    case kSideLeft:
      return all(kSideLeft) ? 1 : 0;
    default:
      return s[0] != kSideDegenerate ? 1 : 0;
  }
}

std::int16_t PointNearSegment(ScreenPoint p, ScreenPoint s1, ScreenPoint s2) {
  constexpr int kBoxMargin = 3;
  constexpr std::int64_t kNear = 5;
  const int x1 = s1.x, y1 = s1.y, x2 = s2.x, y2 = s2.y, px = p.x, py = p.y;
  if (px < std::min(x1, x2) - kBoxMargin || px > std::max(x1, x2) + kBoxMargin ||
      py < std::min(y1, y2) - kBoxMargin || py > std::max(y1, y2) + kBoxMargin) {
    return 0;
  }
  // The line's x at the point's y and its y at the point's x, quotients
  // truncated toward zero; each is formed only where its divisor is not 0.
  const auto xLine = [&] { return x1 - std::int64_t{y1 - py} * (x1 - x2) / (y1 - y2); };
  const auto yLine = [&] { return y1 - std::int64_t{x1 - px} * (y1 - y2) / (x1 - x2); };
  if (!InRange(px, x1, x2)) {
    if (y1 == y2) return 0;
    return std::abs(px - xLine()) <= kNear ? 1 : 0;
  }
  if (x1 != x2 && std::abs(py - yLine()) <= kNear) return 1;
  if (InRange(py, y1, y2) && y1 != y2 && std::abs(px - xLine()) <= kNear) return 1;
  return 0;
}

ScreenPoint ProjectPointOnLine(ScreenPoint p, ScreenPoint l1, ScreenPoint l2) {
  if (l1.x == l2.x) return {l1.x, p.y};
  if (l1.y == l2.y) return {p.x, l1.y};
  const double g = l1.x - l2.x;
  const double h = l2.y - l1.y;
  const double l = static_cast<double>(l1.y) * l2.x - static_cast<double>(l2.y) * l1.x;
  const double m = h * p.y - p.x * g;
  const double o = g * g + h * h;
  return {DoubleToShort((-h * l - g * m) / o), DoubleToShort((h * m - g * l) / o)};
}

FixedPoint ProjectPointOnLineFixed(Fixed px, Fixed py, Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
  const double dpx = FixedToDouble(px), dpy = FixedToDouble(py);
  const double dx1 = FixedToDouble(x1), dy1 = FixedToDouble(y1);
  const double dx2 = FixedToDouble(x2), dy2 = FixedToDouble(y2);
  const double t = dx1 - dx2;
  const double w = dy2 - dy1;
  if (t == 0) return {FixedFromDouble(dx1 - dpx), 0};
  if (w == 0) return {0, FixedFromDouble(dy1 - dpy)};
  const double a = w * dpy - dpx * t;
  const double o = dx2 * dy1 - dx1 * dy2;
  const double b = t * t + w * w;
  return {FixedFromDouble((-w * o - t * a) / b - dpx), FixedFromDouble((w * a - t * o) / b - dpy)};
}

void ClampRectAroundPoint(ScreenRect& rect, ScreenPoint p) {
  constexpr int kReach = 8;
  rect.left = static_cast<std::int16_t>(std::max<int>(rect.left, p.x - kReach));
  rect.top = static_cast<std::int16_t>(std::max<int>(rect.top, p.y - kReach));
  rect.right = static_cast<std::int16_t>(std::min<int>(rect.right, p.x + kReach));
  rect.bottom = static_cast<std::int16_t>(std::min<int>(rect.bottom, p.y + kReach));
}

ScreenRect RectFromPoints(ScreenPoint a, ScreenPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace qc
