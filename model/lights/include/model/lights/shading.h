// Lighting of surfaces: a colour, a face normal and a light list give the lit
// colour and the level of the 32-level texture shading tables.
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "model/lights/light_list.h"

namespace qc {

// The shade levels of the walk view: 0 full light .. kShadeLevels - 1 black.
// A side without lights takes the darkest.
inline constexpr std::int16_t kShadeLevels = 32;
inline constexpr std::int16_t kDarkestShadeLevel = kShadeLevels - 1;

// The colour lit by every light of the list that is on: each adds the colour
// times its own colour times max(0, normal . direction) (normal and direction
// of length 256; an ambient light counts fully whatever the normal); each
// channel saturates at 0xFFFF. No list, or no light on, gives black.
RGBColor ShadeColor(const LightList* lights, const RGBColor& color, const ShortVector3& normal);

// The shading level of a white surface with that normal: levels - 1 less the
// luminance of the lit white scaled to levels - 1 and truncated, so full
// light is level 0 and no light levels - 1.
std::int16_t ShadeIndex(const LightList* lights, std::int16_t levels, const ShortVector3& normal);

// One side of a face or feature: the colour lit by the lights for the normal
// and its level of kShadeLevels; without a list, black and the darkest level.
void LightFace(const LightList* lights, RGBColor color, ShortVector3 normal, RGBColor& lit, std::int16_t& level);

}  // namespace qc
