// Turning a face or feature outline into texture coordinates, and the length
// units that the texture's real-size settings are given in.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"

namespace qc {

// Metres per unit for the unit codes 1 (inch) to 12 (parsec); 1.0 for any
// other code, so an unknown code from a file behaves like metres.
double UnitToMeters(std::int16_t unit);

// How a texture is laid over its user: per direction either a repeat count
// over the outline's extent (size mode 0) or a tile size in a length unit.
struct TexturePlacement {
  std::int16_t sizeModeHorizontal = 0;
  std::int16_t sizeModeVertical = 0;
  std::int16_t tileWidthUnit = 2;
  std::int16_t tileHeightUnit = 2;
  Fixed tileWidth = 32 * FixedOne;
  Fixed tileHeight = 32 * FixedOne;
  Fixed repeatHorizontal = FixedOne;
  Fixed repeatVertical = FixedOne;
};

// Fills `coords` ((u, v) Fixed pairs, made on first use) with one pair per
// point of `outline` (FixedPoint): u spans the columns of `textureRect` once
// across the outline's width, v runs from 0 to the rectangle's height less
// one; both are then scaled by the repeat count, or by the outline's real
// size (`modelScale` metres per model unit) over the tile size of
// `sourceRect`'s picture. Leaves `coords` null when it cannot be made.
void MapOutlineToTexture(const DynamicArray& outline, DynamicArray*& coords, const ScreenRect& textureRect,
                         const ScreenRect& sourceRect, const TexturePlacement& placement, double modelScale);

}  // namespace qc
