// Containment of objects in one another, from their world bounds.
#pragma once

#include <cstdint>

#include "model/objects/model_object.h"

namespace qc {

// Containment answers.
inline constexpr std::int16_t kNotContained = 1;
inline constexpr std::int16_t kPartlyContained = 2;
inline constexpr std::int16_t kWhollyContained = 3;

// Along one axis (1 x, 2 y, 3 z) of the world bounds: kWhollyContained
// when b's range lies within a's (ends included), kPartlyContained when the
// ranges overlap, kNotContained when they are apart or only touch, and when
// a is b. Other axes answer kPartlyContained.
std::int16_t ContainmentOnAxis(const ModelObject& a, const ModelObject& b, std::int16_t axis);

}  // namespace qc
