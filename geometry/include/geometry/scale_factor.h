// The size of an object's model unit, as one double; model values are
// converted between units by the ratio of two factors.
#pragma once

#include <cstdint>
#include <limits>

#include "framework/streamable.h"

namespace qc {

class ScaleFactor : public Streamable {
 public:
  // StreamScaleFactor.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  double value = 1.0;
};

// Only finite factors above zero can be stored, so that every ratio of two
// factors is defined.
constexpr bool ScaleFactorValid(double value) { return value > 0.0 && value <= std::numeric_limits<double>::max(); }

inline void ResetScaleFactor(ScaleFactor& factor) { factor.value = 1.0; }
inline void CopyScaleFactor(const ScaleFactor& source, ScaleFactor& destination) { destination.value = source.value; }
// A factor that is not valid is refused: the value stays as it was.
void SetScaleFactor(ScaleFactor& factor, double value);
inline double GetScaleFactor(const ScaleFactor& factor) { return factor.value; }

// The "UNIT" payload: the value as 8 bytes, an IEEE double, most significant
// byte first. A factor read that is not valid (zero, negative, NaN,
// infinite) is refused and the factor becomes 1.0. Reading always answers
// 0; writing answers the write's failure, or 0.
[[nodiscard]] std::int16_t StreamScaleFactor(ScaleFactor& factor, Stream& stream);

// f / g and g / f.
inline double ScaleFactorRatio(const ScaleFactor& f, const ScaleFactor& g) { return f.value / g.value; }
inline double ScaleFactorRatioInverse(const ScaleFactor& f, const ScaleFactor& g) { return g.value / f.value; }

}  // namespace qc
