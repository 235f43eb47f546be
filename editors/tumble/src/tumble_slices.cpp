// Slice lines: between the turned view and the object's own frame through
// the orientation matrix, the plane of a line, and the clipboard of slices.
#include "editors/tumble/tumble_slices.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "framework/four_char_code.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "geometry/plane.h"
#include "geometry/scale_factor.h"
#include "geometry/transform.h"
#include "model/edits/slice_plane.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"

namespace qc {
namespace {

constexpr int kOrientationShift = 14;
constexpr std::int64_t kOrientationHalf = 1 << (kOrientationShift - 1);
// The offset of a plane is kept within what a 16-bit whole part holds.
constexpr double kOffsetLimit = 32767.0;

constexpr std::uint32_t kTagVersion = FourCharCode("VERS");
constexpr std::uint32_t kTagUnits = FourCharCode("UNIT");
constexpr std::uint32_t kTagSlice = FourCharCode("SLIC");
constexpr std::uint32_t kTagSliceExtras = FourCharCode("ESLC");
constexpr std::int32_t kPlaneBytes = 16;
constexpr std::int32_t kSliceExtrasBytes = 40;
constexpr std::int32_t kUnitsBytes = 8;
constexpr std::int16_t kDoubleType = 8;

Fixed Turned(const std::int16_t (&row)[3], const FixedVector3& v) {
  const std::int64_t sum = static_cast<std::int64_t>(row[0]) * v.x + static_cast<std::int64_t>(row[1]) * v.y +
                           static_cast<std::int64_t>(row[2]) * v.z;
  return static_cast<Fixed>((sum + kOrientationHalf) >> kOrientationShift);
}

// The view's frame from the object's: the projection's columns.
FixedVector3 ObjectToView(const OrientationMatrix& m, const FixedVector3& v) {
  const std::int16_t c0[3] = {m.m[0][0], m.m[1][0], m.m[2][0]};
  const std::int16_t c1[3] = {m.m[0][1], m.m[1][1], m.m[2][1]};
  const std::int16_t c2[3] = {m.m[0][2], m.m[1][2], m.m[2][2]};
  return {Turned(c0, v), Turned(c1, v), Turned(c2, v)};
}

// And back: the matrix is a rotation, its transpose its inverse.
FixedVector3 ViewToObject(const OrientationMatrix& m, const FixedVector3& v) {
  return {Turned(m.m[0], v), Turned(m.m[1], v), Turned(m.m[2], v)};
}

Transform ShapeOf(const ModelObject& object) {
  Transform shape;
  ResetTransform(shape);
  if (object.localPlacement != nullptr) {
    SetTransformScale(shape, GetTransformScale(*object.localPlacement));
    SetTransformShear(shape, GetTransformShear(*object.localPlacement));
  }
  return shape;
}

bool IsPlainShape(const Transform& shape) {
  return GetTransformScale(shape) == OnesVector3 && GetTransformShear(shape) == ZeroVector3;
}

// Reads a chunk's payload only when the chunk holds all of it.
bool Whole(Stream& stream, std::int32_t bytes) { return stream.StreamChunkRemaining() >= bytes; }

[[nodiscard]] std::int16_t WriteSlice(const ModelObject& object, SlicePlane& slice, Stream& stream) {
  const auto chunk = [&stream](std::uint32_t tag, auto&& body) -> std::int16_t {
    if (const std::int16_t begun = stream.StreamBeginWriteChunk(tag); begun != 0) return begun;
    const std::int16_t written = body();
    const std::int16_t ended = stream.StreamEndChunk();
    return written != 0 ? written : ended;
  };
  ScaleFactor units;
  if (const ScaleFactor* own = EffectiveUnits(object)) CopyScaleFactor(*own, units);
  for (std::int16_t result : {chunk(kTagVersion, [&] { return TransferStreamVersion(stream); }),
                              chunk(kTagUnits, [&] { return StreamScaleFactor(units, stream); }),
                              chunk(kTagSlice, [&] { return StreamPlane(slice, stream); }),
                              chunk(kTagSliceExtras, [&] { return StreamSlicePlane(slice, stream); })})
    if (result != 0) return result;
  return 0;
}

}  // namespace

FixedVector3 OrientationAnglesFixed(const OrientationMatrix& orientation) {
  double a = 0, b = 0, c = 0;
  OrientationToAngles(orientation, a, b, c);
  return {FixedFromDouble(a), FixedFromDouble(b), FixedFromDouble(c)};
}

void TransformSliceEnds(const OrientationMatrix& orientation, const ModelObject& object, std::int16_t mode,
                        FixedPoint& p, FixedPoint& q) {
  const Transform shape = ShapeOf(object);
  // Without scale or shear both ways are the identity: the points stay
  // exactly as they are, without the rounding of two turns.
  if (IsPlainShape(shape)) return;
  for (FixedPoint* point : {&p, &q}) {
    FixedVector3 v = ViewToObject(orientation, {point->x, 0, point->y});
    v = mode == kSliceEndsUnscaled ? InverseTransformPoint(shape, v) : TransformPoint(shape, v);
    v = ObjectToView(orientation, v);
    *point = {v.x, v.z};
  }
}

std::int16_t ComputeSlicePlane(const OrientationMatrix& orientation, const ModelObject& object, std::int16_t flip,
                               FixedPoint& p, FixedPoint& q, Fixed (&plane)[4]) {
  if (flip != 0) std::swap(p, q);
  TransformSliceEnds(orientation, object, kSliceEndsUnscaled, p, q);
  // The ends' differences may leave the Fixed range (ends far apart on
  // either side), so the normal starts in 64 bits.
  std::int64_t nx = static_cast<std::int64_t>(p.y) - q.y, nz = static_cast<std::int64_t>(q.x) - p.x;
  double d = FixedToDouble(p.x) * FixedToDouble(q.y) - FixedToDouble(q.x) * FixedToDouble(p.y);
  // The offset is in square units: halving the normal with it keeps the
  // plane where it is.
  const auto outOfRange = [](std::int64_t v) { return v > INT32_MAX || v < INT32_MIN; };
  while (std::fabs(d) > kOffsetLimit || outOfRange(nx) || outOfRange(nz)) {
    nx >>= 1;
    nz >>= 1;
    d /= 2.0;
  }
  if (nx == 0 && nz == 0) return -1;
  const FixedVector3 n{static_cast<Fixed>(nx), 0, static_cast<Fixed>(nz)};
  const FixedVector3 turned = ViewToObject(orientation, n);
  plane[0] = turned.x;
  plane[1] = turned.y;
  plane[2] = turned.z;
  plane[3] = FixedFromDouble(d);
  return 0;
}

SlicePlane* StreamTumbleSlices(ModelObject& object, SlicePlane* selected, Stream& stream, std::int16_t& result) {
  result = 0;
  if (stream.StreamMode() == kStreamWrite) {
    if (selected != nullptr) result = WriteSlice(object, *selected, stream);
    return nullptr;
  }
  ScaleFactor clipUnits;
  const ScaleFactor* own = EffectiveUnits(object);
  if (own != nullptr) CopyScaleFactor(*own, clipUnits);
  SlicePlane* last = nullptr;
  SlicePlane* pending = nullptr;  // read by the last "SLIC", waiting for its "ESLC"
  SlicePlane* beforeLast = nullptr;  // what `last` was before `pending` came
  for (;;) {
    bool broken = false;
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    if (tag == 0 || broken) break;
    if (tag == kTagVersion) {
      static_cast<void>(TransferStreamVersion(stream));
    } else if (tag == kTagUnits && Whole(stream, kUnitsBytes)) {
      double value = 0;
      if (stream.StreamTransferValue(&value, kDoubleType) == 0 && ScaleFactorValid(value)) SetScaleFactor(clipUnits, value);
    } else if (tag == kTagSlice && Whole(stream, kPlaneBytes)) {
      pending = nullptr;
      auto* slice = new (std::nothrow) SlicePlane;
      if (slice == nullptr) break;
      slice->Init(0, 0, 0, 0);
      static_cast<void>(StreamPlane(*slice, stream));
      if (slice->normal == ZeroVector3) {
        delete slice;  // it would cut by no direction
      } else {
        AddObjectSlice(object, slice);
        Plane* asPlane = slice;
        if (object.slices != nullptr && object.slices->ArrayIndexOf(&asPlane) >= 0) {
          beforeLast = last;
          pending = last = slice;
        }
      }
    } else if (tag == kTagSliceExtras && pending != nullptr && Whole(stream, kSliceExtrasBytes)) {
      static_cast<void>(StreamSlicePlane(*pending, stream));
      const double ratio = own != nullptr ? ScaleFactorRatio(clipUnits, *own) : GetScaleFactor(clipUnits);
      ScaleSlicePlane(*pending, ratio);
      if (pending->normal == ZeroVector3) {
        // A ratio so far from 1 that the plane had to shift its direction
        // away to keep its offset: it would cut by no direction.
        last = beforeLast;
        static_cast<void>(RemoveObjectSlice(object, pending));
        Plane* asPlane = pending;
        if (object.slices == nullptr || object.slices->ArrayIndexOf(&asPlane) < 0) delete pending;
      }
      static_cast<void>(object.RebuildAll());
      pending = nullptr;
    }
    if (stream.StreamEndChunk() != 0) break;
  }
  return last;
}

}  // namespace qc
