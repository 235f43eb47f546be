// The geometry of the Tumble editor's slice lines. A point (h, v) of the
// turned view stands for (h, 0, v) of the turned object, the depth axis
// being y; a line drawn there and the viewing direction span the plane of a
// slice. The ends are kept without the object's scale and shear, so that a
// slice stays where it was drawn when the object is stretched.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "geometry/orientation_matrix.h"

namespace qc {

class ModelObject;
class SlicePlane;
class Stream;

// TransformSliceEnds modes.
inline constexpr std::int16_t kSliceEndsShown = 0;     // the object's scale and shear applied
inline constexpr std::int16_t kSliceEndsUnscaled = 1;  // taken away

// The orientation as three Fixed angles in radians.
FixedVector3 OrientationAnglesFixed(const OrientationMatrix& orientation);
// Maps both points between shown and unscaled view-plane coordinates.
void TransformSliceEnds(const OrientationMatrix& orientation, const ModelObject& object, std::int16_t mode,
                        FixedPoint& p, FixedPoint& q);
// The plane (a, b, c, d, in the object's own coordinates) through the line
// from p to q along the viewing direction; with flip the points are
// exchanged first. Both come back unscaled. 0, or -1 when the line gives
// the plane no direction (its ends meet, or the halving that keeps the
// offset in range wore the normal away): nothing then may be cut by it.
[[nodiscard]] std::int16_t ComputeSlicePlane(const OrientationMatrix& orientation, const ModelObject& object,
                                             std::int16_t flip, FixedPoint& p, FixedPoint& q, Fixed (&plane)[4]);

// The clipboard of slices, after its leading code 'SLIC': writing, the
// chunks of the slice when there is one ("VERS", "UNIT" of the object's
// units, "SLIC" the plane, "ESLC" the angles and ends); reading, every
// slice of the clipboard added to the object, its ends and offset brought
// from the clipboard's units to the object's. Only whole chunks are read;
// a plane without a direction adds nothing, and a "UNIT" that is no valid
// scale counts as the object's own. Reading answers the last slice added
// (or none); writing the transfer's failure through `result`.
SlicePlane* StreamTumbleSlices(ModelObject& object, SlicePlane* selected, Stream& stream, std::int16_t& result);

}  // namespace qc
