// The pictures of the sample model's textures, drawn pixel by pixel so that
// every build writes the same bytes.
#pragma once

#include "framework/offscreen.h"

namespace qc::sample {

// Pictures are square, a power of two on a side: the texture levels take
// them as they are.
inline constexpr std::int16_t kPictureSize = 64;

// Red bricks in stretcher bond with grey mortar: two bricks across, eight
// courses down. 0, or the offscreen's failure.
std::int16_t DrawBricks(Q_Offscreen& picture);
// Four boards side by side with grain lines and butt joints at staggered
// heights. 0, or the offscreen's failure.
std::int16_t DrawPlanks(Q_Offscreen& picture);

}  // namespace qc::sample
