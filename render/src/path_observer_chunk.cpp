/*
 * Reads and writes an observer's placement, lens and recorded path, with the stream's mode
 * choosing the direction. StreamPathObserver handles the version, the placement and the lens, then
 * writes the points itself or hands over to ReadPath. Both directions share StreamPathPoint and
 * StreamAngles, so the field order cannot drift apart between them. Angles are held in 1/256 turn
 * in memory and pass through radians in the stream.
 */
#include "render/path_observer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/records/preference_records.h"

namespace qc {
namespace {

constexpr std::int16_t kPathVersion = 1;
constexpr std::int32_t kPointBytes = 24;

// Half a turn: 128 units of 1/256 turn, and pi as the file has always held it.
constexpr Fixed kHalfTurnUnits = 128 * FixedOne;
constexpr Fixed kFilePi = 205887;

// Multiplying before dividing keeps the low bits, and one full turn still fits on the way: 256 *
// pi is about 804. A quarter turn, 64.0, comes out near 1.571.
Fixed ToRadians(Fixed angle) { return FixedDiv(FixedMul(angle, kFilePi), kHalfTurnUnits); }
Fixed FromRadians(Fixed radians) { return FixedDiv(FixedMul(radians, kHalfTurnUnits), kFilePi); }

// Angles in 1/256 turn through their radians in the stream.
std::int16_t StreamAngles(FixedVector3& angles, Stream& stream) {
  FixedVector3 radians{ToRadians(angles.x), ToRadians(angles.y), ToRadians(angles.z)};
  const std::int16_t result = TransferTypedField(stream, &radians, kTypedAngles);
  // Writing leaves the caller's angles untouched, so the rounding of the conversion does not creep
  // into a live path.
  if (result == kStreamOk && stream.StreamMode() == kStreamRead) {
    angles = {FromRadians(radians.x), FromRadians(radians.y), FromRadians(radians.z)};
  }
  return result;
}

std::int16_t ReadPath(PathObserver& observer, Stream& stream) {
  std::uint16_t count = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&count, kWordType); result != kStreamOk) return result;
  // The old path is dropped only after the count has been read, so a failure there leaves it in
  // place.
  ClearPath(observer);
  if (observer.points == nullptr) return kOutOfMemory;
  // A count past the chunk's end reads the whole points there and fails; one
  // past a full path (playback counts its points in 16 bits) reads a full
  // path and fails.
  const std::int32_t fits = stream.StreamChunkRemaining() / kPointBytes;
  // With a count of 10 and 60 bytes left, 60 / 24 allows 2 points; those are read and kept, and
  // the result is kStreamShortRead.
  const std::int32_t readable = std::min({static_cast<std::int32_t>(count), fits, kMaxPathPoints});
  for (std::int32_t i = 0; i < readable; ++i) {
    std::unique_ptr<PathPoint> point(new (std::nothrow) PathPoint);
    if (point == nullptr) return kOutOfMemory;
    if (const std::int16_t result = StreamPathPoint(*point, stream); result != kStreamOk) return result;
    PathPoint* raw = point.get();
    if (observer.points->ArrayAppend(&raw) < 0) return kOutOfMemory;
    point.release();
  }
  if (readable == count) return kStreamOk;
  // A count over the limit is reported as too large even if the chunk was short as well.
  return count > kMaxPathPoints ? kStreamCountTooLarge : kStreamShortRead;
}

}  // namespace

std::int16_t StreamPathPoint(PathPoint& point, Stream& stream) {
  const std::int16_t result = TransferTypedField(stream, &point.position, kTypedPosition);
  return result != kStreamOk ? result : StreamAngles(point.angles, stream);
}

std::int16_t StreamPathObserver(PathObserver& observer, Stream& stream) {
  const bool reading = stream.StreamMode() == kStreamRead;
  std::int16_t version = kPathVersion;
  if (const std::int16_t result = stream.StreamTransferValue(&version, kWordType); result != kStreamOk) return result;
  // A newer version counts as success, and the observer keeps its placement, lens and path.
  if (reading && version > kPathVersion) return kStreamOk;

  // Working on copies means that a failed read of the placement or lens changes nothing in the
  // observer.
  FixedVector3 position = observer.positionFixed;
  FixedVector3 angles = observer.anglesFixed;
  std::int16_t focal = observer.focalLength, film = observer.filmWidth;
  std::int16_t result = TransferTypedField(stream, &position, kTypedPosition);
  // Each transfer runs only while the ones before it succeeded, so the first error is the one
  // returned.
  if (result == kStreamOk) result = StreamAngles(angles, stream);
  if (result == kStreamOk) result = stream.StreamTransferValue(&focal, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&film, kWordType);
  if (!reading) {
    std::uint16_t count = static_cast<std::uint16_t>(ArrayCountOf(observer.points));
    if (result == kStreamOk) result = stream.StreamTransferValue(&count, kWordType);
    for (std::uint16_t i = 0; result == kStreamOk && i < count; ++i) {
      result = StreamPathPoint(*PointerAt<PathPoint>(observer.points, i), stream);
    }
    return result;
  }
  if (result != kStreamOk) return result;
  // A lens outside the pane's range would give a degenerate projection.
  observer.focalLength = focal < kMinFocalLength || focal > kMaxFocalLength ? kDefaultFocalLength : focal;
  observer.filmWidth = film <= 0 ? kDefaultFilmWidth : film;
  // Assigned before the setters, which copy these into the previous values: a stored 2.5 ends as
  // previous 2.5 and current 3.0, with no trace of the place held before loading.
  observer.positionFixed = position;
  observer.anglesFixed = angles;
  observer.SetObserverPositionFixed(position.x, position.y, position.z);
  SetAnglesRounded(observer, angles.x, angles.y, angles.z);
  // The path comes last, so an error here leaves the new placement and lens in force, with any
  // points already read.
  return ReadPath(observer, stream);
}

}  // namespace qc
