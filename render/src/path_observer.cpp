/*
 * Keeps a 16.16 placement beside the whole-number one of the base observer, along with a list of
 * such placements that can be recorded and jumped back to. The setters and moves save the current
 * fixed values as the previous ones before they change anything, so the order of steps inside them
 * matters. StepObserver keeps the fractions of a step, while the whole-number setters and moves
 * drop them. While recording is 1, moves and steps append their outcome to the path through
 * RecordPathPoint. The list holds plain pointers to points the observer owns, and ClearPath frees
 * them.
 */
#include "render/path_observer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/alert_sound.h"

namespace qc {

namespace {

constexpr std::int32_t kPathGrowStep = 4;
// 2 pi / 256 in 16.16: one 1/256 turn in radians.
constexpr Fixed kRadiansPerAngleUnit = 1609;

// Every 16-bit value fits: -32768 * 65536 is exactly the lowest 32-bit number.
Fixed WholeFixed(std::int16_t v) { return static_cast<Fixed>(v) * FixedOne; }

// The nearest integer (halves up), saturated to 16 bits: 32767.5 stays
// 32767 instead of wrapping to -32768.
std::int16_t RoundToShort(Fixed v) {
  // The shift rounds down, below zero too, so the low 16 bits are a fraction to add: -1.25 is -2
  // plus 0.75 and gives -1, and -1.5 is -2 plus 0.5 and also gives -1.
  const std::int32_t rounded = (v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0);
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(rounded, INT16_MIN, INT16_MAX));
}

}  // namespace

std::int16_t PathObserver::InitObserver(ModelRootHolder* holder) {
  document = nullptr;
  const std::int16_t result = Observer::InitObserver(holder);
  recording = 0;
  playbackIndex = 0;
  positionFixed = previousPositionFixed = anglesFixed = previousAnglesFixed = FixedVector3{};
  points.reset(NewArrayOf<PathPoint*>(kPathGrowStep));
  // An error from the base class wins over a missing list.
  if (result != 0) return result;
  return points != nullptr ? 0 : kOutOfMemory;
}

void PathObserver::CleanupObserver() {
  // The points go first, while the list still holds the pointers to them.
  ClearPath(*this);
  points.reset();
  Observer::CleanupObserver();
}

void PathObserver::SetObserverPosition(std::int16_t newX, std::int16_t newY, std::int16_t newZ) {
  previousPositionFixed = positionFixed;
  positionFixed = {WholeFixed(newX), WholeFixed(newY), WholeFixed(newZ)};
  Observer::SetObserverPosition(newX, newY, newZ);
}

// Goes through the whole-number setter, so the fraction is lost: 2.5 leaves positionFixed at 3.0.
void PathObserver::SetObserverPositionFixed(Fixed newX, Fixed newY, Fixed newZ) {
  SetObserverPosition(RoundToShort(newX), RoundToShort(newY), RoundToShort(newZ));
}

void PathObserver::SetObserverAngles(std::int16_t newRoll, std::int16_t newPitch, std::int16_t newHeading) {
  previousAnglesFixed = anglesFixed;
  anglesFixed = {WholeFixed(newRoll), WholeFixed(newPitch), WholeFixed(newHeading)};
  Observer::SetObserverAngles(newRoll, newPitch, newHeading);
}

// The angles are taken from what the base class settled on; positionFixed is not refreshed, so the
// previous position becomes equal to it.
void PathObserver::LevelObserver() {
  previousPositionFixed = positionFixed;
  previousAnglesFixed = anglesFixed;
  Observer::LevelObserver();
  anglesFixed = {WholeFixed(roll), WholeFixed(pitch), WholeFixed(heading)};
}

namespace {

// After one of the observer's own moves: the new whole values, and the
// place on the path while recording.
void TakeMove(PathObserver& o) {
  // Read back rather than worked out from the requested move, so the fixed values match where the
  // base class put the observer. This has to come before recording, which copies them.
  o.positionFixed = {WholeFixed(o.x), WholeFixed(o.y), WholeFixed(o.z)};
  o.anglesFixed = {WholeFixed(o.roll), WholeFixed(o.pitch), WholeFixed(o.heading)};
  // A point that cannot be had is dropped; the move stands.
  if (o.recording == 1) static_cast<void>(RecordPathPoint(o));
}

}  // namespace

void PathObserver::MoveObserver(std::int16_t forward, std::int16_t sideways, std::int16_t rise,
                                std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll) {
  // Saved before the base class moves, because TakeMove overwrites the fixed values.
  previousPositionFixed = positionFixed;
  previousAnglesFixed = anglesFixed;
  Observer::MoveObserver(forward, sideways, rise, turnHeading, turnPitch, turnRoll);
  TakeMove(*this);
}

void PathObserver::MoveObserverWithCollision(std::int16_t forward, std::int16_t sideways, std::int16_t rise,
                                             std::int16_t turnHeading, std::int16_t turnPitch,
                                             std::int16_t turnRoll) {
  previousPositionFixed = positionFixed;
  previousAnglesFixed = anglesFixed;
  Observer::MoveObserverWithCollision(forward, sideways, rise, turnHeading, turnPitch, turnRoll);
  TakeMove(*this);
}

namespace {

constexpr std::int32_t kQ15Shift = 15;
constexpr std::int64_t kQ15Half = std::int64_t{1} << (kQ15Shift - 1);
constexpr std::int64_t kFixedOne64 = FixedOne;
constexpr std::int64_t kFullTurn = std::int64_t{256} * FixedOne;

std::int64_t Q15Term(Fixed v, std::int16_t q) { return (std::int64_t{v} * q + kQ15Half) >> kQ15Shift; }

// Within the whole places an observer can stand at.
Fixed PlaceWithin(std::int64_t v) {
  return static_cast<Fixed>(std::clamp<std::int64_t>(v, INT16_MIN * kFixedOne64, INT16_MAX * kFixedOne64));
}

// The % operator keeps the sign of its left side, so a turn is added and the remainder taken
// again: -1.0 becomes 255.0, and 256.0 becomes 0.
Fixed WrapTurn(std::int64_t v) { return static_cast<Fixed>(((v % kFullTurn) + kFullTurn) % kFullTurn); }

// The whole turn from the observer's angle to the rounded Fixed one.
std::int16_t TurnTo(Fixed angle, std::int16_t whole) { return static_cast<std::int16_t>(RoundToShort(angle) - whole); }

}  // namespace

void PathObserver::StepObserver(const FixedVector3& move, const FixedVector3& turn, bool collisions) {
  previousPositionFixed = positionFixed;
  previousAnglesFixed = anglesFixed;
  // Along the heading as the whole moves go: forward to (-sin h, cos h).
  const std::int64_t dx = Q15Term(move.x, negSinHeading) + Q15Term(move.y, cosHeading);
  const std::int64_t dy = Q15Term(move.x, cosHeading) - Q15Term(move.y, negSinHeading);
  const FixedVector3 place{PlaceWithin(std::int64_t{positionFixed.x} + dx),
                           PlaceWithin(std::int64_t{positionFixed.y} + dy),
                           PlaceWithin(std::int64_t{positionFixed.z} + move.z)};
  // A turn lists heading, pitch, roll, while anglesFixed lists roll, pitch, heading, so x and z
  // change places.
  const FixedVector3 angles{WrapTurn(std::int64_t{anglesFixed.x} + turn.z),
                            WrapTurn(std::int64_t{anglesFixed.y} + turn.y),
                            WrapTurn(std::int64_t{anglesFixed.z} + turn.x)};
  const ShortVector3 target{RoundToShort(place.x), RoundToShort(place.y), RoundToShort(place.z)};
  // The turns are differences from the current whole angles. Crossing zero can give a long one:
  // from 255 to 0 it is -255, which is the same direction as +1 in 1/256 turns.
  MoveObserverToPlace(*this, target, TurnTo(angles.z, heading), TurnTo(angles.y, pitch), TurnTo(angles.x, roll),
                      collisions);
  const bool reached = x == target.x && y == target.y && z == target.z;
  // If the observer stands anywhere but the target, the fraction no longer describes its place and
  // the whole coordinates take over.
  positionFixed = reached ? place : FixedVector3{WholeFixed(x), WholeFixed(y), WholeFixed(z)};
  anglesFixed = angles;
  // A point that cannot be had is dropped; the step stands.
  if (recording == 1) static_cast<void>(RecordPathPoint(*this));
}

void SetObserverDocument(PathObserver& observer, ModelDocument* document) { observer.document = document; }

void SetAnglesRounded(PathObserver& observer, Fixed roll, Fixed pitch, Fixed heading) {
  observer.SetObserverAngles(RoundToShort(roll), RoundToShort(pitch), RoundToShort(heading));
}

// Both parts are rounded before the point is recorded, so the recorded point holds whole values.
void MoveObserverTo(PathObserver& observer, const FixedVector3& position, const FixedVector3& angles) {
  observer.SetObserverPositionFixed(position.x, position.y, position.z);
  SetAnglesRounded(observer, angles.x, angles.y, angles.z);
  // A point that cannot be had leaves the path as it was.
  if (observer.recording == 1) static_cast<void>(RecordPathPoint(observer));
}

void ObserverPlacementRadians(const PathObserver& observer, FixedVector3& position, FixedVector3& angles) {
  position = observer.positionFixed;
  angles = {FixedMul(observer.anglesFixed.x, kRadiansPerAngleUnit), FixedMul(observer.anglesFixed.y, kRadiansPerAngleUnit),
            FixedMul(observer.anglesFixed.z, kRadiansPerAngleUnit)};
}

// Copies the fixed placement as it stands, so callers must update it first. A full path gives the
// same code as failed memory.
std::int16_t RecordPathPoint(PathObserver& observer) {
  if (observer.points == nullptr || observer.points->ArrayCount() >= kMaxPathPoints) return kOutOfMemory;
  std::unique_ptr<PathPoint> point(new (std::nothrow) PathPoint);
  if (point == nullptr) return kOutOfMemory;
  point->position = observer.positionFixed;
  point->angles = observer.anglesFixed;
  PathPoint* raw = point.get();
  if (observer.points->ArrayAppend(&raw) < 0) return kOutOfMemory;
  // The list owns the point only once the append has succeeded; until then the unique_ptr frees it
  // on the way out.
  point.release();
  return 0;
}

// Under a lock this returns with the path intact, so callers cannot take an empty list for
// granted.
void ClearPath(PathObserver& observer) {
  if (observer.points == nullptr) return;
  // A playback reads the points under the list's lock; they stay until it ends.
  if (observer.points->ArrayLockCount() != 0) return;
  for (std::int32_t i = 0; i < observer.points->ArrayCount(); ++i) delete PointerAt<PathPoint>(observer.points.get(), i);
  // Emptying an unlocked list shrinks in place and cannot be refused.
  static_cast<void>(observer.points->ArraySetCount(0));
}

void SetRecording(PathObserver& observer, std::int16_t flag, std::int16_t clear) {
  observer.recording = flag;
  if (clear == 1) ClearPath(observer);
}

// Jumps to one point of the path. An index outside it is pulled to the nearest end and reported
// with 1 and a beep: with 5 points, 9 goes to 4 and -3 goes to 0. An empty path also gives 1, but
// leaves the observer and playbackIndex alone.
std::int16_t StartPlayback(PathObserver& observer, std::int16_t index) {
  const std::int32_t count = ArrayCountOf(observer.points);
  if (count == 0) {
    PlayAlertSound(kAlertBeep);
    return 1;
  }
  std::int16_t result = 0;
  std::int32_t at = index;
  if (at > count - 1) {
    at = count - 1;
    result = 1;
  } else if (at < 0) {
    at = 0;
    result = 1;
  }
  observer.playbackIndex = static_cast<std::int16_t>(at);
  // This refers to the point itself, not to its slot in the list, so it stays valid if
  // MoveObserverTo appends a point while recording.
  const PathPoint& point = *PointerAt<PathPoint>(observer.points.get(), at);
  MoveObserverTo(observer, point.position, point.angles);
  // The exact sines of fractional angles.
  SetObserverAnglesFixed(observer, point.angles.x, point.angles.y, point.angles.z);
  if (result == 1) PlayAlertSound(kAlertBeep);
  return result;
}

}  // namespace qc
