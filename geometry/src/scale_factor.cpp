#include "geometry/scale_factor.h"

#include "framework/stream.h"

namespace qc {

void SetScaleFactor(ScaleFactor& factor, double value) {
  if (ScaleFactorValid(value)) factor.value = value;
}

std::int16_t ScaleFactor::Transfer(Stream& stream) { return StreamScaleFactor(*this, stream); }

std::int16_t StreamScaleFactor(ScaleFactor& factor, Stream& stream) {
  constexpr std::int16_t kTypeDouble = 8;
  double value = factor.value;
  const std::int16_t result = stream.StreamTransferValue(&value, kTypeDouble);
  if (stream.StreamMode() != kStreamRead) return result;
  // A unit of no size, a negative one or no number at all would make every
  // conversion between units divide by zero or go astray.
  factor.value = ScaleFactorValid(value) ? value : 1.0;
  return 0;
}

}  // namespace qc
