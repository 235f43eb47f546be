/*
 * Gives one side of a face its lit colour and shade level from the same lights and normal.
 */
#include "item_lighting.h"

#include "model/shading.h"

namespace qc {

void LightFace(const LightList* lights, RGBColor color, ShortVector3 normal, RGBColor& lit, std::int16_t& level) {
  if (lights == nullptr) {
    lit = RGBColor{0, 0, 0};
    level = kShadeLevels - 1;
    return;
  }
  lit = ShadeColor(lights, color, normal);
  level = ShadeIndex(lights, kShadeLevels, normal);
}

}  // namespace qc
