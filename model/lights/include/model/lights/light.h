// A light of the lighting model: ambient (no direction) or directional, with
// a colour, and switchable.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "framework/short_types.h"

namespace qc {

class Light : public Streamable {
 public:
  // A white-grey light straight along z, switched on.
  Light() = default;

  // The light's payload, 22 bytes: the kind word (1 ambient, 2 directional),
  // the direction as three Fixed values of 1/256 (typed value 107), the
  // colour (110) and the parameter as a Fixed of 1/256 (101). The on word is
  // not part of it. Writing answers the first failure. Reading ignores the
  // kind's value and answers only the kind's result; a value that fails to
  // arrive keeps what the light held.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  // Units of 1/256: length 256 is a unit vector; (0, 0, 0) is ambient.
  ShortVector3 direction{0, 0, 256};
  RGBColor color{0x8000, 0x8000, 0x8000};
  // Units of 1/256; kept and stored, not used by the shading.
  std::int16_t parameter = 256;
  // 1 when switched on.
  std::int16_t on = 1;
};

// A new light with the fields of the given one; null when memory runs out.
std::unique_ptr<Light> CopyLight(const Light& light);

inline void SetLightDirection(Light& light, std::int16_t x, std::int16_t y, std::int16_t z) { light.direction = {x, y, z}; }
// Makes the light ambient.
inline void ClearLightDirection(Light& light) { light.direction = {0, 0, 0}; }
inline bool IsAmbientLight(const Light& light) { return light.direction == ShortVector3{0, 0, 0}; }
// Red in the low word of the first value, green in its high word.
inline void SetLightColorPacked(Light& light, std::uint32_t redGreen, std::uint16_t blue) {
  light.color = {static_cast<std::uint16_t>(redGreen), static_cast<std::uint16_t>(redGreen >> 16), blue};
}
inline void SetLightColorGray(Light& light, std::uint16_t v) { light.color = {v, v, v}; }
inline void SetLightParameter(Light& light, std::int16_t v) { light.parameter = v; }
inline void SetLightOn(Light& light, std::int16_t v) { light.on = v; }

}  // namespace qc
