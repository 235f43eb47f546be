#include "model/lights/shading.h"

namespace qc {

RGBColor ShadeColor(const LightList* lights, const RGBColor& color, const ShortVector3& normal) {
  std::uint32_t sum[3] = {0, 0, 0};
  const std::uint32_t channel[3] = {color.red, color.green, color.blue};
  for (std::int32_t i = 0; lights && i < lights->ArrayCount(); ++i) {
    const Light& light = *lights->LightAt(i);
    if (light.on == 0) continue;
    std::int32_t l;
    if (IsAmbientLight(light)) {
      l = 0x10000;  // 1.0: ambient light reaches every face
    } else {
      l = std::int32_t{light.direction.x} * normal.x + std::int32_t{light.direction.y} * normal.y +
          std::int32_t{light.direction.z} * normal.z;
      if (l < 0) l = 0;  // the light is behind the face
    }
    // 16-bit channel times 16-bit channel, then times the 16.16 strength.
    const std::uint32_t strength = static_cast<std::uint32_t>(l);
    const std::uint32_t lightChannel[3] = {light.color.red, light.color.green, light.color.blue};
    for (int c = 0; c < 3; ++c) sum[c] += (((channel[c] * lightChannel[c]) >> 16) * strength) >> 16;
  }
  const auto saturate = [](std::uint32_t v) { return static_cast<std::uint16_t>(v >= 0x10000 ? 0xFFFF : v); };
  return {saturate(sum[0]), saturate(sum[1]), saturate(sum[2])};
}

std::int16_t ShadeIndex(const LightList* lights, std::int16_t levels, const ShortVector3& normal) {
  const RGBColor lit = ShadeColor(lights, {0xFFFF, 0xFFFF, 0xFFFF}, normal);
  // The luminance 0.299 R + 0.587 G + 0.114 B scaled to levels - 1, taken in
  // integers: in doubles the weights of full white add up just below 65535,
  // which would make full light one level darker.
  const std::int64_t top = levels - 1;
  const std::int64_t luminance1000 = 299 * std::int64_t{lit.red} + 587 * std::int64_t{lit.green} + 114 * std::int64_t{lit.blue};
  return static_cast<std::int16_t>(top - top * luminance1000 / (65535 * 1000));
}

void LightFace(const LightList* lights, RGBColor color, ShortVector3 normal, RGBColor& lit, std::int16_t& level) {
  if (lights == nullptr) {
    lit = RGBColor{0, 0, 0};
    level = kDarkestShadeLevel;
    return;
  }
  lit = ShadeColor(lights, color, normal);
  level = ShadeIndex(lights, kShadeLevels, normal);
}

}  // namespace qc
