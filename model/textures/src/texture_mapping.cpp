#include "model/textures/texture_mapping.h"

#include <algorithm>
#include <array>

#include "framework/typed_array.h"

namespace qc {

namespace {

constexpr std::int32_t kCoordGrowStep = 4;

// Differences of outline coordinates wrap as 32-bit values do; an outline
// that wide is outside the model's geometry anyway.
Fixed WrappingDifference(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The fraction `offset / range` (0 to 1.0) stretched over `span` texels, with
// `origin` added to the integer part.
Fixed Spread(Fixed offset, Fixed range, std::int32_t span, std::int32_t origin) {
  const std::int64_t spread = static_cast<std::int64_t>(FixedDiv(offset, range)) * span +
                              static_cast<std::int64_t>(origin) * FixedOne;
  return static_cast<Fixed>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(spread)));
}

// The scale of one direction: the repeat count, or the outline's length in
// metres over one tile's length in metres per texel. A zero or huge tile
// setting gives an infinite or undefined quotient, which FixedFromDouble
// turns into a finite Fixed.
Fixed DirectionFactor(std::int16_t sizeMode, Fixed repeat, Fixed range, double modelScale, std::int32_t sourceSpan,
                      Fixed tileSize, std::int16_t tileUnit) {
  if (sizeMode == 0) return repeat;
  const double length = FixedToDouble(range) * modelScale;
  const double divisor = static_cast<double>(sourceSpan) / FixedToDouble(tileSize) * UnitToMeters(tileUnit);
  return FixedFromDouble(divisor == 0.0 ? length : length / divisor);
}

}  // namespace

double UnitToMeters(std::int16_t unit) {
  // Inch, foot, yard, mile, millimetre, centimetre, metre, kilometre, pica
  // (a twelfth of an inch), point (1/72 inch), angstrom, parsec.
  static constexpr std::array<double, 12> kMetersPerUnit{
      0.0254, 0.3048, 0.9144, 1609.344, 0.001, 0.01, 1.0, 1000.0, 0.002116667, 0.000352778, 1e-10, 3.084e16};
  if (unit < 1 || unit > static_cast<std::int16_t>(kMetersPerUnit.size())) return 1.0;
  return kMetersPerUnit[static_cast<std::size_t>(unit - 1)];
}

void MapOutlineToTexture(const DynamicArray& outline, DynamicArray*& coords, const ScreenRect& textureRect,
                         const ScreenRect& sourceRect, const TexturePlacement& placement, double modelScale) {
  if (coords == nullptr) coords = NewArrayOf<FixedPoint>(kCoordGrowStep);
  if (coords == nullptr) return;
  const std::int32_t n = outline.ArrayCount();
  if (coords->ArraySetCount(n) != kArrayOk) return;
  if (n == 0) return;

  FixedPoint low = ArrayAt<FixedPoint>(outline, 0);
  FixedPoint high = low;
  for (std::int32_t i = 1; i < n; ++i) {
    const FixedPoint& p = ArrayAt<FixedPoint>(outline, i);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  Fixed rangeX = WrappingDifference(high.x, low.x);
  Fixed rangeY = WrappingDifference(high.y, low.y);
  if (rangeX <= 0) rangeX = FixedOne;
  if (rangeY <= 0) rangeY = FixedOne;

  const std::int32_t columns = textureRect.right - textureRect.left - 1;
  const std::int32_t rows = textureRect.bottom - textureRect.top - 1;
  const Fixed factorU = DirectionFactor(placement.sizeModeHorizontal, placement.repeatHorizontal, rangeX, modelScale,
                                        sourceRect.right - sourceRect.left, placement.tileWidth,
                                        placement.tileWidthUnit);
  const Fixed factorV = DirectionFactor(placement.sizeModeVertical, placement.repeatVertical, rangeY, modelScale,
                                        sourceRect.bottom - sourceRect.top, placement.tileHeight,
                                        placement.tileHeightUnit);
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedPoint& p = ArrayAt<FixedPoint>(outline, i);
    // v starts at the picture's first row: the texture rectangle's top is
    // always 0.
    const Fixed u = Spread(WrappingDifference(p.x, low.x), rangeX, columns, textureRect.left);
    const Fixed v = Spread(WrappingDifference(p.y, low.y), rangeY, rows, 0);
    ArrayAt<FixedPoint>(*coords, i) = {FixedMul(u, factorU), FixedMul(v, factorV)};
  }
}

}  // namespace qc
