// The editor document's model extent and the scaling of its model.
#include <algorithm>
#include <cmath>

#include "editing/editor_document.h"
#include "model/edits/object_refiling.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"

namespace qc {

namespace {

// Every model extent holds at least this box about the origin.
constexpr Fixed kExtentReach = 300 * FixedOne;
// The scaled model box must stay within the 16-bit coordinates and may not
// shrink within one unit of the origin.
constexpr double kLargestCoordinate = 16383.0;
constexpr double kSmallestReach = 1.0;

Fixed& Coordinate(FixedVector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// The integer part, plus 1 when the fraction is at least one half.
double WholeUnits(Fixed v) { return std::floor(FixedToDouble(v) + 0.5); }

}  // namespace

std::int16_t EditorDocument::GrowModelExtent(ModelObject* object) {
  if (object == nullptr || modelRoot == nullptr || (object != modelRoot && object->container != modelRoot)) return 0;
  FixedVector3 min = extentMin;
  FixedVector3 max = extentMax;
  static_cast<void>(GrowToModelBounds(*modelRoot, min, max));  // grown or not, the box holds the model
  if (const ModelObject* traceRoot = TraceRoot()) static_cast<void>(GrowToModelBounds(*traceRoot, min, max));
  const ModelDefaultsPrefs* defaults = preferences != nullptr ? preferences->modelDefaults.get() : nullptr;
  for (int axis = 0; axis < 3; ++axis) {
    Fixed& low = Coordinate(min, axis);
    Fixed& high = Coordinate(max, axis);
    if (defaults != nullptr) {
      FixedVector3 from = defaults->depthFrom;
      FixedVector3 to = defaults->depthTo;
      low = std::min({low, Coordinate(from, axis), Coordinate(to, axis)});
      high = std::max({high, Coordinate(from, axis), Coordinate(to, axis)});
    }
    low = std::min(low, -kExtentReach);
    high = std::max(high, kExtentReach);
  }
  if (min == extentMin && max == extentMax) return 0;
  extentMin = min;
  extentMax = max;
  return 1;
}

std::int16_t EditorDocument::ScaleBy(double factor) {
  constexpr std::int16_t kRefused = 1;
  ModelDefaultsPrefs* defaults = preferences != nullptr ? preferences->modelDefaults.get() : nullptr;
  if (defaults == nullptr || modelRoot == nullptr) return kRefused;
  FixedVector3 min{};
  FixedVector3 max{};
  for (int axis = 0; axis < 3; ++axis) {
    Fixed& from = Coordinate(defaults->depthFrom, axis);
    Fixed& to = Coordinate(defaults->depthTo, axis);
    Coordinate(min, axis) = std::min(from, to);
    Coordinate(max, axis) = std::max(from, to);
  }
  static_cast<void>(GrowToModelBounds(*modelRoot, min, max));  // the depth box alone when the model is empty
  bool tooBig = false;
  bool tooSmall = true;
  for (int axis = 0; axis < 3; ++axis) {
    const double low = WholeUnits(Coordinate(min, axis)) * factor;
    const double high = WholeUnits(Coordinate(max, axis)) * factor;
    tooBig = tooBig || low < -kLargestCoordinate || high > kLargestCoordinate;
    tooSmall = tooSmall && low >= -kSmallestReach && high <= kSmallestReach;
  }
  if (tooBig || tooSmall) return kRefused;
  const Fixed ratio = FixedFromDouble(factor);
  for (int axis = 0; axis < 3; ++axis) {
    Fixed& from = Coordinate(defaults->depthFrom, axis);
    Fixed& to = Coordinate(defaults->depthTo, axis);
    from = FixedMul(from, ratio);
    to = FixedMul(to, ratio);
  }
  return ModelDocument::ScaleBy(factor);
}

}  // namespace qc
