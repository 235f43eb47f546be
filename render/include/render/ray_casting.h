// Collision rays of the walk view: from the observer's old position to the
// new one, against the faces of a space's render data. A face stops the ray
// unless it is clear, unless a clear face lies in the same plane, or unless
// the ray passes through a clear opening placed on it. Positions come in the
// walk view's 16-bit model units; distances are doubles in the same units.
#pragma once

#include <cstdint>

#include "geometry/fixed_vector.h"
#include "framework/short_types.h"

namespace qc {

class ObjectRenderData;
class RenderItem;

struct Ray {
  DoubleVector3 origin;
  DoubleVector3 direction;  // unit length
  double length;
};

// The ray from start to end. Equal points give no direction: the ray has
// length 0 and a zero direction, and it hits nothing.
Ray RayFromPoints(const ShortVector3& start, const ShortVector3& end);

// 1 when some face of the record blocks the ray within the limit (the
// distance of that face's plane crossing goes to `distance`), else 0.
std::int16_t RayHitObjects(ObjectRenderData& record, const DoubleVector3& origin, const DoubleVector3& direction,
                           double limit, double& distance);
// 1 when this face blocks the ray, else 0.
std::int16_t RayHitFace(const RenderItem& item, const DoubleVector3& origin, const DoubleVector3& direction,
                        double limit, double& distance);
// 1 when the ray crosses the face's plane within the limit (the limit itself
// counts when the ray runs against the face normal). A face without three
// distinct vertices has no plane and is never crossed.
std::int16_t RayCrossesFacePlane(const RenderItem& item, const DoubleVector3& origin, const DoubleVector3& direction,
                                 double limit, double& distance);

inline constexpr std::int16_t kInOpening = 2;
inline constexpr std::int16_t kNotInOpening = 3;
// kInOpening when the point lies inside a clear feature on side 1 of the
// face's surface, else kNotInOpening.
std::int16_t PointInOpening(const RenderItem& item, const ShortVector3& point);

}  // namespace qc
