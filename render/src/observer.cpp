/*
 * Keeps a viewer's position, angles, lens and view size, and derives from them the sines,
 * reciprocal tables, frustum planes and the space the viewer stands in. A new position goes
 * through LocateObserverSpace and new angles through one of the two sine routines. A new lens or
 * view size goes through BuildPerspectiveTables and then ComputeFrustumTerms, which reads the
 * factor the first one sets. Changes of view advance the root holder's serial number, by which one
 * view is told from the next. InitObserver must run before the rest, and CleanupObserver last,
 * because it deletes the object.
 */
#include "render/observer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "framework/alert_sound.h"
#include "framework/typed_array.h"
#include "geometry/sine_tables.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "render/ray_casting.h"
#include "render/region.h"

namespace qc {

namespace {

constexpr std::int32_t kArrayGrowStep = 4;
constexpr std::int32_t kViewCornerCount = 4;
// Angles count 256 to a full turn, so this mask reduces any sum of angles to 0..255, negative sums
// included: -1 becomes 255. A quarter turn is therefore 64.
constexpr std::int16_t kAngleMask = 0xFF;
constexpr std::int16_t kQuarterTurn = 64;
constexpr std::int16_t kHalfTurn = 128;
// The Q7 move terms round at half of 128.
constexpr std::int32_t kQ7Half = 64;
constexpr std::int32_t kQ7Shift = 7;
// The plane slopes start from 2^8 / 2^8.
constexpr std::int16_t kBaseShift = 8;
constexpr std::int16_t kMaxGuardShift = 14;
// Projected coordinates reach about this far at the guard planes.
constexpr std::int32_t kGuardReach = 32000;
constexpr double kQ15One = 32768.0;
constexpr std::int16_t kQ15Max = 32767;

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and throw
// the observer to the other side of the model.
std::int16_t Saturate16(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}

// The integer nearest to a Fixed value (halves round up), within 16 bits.
std::int16_t RoundFixed(Fixed v) { return Saturate16((v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0)); }

std::int16_t WrapAngle(std::int32_t a) { return static_cast<std::int16_t>(a & kAngleMask); }

ShortVector3 Position(const Observer& o) { return {o.x, o.y, o.z}; }

void PlacePosition(Observer& o, const ShortVector3& p) {
  o.x = p.x;
  o.y = p.y;
  o.z = p.z;
}

ObjectRenderData* RecordOf(const ModelObject* object) { return object == nullptr ? nullptr : RenderRecordAt(*object, 0); }

// A record without an owner counts as drawn.
bool Excluded(const ObjectRenderData& record) { return record.owner != nullptr && record.owner->renderExcluded != 0; }

struct Displacement {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t dz = 0;
};

// The product of a length and a Q7 factor, rounded to nearest with halves going up: v = 1, q = 64
// gives 128 >> 7 = 1, while v = -1 gives 0 >> 7 = 0.
std::int32_t Q7Term(std::int32_t v, std::int32_t q) { return (v * q + kQ7Half) >> kQ7Shift; }

// Turns steps relative to the heading into model axes: forward runs along (-sin h, cos h) and
// sideways along (cos h, sin h), so at heading 0 forward is +y and sideways +x. Pitch and roll
// play no part, so walking forward while looking up does not climb; only rise changes z.
Displacement MoveDisplacement(const Observer& o, std::int16_t forward, std::int16_t sideways, std::int16_t rise) {
  const std::int32_t s = SineTableQ7[(o.heading + kHalfTurn) & kAngleMask];    // -sin h
  const std::int32_t c = SineTableQ7[(o.heading + kQuarterTurn) & kAngleMask];  // cos h
  Displacement d;
  if (forward != 0) {
    d.dx += Q7Term(forward, s);
    d.dy += Q7Term(forward, c);
  }
  if (sideways != 0) {
    d.dx += Q7Term(sideways, c);
    // s holds -sin h, so subtracting its term adds sideways * sin h.
    d.dy -= Q7Term(sideways, s);
  }
  d.dz = rise;
  return d;
}

// The sum is formed in 32 bits and then clamped, so a step past the coordinate range stops at its
// edge: x = 32760 with dx = 20 gives 32767.
ShortVector3 Displaced(const Observer& o, const Displacement& d) {
  return {Saturate16(o.x + d.dx), Saturate16(o.y + d.dy), Saturate16(o.z + d.dz)};
}

void ApplyTurns(Observer& o, std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll) {
  o.heading = WrapAngle(o.heading + turnHeading);
  o.pitch = WrapAngle(o.pitch + turnPitch);
  o.roll = WrapAngle(o.roll + turnRoll);
}

bool NoMove(const Displacement& d, std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll) {
  return d.dx == 0 && d.dy == 0 && d.dz == 0 && turnHeading == 0 && turnPitch == 0 && turnRoll == 0;
}

// Being in the old space is not enough: an entry in spaceList means the observer stands on the
// boundary of one of its children, which counts as having left.
bool InOldSpaceAlone(const Observer& o, const ObjectRenderData* oldSpace) {
  return o.space == oldSpace && ArrayCountOf(o.spaceList) == 0;
}

// Without a space, as when no model is attached, nothing can block.
bool RayBlocked(ObjectRenderData* space, const Ray& ray) {
  if (space == nullptr) return false;
  double distance = 0;
  return RayHitObjects(*space, ray.origin, ray.direction, ray.length, distance) != 0;
}

// Halves the way back toward the old position until the observer stands in
// the old space alone again; a midpoint that no longer moves goes back to
// the old position.
void BisectBack(Observer& o, const ShortVector3& old, const ObjectRenderData* oldSpace) {
  ShortVector3 candidate = Position(o);
  while (!InOldSpaceAlone(o, oldSpace)) {
    // Rounded down, also for negative sums.
    const ShortVector3 mid{static_cast<std::int16_t>((old.x + candidate.x) >> 1),
                           static_cast<std::int16_t>((old.y + candidate.y) >> 1),
                           static_cast<std::int16_t>((old.z + candidate.z) >> 1)};
    // The space must be found again after each placement, because the loop's test looks at o.space
    // and o.spaceList, not at the position.
    PlacePosition(o, mid);
    LocateObserverSpace(o);
    // Without this test the loop might never end. From old = 1 and candidate = 0 the midpoint is 0
    // again, since halves round down, and from old = 0 and candidate = 1 it is old itself.
    if (mid == old || mid == candidate) {
      PlacePosition(o, old);
      LocateObserverSpace(o);
      return;
    }
    candidate = mid;
  }
}

// The shifts of one pair of frustum planes for a half size s (in pixels)
// and k: the slope 2^(a - b) is the least power of two not below s / k.
void PlaneShifts(std::int32_t s, std::int32_t k, std::int16_t& a, std::int16_t& b) {
  if (s >= k) {
    // Takes the quotient rounded up and, with BitCount as the bit length, the next power of two: s
    // = 600, k = 200 gives q = 3, BitCount(2) = 2, a = 10, slope 4. For s = k, q - 1 is 0 and the
    // slope is 1.
    const std::int32_t q = (s + k - 1) / k;
    a = static_cast<std::int16_t>(kBaseShift + BitCount(static_cast<std::uint32_t>(q - 1)));
    b = kBaseShift;
  } else {
    // Here the quotient is rounded down, which keeps the slope from falling below s / k: s = 320,
    // k = 700 gives q = 2, b = 8 + 2 - 1 = 9 and slope 1/2, against 0.457. s must be above 0,
    // which ComputeFrustumTerms checks through LensAndViewSet.
    const std::int32_t q = k / s;
    a = kBaseShift;
    b = static_cast<std::int16_t>(kBaseShift + BitCount(static_cast<std::uint32_t>(q)) - 1);
  }
}

// The length of the vector (2^a, 2^b), rounded up. For a = b = 8 that is the root of 131072, about
// 362.04, so 363.
std::uint32_t PlaneNorm(std::int16_t a, std::int16_t b) {
  return CeilSqrt((std::uint64_t{1} << (2 * a)) + (std::uint64_t{1} << (2 * b)));
}

// The half size in pixels that the plane's slope covers at factor k, never less than the half size
// the shifts were made for: k = 700, a = 8, b = 9 gives 350 for a half size of 320. The shift is
// done in 64 bits because k << a can outgrow 32.
std::int32_t PlaneExtent(std::int32_t k, std::int16_t a, std::int16_t b) {
  return static_cast<std::int32_t>((std::int64_t{k} << a) / (std::int64_t{1} << b));
}

// Guards the divisions that follow: filmWidth divides in BuildPerspectiveTables, and the half
// sizes can divide in PlaneShifts. Until lens and view size have both been set, those steps leave
// their results as they are.
bool LensAndViewSet(const Observer& o) {
  return o.focalLength > 0 && o.filmWidth > 0 && o.halfWidth > 0 && o.halfHeight > 0;
}

}  // namespace

std::uint32_t CeilSqrt(std::uint64_t n) {
  if (n == 0) return 0;
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  // The double root can be off by one either way for large n.
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  // Rounds up unless n is a perfect square: 9 gives 3 and 10 gives 4.
  return static_cast<std::uint32_t>(r * r == n ? r : r + 1);
}

Observer::~Observer() = default;

std::int16_t Observer::Transfer(Stream& stream) { return Streamable::Transfer(stream); }

// Sets up the fields in one pass and does not stop at a failed allocation; the check at the end
// gathers the failures into one result, 0 or kOutOfMemory.
std::int16_t Observer::InitObserver(ModelRootHolder* holder) {
  rootHolder = holder;
  SetObserverOptions(*this, 0);
  x = y = z = 0;
  roll = pitch = heading = 0;
  UpdateObserverSines(*this);
  // Must come before the attachment below: without a list LocateObserverSpace only climbs, and the
  // observer would be left at the root instead of the innermost space around it. The position set
  // above is needed there too.
  spaceList = NewArrayOf<ObjectRenderData*>(kArrayGrowStep);
  AttachObserverToModel(*this);
  // A factor of 0 marks the tables as unbuilt. A built factor is at least 1, so the first valid
  // lens and view size cannot be mistaken for an unchanged one.
  focalLength = filmWidth = perspectiveFactor = 0;
  // Zero-filled, so that nothing reads garbage before the first build.
  reciprocalTable1.reset(new (std::nothrow) std::uint32_t[kReciprocalTable1Size]());
  reciprocalTable2.reset(new (std::nothrow) std::uint16_t[kReciprocalTable2Size]());
  reciprocalTable3.reset(new (std::nothrow) std::uint16_t[kReciprocalTable3Size]());
  reciprocalTable4.reset(new (std::nothrow) std::uint16_t[kReciprocalTable4Size]());
  halfWidth = halfHeight = 0;
  viewCorners = NewArrayOf<ScreenPoint>(kArrayGrowStep);
  if (viewCorners != nullptr && viewCorners->ArraySetCount(kViewCornerCount) == kArrayOk) {
    for (std::int32_t i = 0; i < kViewCornerCount; ++i) ArrayAt<ScreenPoint>(*viewCorners, i) = {0, 0};
  }
  viewRegion = new (std::nothrow) Region;
  const bool regionMade = viewRegion != nullptr && InitRegion(viewRegion, kChordForm) == 0;
  sideShiftA = sideShiftB = topShiftA = topShiftB = 0;
  sideNorm = topNorm = sideExtent = topExtent = 0;
  guardShiftA = guardShiftB = 0;
  guardNorm = 0;
  frameStartTick = 0;
  stopRequested = 0;
  frameItemCount = 0;
  frameInterruptible = 0;
  clipIndexArray = NewArrayOf<std::int16_t>(kArrayGrowStep);
  clipVertexArray = NewArrayOf<EyeVertex>(kArrayGrowStep);
  // The corner count is tested as well as the pointer, since the array can exist although growing
  // it to four entries failed.
  const bool made = spaceList != nullptr && reciprocalTable1 && reciprocalTable2 && reciprocalTable3 &&
                    reciprocalTable4 && viewCorners != nullptr && viewCorners->ArrayCount() == kViewCornerCount &&
                    regionMade && clipIndexArray != nullptr && clipVertexArray != nullptr;
  return made ? 0 : kOutOfMemory;
}

void Observer::CleanupObserver() {
  DestroyArray(spaceList);
  reciprocalTable1.reset();
  reciprocalTable2.reset();
  reciprocalTable3.reset();
  reciprocalTable4.reset();
  DestroyArray(viewCorners);
  FreeRegion(viewRegion);
  viewRegion = nullptr;
  DestroyArray(clipIndexArray);
  DestroyArray(clipVertexArray);
  // The observer must have been made with new, and the caller must not touch it after this call.
  // The model behind rootHolder is not released here.
  delete this;
}

void Observer::SetObserverPosition(std::int16_t newX, std::int16_t newY, std::int16_t newZ) {
  // An unchanged position returns early, so the serial does not advance and announce a new view
  // for nothing.
  if (newX == x && newY == y && newZ == z) return;
  x = newX;
  y = newY;
  z = newZ;
  LocateObserverSpace(*this);
  AdvanceViewSerial(*this);
}

void Observer::SetObserverPositionFixed(Fixed newX, Fixed newY, Fixed newZ) {
  SetObserverPosition(RoundFixed(newX), RoundFixed(newY), RoundFixed(newZ));
}

void Observer::SetObserverAngles(std::int16_t newRoll, std::int16_t newPitch, std::int16_t newHeading) {
  // Wrapped before the comparison, so that a request for 266 while the angle is 10 counts as no
  // change.
  newRoll = WrapAngle(newRoll);
  newPitch = WrapAngle(newPitch);
  newHeading = WrapAngle(newHeading);
  if (newRoll == roll && newPitch == pitch && newHeading == heading) return;
  roll = newRoll;
  pitch = newPitch;
  heading = newHeading;
  UpdateObserverSines(*this);
  AdvanceViewSerial(*this);
}

void Observer::LevelObserver() {
  if (pitch == 0 && roll == 0) return;
  pitch = roll = 0;
  UpdateObserverSines(*this);
  AdvanceViewSerial(*this);
}

namespace {

// A move by a whole displacement and turns; with collisions, stopped short of
// the faces of the spaces the observer would leave.
void MoveBy(Observer& o, const Displacement& d, std::int16_t turnHeading, std::int16_t turnPitch,
            std::int16_t turnRoll, bool collisions) {
  if (NoMove(d, turnHeading, turnPitch, turnRoll)) return;
  if (!collisions) {
    PlacePosition(o, Displaced(o, d));
    // The displacement was worked out before this, so a combined step and turn moves along the
    // heading held before the turn.
    ApplyTurns(o, turnHeading, turnPitch, turnRoll);
    UpdateObserverSines(o);
    LocateObserverSpace(o);
    AdvanceViewSerial(o);
    return;
  }
  const ShortVector3 old = Position(o);
  // Saved before LocateObserverSpace overwrites o.space; both the ray tests and the way back need
  // the space the move began in.
  ObjectRenderData* const oldSpace = o.space;
  const ShortVector3 target = Displaced(o, d);
  PlacePosition(o, target);
  LocateObserverSpace(o);
  // Rays are cast only when the observer has left its space or touches a child's boundary. A pure
  // turn, or a step clamped back to its start, has target equal to old and would give a ray
  // without length.
  if (!InOldSpaceAlone(o, oldSpace) && !(target == old)) {
    const Ray ray = RayFromPoints(old, target);
    // The faces of the space it leaves first, then those of the one it enters.
    if (RayBlocked(oldSpace, ray) || RayBlocked(o.space, ray)) {
      PlayAlertSound(kCollisionSound);
      BisectBack(o, old, oldSpace);
    }
  }
  // Turns take effect even when the move was cut short, and the serial advances even if the
  // observer ended up where it began.
  ApplyTurns(o, turnHeading, turnPitch, turnRoll);
  UpdateObserverSines(o);
  AdvanceViewSerial(o);
}

}  // namespace

void Observer::MoveObserver(std::int16_t forward, std::int16_t sideways, std::int16_t rise, std::int16_t turnHeading,
                            std::int16_t turnPitch, std::int16_t turnRoll) {
  MoveBy(*this, MoveDisplacement(*this, forward, sideways, rise), turnHeading, turnPitch, turnRoll, false);
}

void Observer::MoveObserverWithCollision(std::int16_t forward, std::int16_t sideways, std::int16_t rise,
                                         std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll) {
  MoveBy(*this, MoveDisplacement(*this, forward, sideways, rise), turnHeading, turnPitch, turnRoll, true);
}

void MoveObserverToPlace(Observer& o, const ShortVector3& target, std::int16_t turnHeading, std::int16_t turnPitch,
                         std::int16_t turnRoll, bool collisions) {
  // The differences are kept in 32 bits: from -30000 to 30000 is 60000, which 16 bits cannot hold.
  // Adding them back in Displaced gives exactly the target.
  const Displacement d{target.x - o.x, target.y - o.y, target.z - o.z};
  MoveBy(o, d, turnHeading, turnPitch, turnRoll, collisions);
}

void SetObserverOptions(Observer& o, std::uint16_t word) {
  // The order of this list is the bit layout of the option word, and GetObserverOptions must list
  // the flags in the same order. Word 0x0418 has bits 3, 4 and 10 set, thus frame, fill and
  // dithering.
  std::uint8_t* const flags[kOptionCount] = {&o.seeIn,  &o.seeOut,      &o.seeThrough,          &o.frame,
                                             &o.fill,   &o.shaded,      &o.unshaded,            &o.white,
                                             &o.blackFrames, &o.blendedTranslucency, &o.dithering,
                                             &o.collectExtents, &o.textures};
  for (std::int16_t bit = 0; bit < kOptionCount; ++bit) *flags[bit] = (word >> bit) & 1;
  // drawMode repeats four of the flags in the form used for drawing, so code that writes fill,
  // frame, dithering or collectExtents directly must rebuild it too.
  o.drawMode = static_cast<std::uint16_t>((o.fill ? kDrawModeFill : 0) | (o.frame ? kDrawModeFrame : 0) |
                                          (o.dithering ? kDrawModeDither : 0) |
                                          (o.collectExtents ? kDrawModeCollectExtents : 0));
}

std::uint16_t GetObserverOptions(const Observer& o, std::uint16_t mask) {
  const std::uint8_t flags[kOptionCount] = {o.seeIn,       o.seeOut, o.seeThrough, o.frame,
                                            o.fill,        o.shaded, o.unshaded,   o.white,
                                            o.blackFrames, o.blendedTranslucency,  o.dithering,
                                            o.collectExtents, o.textures};
  std::uint16_t word = 0;
  for (std::int16_t bit = 0; bit < kOptionCount; ++bit) word = static_cast<std::uint16_t>(word | ((flags[bit] & 1) << bit));
  return static_cast<std::uint16_t>(word & mask);
}

void UpdateObserverSines(Observer& o) {
  // Both values come from one sine table: -sin a is read at -a and cos a at 64 - a. For a = 64 the
  // indices are 192 and 0, giving the sine's lowest value and zero.
  const auto negSin = [](std::int16_t a) { return SineTableQ15[(-a) & kAngleMask]; };
  const auto cos = [](std::int16_t a) { return SineTableQ15[(kQuarterTurn - a) & kAngleMask]; };
  o.negSinRoll = negSin(o.roll);
  o.negSinPitch = negSin(o.pitch);
  o.negSinHeading = negSin(o.heading);
  o.cosRoll = cos(o.roll);
  o.cosPitch = cos(o.pitch);
  o.cosHeading = cos(o.heading);
}

// The stored angles are rounded to whole steps, but the sines come from the unrounded values, so
// slow turns stay smooth. A later UpdateObserverSines replaces them with the table values for the
// rounded angles.
void SetObserverAnglesFixed(Observer& o, Fixed roll, Fixed pitch, Fixed heading) {
  o.roll = WrapAngle(RoundFixed(roll));
  o.pitch = WrapAngle(RoundFixed(pitch));
  o.heading = WrapAngle(RoundFixed(heading));
  const auto q15 = [](double v) {
    const double r = std::floor(v * kQ15One + 0.5);
    // 1.0 would scale to 32768, one more than 16 bits hold, so it becomes 32767; -1.0 fits as
    // -32768.
    return static_cast<std::int16_t>(r >= kQ15One ? kQ15Max : r);
  };
  const auto set = [&](Fixed angle, std::int16_t& negSin, std::int16_t& cos) {
    const double theta = FixedToDouble(angle) * std::numbers::pi / kHalfTurn;
    negSin = q15(std::sin(-theta));
    cos = q15(std::cos(-theta));
  };
  set(roll, o.negSinRoll, o.cosRoll);
  set(pitch, o.negSinPitch, o.cosPitch);
  set(heading, o.negSinHeading, o.cosHeading);
  AdvanceViewSerial(o);
}

void AttachObserverToModel(Observer& o) {
  // The search starts at the root's own record, since a space kept from an earlier model would be
  // no valid starting point.
  o.space = o.rootHolder == nullptr ? nullptr : RecordOf(o.rootHolder->Root());
  LocateObserverSpace(o);
  AdvanceViewSerial(o);
}

void DetachObserverFromModel(Observer& o) {
  o.space = nullptr;
  // Emptying shrinks in place; only a lock could refuse it.
  if (o.spaceList != nullptr) static_cast<void>(o.spaceList->ArraySetCount(0));
}

// Starts from the space found last time, so a short move needs few steps. It climbs until a space
// holds the point, then descends as far as it can. The serial is left to the callers.
void LocateObserverSpace(Observer& o) {
  if (o.space == nullptr) return;
  const ShortVector3 p = Position(o);
  // Climb to the first space that holds the point and is drawn; the model
  // root holds every point.
  while (PointInSpace(*o.space, p) != kPointInside || Excluded(*o.space)) {
    ObjectRenderData* outer = nullptr;
    // Containing shapes without a render record are passed over, so the climb goes on to the
    // nearest one that has a record.
    for (const ModelObject* shape = ContainingShape(*o.space->owner); shape != nullptr && outer == nullptr;
         shape = ContainingShape(*shape))
      outer = RecordOf(shape);
    if (outer == nullptr) break;
    o.space = outer;
  }
  if (o.spaceList == nullptr) return;
  // Descend into the children that hold it; those on whose boundary it
  // stands are listed.
  for (;;) {
    // Emptying shrinks in place; only a lock could refuse it.
    if (o.spaceList->ArraySetCount(0) != kArrayOk) return;
    // The list is emptied before each level, so at the end it refers to children of the final
    // space only, not to those of spaces passed on the way down.
    ObjectRenderData* inner = ChildContainingPoint(*o.space->owner, p, *o.spaceList);
    if (inner == nullptr || Excluded(*inner)) break;
    o.space = inner;
  }
  // Runs from the end, because removing an entry moves the later ones down and a forward loop
  // would skip the one after it.
  for (std::int32_t i = o.spaceList->ArrayCount() - 1; i >= 0; --i)
    if (Excluded(*PointerAt<ObjectRenderData>(o.spaceList, i))) static_cast<void>(o.spaceList->ArrayRemoveAt(i));  // in range
}

void SetObserverViewSize(Observer& o, std::int16_t halfWidth, std::int16_t halfHeight) {
  // Compared before the fields are overwritten. The tables and frustum terms are refreshed either
  // way, but only a real change advances the serial.
  const bool changed = halfWidth != o.halfWidth || halfHeight != o.halfHeight;
  o.halfWidth = halfWidth;
  o.halfHeight = halfHeight;
  if (o.viewCorners != nullptr && o.viewCorners->ArrayCount() == kViewCornerCount) {
    const auto w = halfWidth, h = halfHeight;
    // Negating -32768 gives 32768, which does not fit a coordinate, hence the clamp. The corners
    // run round the rectangle in order, so they can be used as its outline.
    const ScreenPoint corners[kViewCornerCount] = {{Saturate16(-w), Saturate16(-h)},
                                                   {w, Saturate16(-h)},
                                                   {w, h},
                                                   {Saturate16(-w), h}};
    for (std::int32_t i = 0; i < kViewCornerCount; ++i) ArrayAt<ScreenPoint>(*o.viewCorners, i) = corners[i];
  }
  BuildPerspectiveTables(o);
  ComputeFrustumTerms(o);
  if (changed) AdvanceViewSerial(o);
}

void SetObserverFocalLength(Observer& o, std::int16_t focalLength, std::int16_t filmWidth) {
  const bool changed = focalLength != o.focalLength || filmWidth != o.filmWidth;
  o.focalLength = focalLength;
  o.filmWidth = filmWidth;
  BuildPerspectiveTables(o);
  ComputeFrustumTerms(o);
  if (changed) AdvanceViewSerial(o);
}

void BuildPerspectiveTables(Observer& o) {
  // A film width of 0 or below (it comes from preferences and files) would
  // divide by zero or turn the view inside out.
  if (!LensAndViewSet(o) || !o.reciprocalTable1 || !o.reciprocalTable2 || !o.reciprocalTable3 ||
      !o.reciprocalTable4)
    return;
  // The view's full width in pixels times focal length over film width: 50 * 640 / 36 gives 888
  // for a half width of 320. Even the largest 16-bit inputs keep the product within 32 bits.
  const std::uint32_t wide = static_cast<std::uint32_t>(o.focalLength) * (2u * static_cast<std::uint32_t>(o.halfWidth)) /
                             static_cast<std::uint32_t>(o.filmWidth);
  // k = 0 would divide the frustum terms by zero.
  const auto k = static_cast<std::int16_t>(std::clamp<std::uint32_t>(wide, 1, kMaxPerspectiveFactor));
  // The tables depend on k alone, so a change that leads to the same factor, such as a new half
  // height, skips the rebuild.
  if (k == o.perspectiveFactor) return;
  o.perspectiveFactor = k;
  const std::uint32_t K = static_cast<std::uint32_t>(k) << 16;
  // Entry 0 has no quotient, so it takes the value of entry 1, and a lookup at depth 0 gives a
  // large finite result.
  o.reciprocalTable1[0] = K;
  for (std::uint32_t z = 1; z < kReciprocalTable1Size; ++z) o.reciprocalTable1[z] = K / z;
  // The largest entry is K / 0x2000 = 8 * k, so the 16-bit tables are exact only while
  // kMaxPerspectiveFactor stays below 8192.
  for (std::uint32_t i = 0; i < kReciprocalTable2Size; ++i)
    o.reciprocalTable2[i] = static_cast<std::uint16_t>(K / (0x2000 + 4 * i));
  for (std::uint32_t i = 0; i < kReciprocalTable3Size; ++i)
    o.reciprocalTable3[i] = static_cast<std::uint16_t>(K / (0x4000 + 16 * i));
  for (std::uint32_t i = 0; i < kReciprocalTable4Size; ++i)
    o.reciprocalTable4[i] = static_cast<std::uint16_t>(K / (0x8000 + 256 * i));
}

void ComputeFrustumTerms(Observer& o) {
  if (!LensAndViewSet(o) || o.perspectiveFactor <= 0) return;
  const std::int32_t k = o.perspectiveFactor;
  PlaneShifts(o.halfWidth, k, o.sideShiftA, o.sideShiftB);
  PlaneShifts(o.halfHeight, k, o.topShiftA, o.topShiftB);
  o.sideNorm = static_cast<std::int32_t>(PlaneNorm(o.sideShiftA, o.sideShiftB));
  o.topNorm = static_cast<std::int32_t>(PlaneNorm(o.topShiftA, o.topShiftB));
  // The least whole slope that reaches kGuardReach: k = 700 gives q = 46, BitCount(45) = 6 and a
  // shift of 14, a slope of 64. The cap holds the slope there for smaller k, where the guard
  // planes then reach only 64 * k.
  const std::int32_t q = (k + kGuardReach - 1) / k;
  o.guardShiftA = std::min<std::int16_t>(static_cast<std::int16_t>(kBaseShift + BitCount(static_cast<std::uint32_t>(q - 1))),
                                         kMaxGuardShift);
  o.guardShiftB = kBaseShift;
  o.guardNorm = static_cast<std::int32_t>(PlaneNorm(o.guardShiftA, o.guardShiftB));
  o.sideExtent = PlaneExtent(k, o.sideShiftA, o.sideShiftB);
  o.topExtent = PlaneExtent(k, o.topShiftA, o.topShiftB);
}

void AdvanceViewSerial(Observer& o) {
  if (o.rootHolder != nullptr) o.rootHolder->NextSerialNumber();
}

// Gives k * 65536 / e from the table for e's range, whose steps widen with e: 1, then 4, 16 and
// 256. The depth is rounded down to a step, so e = 0x2003 reads the entry for 0x2000. The shifts
// here must match the divisors in BuildPerspectiveTables. The result is 0 if a table could not be
// allocated.
std::uint32_t PerspectiveReciprocal(const Observer& o, std::uint32_t e) {
  if (!o.reciprocalTable1 || !o.reciprocalTable2 || !o.reciprocalTable3 || !o.reciprocalTable4) return 0;
  if (e < 0x2000) return o.reciprocalTable1[e];
  if (e < 0x4000) return o.reciprocalTable2[(e - 0x2000) >> 2];
  if (e < 0x8000) return o.reciprocalTable3[(e - 0x4000) >> 4];
  if (e < 0x10000) return o.reciprocalTable4[(e - 0x8000) >> 8];
  // Beyond the last table: the same k / e by division.
  return (static_cast<std::uint32_t>(o.perspectiveFactor) << 16) / e;
}

}  // namespace qc
