// The geometry edits of prisms that the plan view's drags come down to:
// moving an object, shifting its origin, moving its ends, setting its
// extents, and inserting, deleting and moving outline vertices and edges.
// Inputs are in model coordinates; each edit takes them into the prism's
// frame and its outline plane. Rectangles stay axis-aligned in the outline
// plane and circles are regenerated as regular polygons; every reshape keeps
// the outline's winding.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "model/objects/model_object.h"

namespace qc {

class SurfaceFeature;

// A frame point's point in the outline plane and its height along the axis.
void OutlinePlanePoint(FixedPoint& point, const ModelObject& object, const FixedVector3& framePoint, Fixed& height);

// The offset taken into the container's frame, then TranslateObject. 0.
std::int16_t MoveObjectInContainer(ModelObject& object, const FixedVector3& offset);
// Moves the origin by the offset, the geometry staying where it is; the
// result of the rebuild.
[[nodiscard]] std::int16_t ShiftObjectOrigin(ModelObject& object, const FixedVector3& offset);
// Each end's cap offset and extent moved by its own model offset. 0.
std::int16_t MovePrismEnds(ModelObject& object, const FixedVector3& end0, const FixedVector3& end1);
// The heights of a and b become the extents; a and b receive the former end
// points. 0.
std::int16_t SetExtentsFromPoints(ModelObject& object, FixedVector3& a, FixedVector3& b);

// Drags the edge from point `index` to the next by the model offset; the
// index of the edge afterwards.
std::int16_t EditOutlineByPoint(ModelObject& object, const FixedVector3& offset, std::int16_t index);
// Inserts the model point after `index` (a rectangle becomes a polygon, a
// circle is regenerated); the index the edit leaves.
std::int16_t InsertOutlineVertexAt(ModelObject& object, const FixedVector3& point, std::int16_t index);
// Deletes point `index`; -1 when the outline has fewer than four points. A
// deleted polygon point is given back in model coordinates.
std::int16_t DeleteOutlineVertex(ModelObject& object, FixedVector3& removed, std::int16_t index);
// Moves point `index` by the model offset (a rectangle's neighbours follow,
// a circle is regenerated through it); the point's index afterwards.
std::int16_t MoveOutlineVertex(ModelObject& object, const FixedVector3& offset, std::int16_t index);
// Point `index` of a rectangle or circle moved by the outline-plane offset,
// the shape kept; reverses an outline that turned over. The point's index
// afterwards. Does not rebuild.
std::int16_t ReshapeOutline(ModelObject& object, const FixedPoint& offset, std::int16_t index);

// The shapes a reshape keeps.
enum class ReshapeKind { kRectangle, kCircle };
// The point-list form of a reshape, for prism and feature outlines alike.
// A rectangle's corner moves by the offset and its two neighbours follow it
// each along one axis: with `evenCornersShareX`, corners 0 and 2 share x with
// their next neighbour, otherwise with their previous one. A circle about
// the origin is refilled through the moved point, which becomes point 0. An
// outline that turned over is reversed, the index mirrored with it. The
// point's index afterwards; the index unchanged when it is outside the list.
std::int16_t ReshapeOutlinePoints(DynamicArray& outline, ReshapeKind shape, bool evenCornersShareX,
                                  const FixedPoint& offset, std::int16_t index);
// Point `first` of a circle whose edge to `second` is dragged by the offset:
// the moved midpoint's distance from the centre, in the direction of
// `first` (along x when `first` is the centre).
FixedPoint CircleEdgeDragPoint(const FixedPoint& first, const FixedPoint& second, const FixedPoint& offset);

// The step from the point to the plane a x + b y + c z + d = 0 along its
// normal; zero for a plane without a normal.
FixedVector3 PointPlaneFoot(const FixedVector3& point, Fixed a, Fixed b, Fixed c, Fixed d);
// The model point moved onto the plane of the face; unmoved when the face
// does not exist or has no three distinct vertices.
FixedVector3 ProjectPointOntoFace(const ModelObject& object, const FixedVector3& point, std::int32_t face);
// The face's world normal (length 256), or zero when there is no such face.
FixedVector3 FaceNormalOrDefault(const ModelObject& object, std::int32_t face);
// The reference point of a face, where a face link puts faces together: the
// middle of the box of its world vertices; zero when there is no such face.
FixedVector3 CopyFaceData(const ModelObject& object, std::int32_t face);

// Tests of a prism's state for the undo records: 1 extent0 not above
// extent1, 2 extent1 not above extent0 (each 1 when it holds, else 0);
// every other test answers 1.
std::int16_t ObjectStateTest(const ModelObject& object, std::int16_t test);

// Grows min and max by the feature's outline points after its placement.
void FeatureBounds2D(const SurfaceFeature& feature, FixedPoint& min, FixedPoint& max);
// A trace object's outline becomes the rectangle around the features of its
// faces, which move to start at its corner (a group: every member's); the
// first failure of the rebuilds, else 0.
[[nodiscard]] std::int16_t FitOutlineToFeatures(ModelObject& object);

}  // namespace qc
