#include "geometry/scale_factor.h"

namespace qc {

void SetScaleFactor(ScaleFactor& factor, double value) {
  if (ScaleFactorValid(value)) factor.value = value;
}

}  // namespace qc
