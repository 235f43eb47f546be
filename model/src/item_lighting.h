// The lit colour and the shade level of one side of a face.
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

class LightList;

// The number of shade levels of the walk view; a side without lights takes
// the darkest, the last.
inline constexpr std::int16_t kShadeLevels = 32;

// lit = the colour under the lights for the normal, black without lights.
void LightFace(const LightList* lights, RGBColor color, ShortVector3 normal, RGBColor& lit, std::int16_t& level);

}  // namespace qc
