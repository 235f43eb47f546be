// Eye space, frustum clipping and projection: an object's vertices carried
// from model coordinates into the observer's eye space, the bounding-sphere
// test that says whether and against which planes an object must be
// clipped, the clipping of faces (and of their texture coordinates) and of
// feature polygons, and the projection to screen points by a table lookup
// instead of a division.
//
// Eye vertices are in 1/64 model units. Products are formed in 64 bits and
// differences in 32, so that points anywhere in the 16-bit model space give
// the results the narrower arithmetic gives where it does not overflow.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "model/render_data/object_render_data.h"

namespace qc {

class Observer;
class SurfaceFeature;
class TextureEntry;

// Outcode bits: the guard planes a bounding sphere reaches, and the
// frustum plane a clipped vertex lies on.
inline constexpr std::int16_t kPlaneRight = 1;
inline constexpr std::int16_t kPlaneTop = 2;
inline constexpr std::int16_t kPlaneLeft = 4;
inline constexpr std::int16_t kPlaneBottom = 8;
inline constexpr std::int16_t kOutcodeInvisible = -1;

// Set on an eye vertex found outside a plane it was clipped against (the
// high 24 bits, so the flags word is negative); such vertices are not
// projected.
inline constexpr std::uint32_t kEyeVertexOutside = 0xFFFFFF00u;
// The plane bits of a vertex that the clipper made.
inline constexpr std::int32_t kEyeVertexPlaneBits = 0xFF;

// True when a side of a face shows a texture with an image to draw: the
// entry's image frame 0 exists.
bool TextureHasImage(const TextureEntry* texture);

// The bounding sphere at (x, y, z) with the radius, in model units:
// kOutcodeInvisible when it lies wholly behind the eye or outside a side
// plane, else the guard planes it reaches (0: no 3D clipping needed). The
// eye depth of the centre (model units) goes to `depth` unless invisible.
std::int16_t EyeOutcodes(const Observer& observer, std::int16_t x, std::int16_t y, std::int16_t z,
                         std::int16_t radius, std::int32_t& depth);

// Sets the eye array (EyeVertex) to one vertex per world vertex
// (FixedVector3), flags 0. 0, or kArrayOutOfMemory (or kArrayLocked) when
// the eye array could not grow.
[[nodiscard]] std::int16_t PrepareSpaceForView(const Observer& observer, const DynamicArray& worldVertices,
                                 DynamicArray& eyeVertices);

// The eye vertex where the edge from p (plane value dP >= 0, inside) to q
// (dQ < 0) meets the plane, with flags 0.
EyeVertex EdgePlaneIntersection(const EyeVertex& p, const EyeVertex& q, std::int64_t dP, std::int64_t dQ);
// The texture coordinate at the same cut.
FixedPoint InterpolateTexCoordAtCut(const FixedPoint& uvP, const FixedPoint& uvQ, std::int64_t dP, std::int64_t dQ);

// The value of a frustum plane (kPlaneRight .. kPlaneBottom) at an eye
// vertex: 0 or more inside.
std::int64_t FrustumPlaneValue(const Observer& observer, std::int16_t plane, const EyeVertex& v);

// Sets each render item's facing and clipped list for the object's outcode;
// cut vertices are appended to the eye array. 1 when some face is left
// (always for outcode 0), 0 when none is, or when a list could not grow:
// the object is then not drawn this frame.
[[nodiscard]] std::int16_t ClipPolygonToFrustum(Observer& observer, DynamicArray& renderItems, const DynamicArray& worldVertices,
                                  DynamicArray& eyeVertices, std::int16_t outcode);

// Projects every eye vertex that is in front and not outside a plane: its
// screen point goes to `screenPoints` (ScreenPoint, one per eye vertex) and,
// when given, its projection record to `attributes` (VertexAttributes).
// `min` and `max`, when given, receive the box of (screen x, depth in 1/64
// units, screen y). 0, or an array failure: nothing is then to be drawn.
[[nodiscard]] std::int16_t PrepareObjectForView(const Observer& observer, DynamicArray& eyeVertices, DynamicArray& screenPoints,
                                  DynamicArray* attributes, EyeVertex* min, EyeVertex* max);

// Clips a feature's eye polygon to the planes of the outcode, its texture
// coordinates with it when its texture has an image. 1 when a polygon is
// left in the feature's eye array.
[[nodiscard]] std::int16_t ClipFeatureToFrustum(Observer& observer, SurfaceFeature& feature, std::int16_t outcode);

// Once per view serial: the feature carried to eye space, clipped and
// projected. 1 when it is to be drawn; 0 when suppressed, clipped away or
// when its arrays could not be made.
[[nodiscard]] std::int16_t PrepareFeatureForFrame(SurfaceFeature& feature, Observer& observer, std::int16_t outcode);

}  // namespace qc
