/*
 * Carries model points into eye space, clips polygons against the four side planes of the view and
 * projects the result to screen points. EyeOutcodes tells from a bounding sphere which planes need
 * clipping. PrepareSpaceForView fills the eye array, ClipPolygonToFrustum clips each item's index
 * list and appends the cut vertices to that array, and PrepareObjectForView projects it, so these
 * three run in that order. PrepareFeatureForFrame runs a similar chain over a surface feature's
 * own arrays, copying whole vertices instead of indices. The Observer supplies the view's numbers
 * and the shared scratch arrays, which the clippers overwrite.
 */
#include "render/eye_space.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/objects/model_root_holder.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/textures/texture_entry.h"
#include "render/observer.h"
#include "render/vertex_attributes.h"

namespace qc {

namespace {

// Q15 products round at half of 2^15.
constexpr std::int64_t kQ15Half = 0x4000;
constexpr int kQ15Shift = 15;
// The eye transform takes the sines as Q9, and Fixed model coordinates
// (16 fraction bits) to 1/64 units.
constexpr int kQ15ToQ9 = 6;
constexpr int kQ9Shift = 9;
constexpr int kFixedToEyeShift = 10;
constexpr int kEyeUnitShift = 6;  // 64 eye units per model unit
// Depths from here on are projected in model units.
constexpr std::int32_t kFarDepth = 0x10000;
constexpr std::uint32_t kWideReciprocal = 0x8000;
constexpr int kReciprocalBits = 15;
constexpr int kRatioScaleShift = 30;  // the cut ratio is scaled by 2^30
constexpr int kRatioFloorShift = 14;
constexpr std::int32_t kFeatureGrowStep = 8;
constexpr std::int16_t kPlanes[] = {kPlaneRight, kPlaneTop, kPlaneLeft, kPlaneBottom};
constexpr std::int32_t kMinStart = 32767 * 64;
constexpr std::int32_t kMaxStart = -32768 * 64;

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536, so a point far off the
// screen stays on its own side.
std::int16_t Saturate16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

std::int32_t Saturate32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int64_t Shifted(std::int64_t v, int shift) { return v * (std::int64_t{1} << shift); }

// The shift floors after the half is added, so exact halves go up: 0x4000 gives 1 and -0x4000
// gives 0.
std::int64_t RoundQ15(std::int64_t v) { return (v + kQ15Half) >> kQ15Shift; }

// Brings a cut's plane values into 32 bits with their ratio kept: both are
// halved until their difference fits.
void NarrowPlaneValues(std::int64_t& dP, std::int64_t& diff) {
  // With dP inside (0 or more) and dQ outside (negative), dP is below diff and fits as soon as
  // diff does. A difference of 2^32 is halved twice, to 2^30.
  while (diff > INT32_MAX) {
    dP >>= 1;
    diff >>= 1;
  }
}

// The cut ratio dP / (dP - dQ) scaled by 2^30, kept as a Fixed quotient
// whose dividend is normalised to bit 30.
Fixed CutRatio(std::int64_t dP, std::int64_t dQ) {
  std::int64_t diff = dP - dQ;
  NarrowPlaneValues(dP, diff);
  const auto p = static_cast<std::int32_t>(dP);
  const auto d = static_cast<std::int32_t>(diff);
  const int n = p < 2 ? 0 : BitCount(static_cast<std::uint32_t>(p)) - 1;
  // n is the top set bit of p. Up to bit 16, p << 14 still fits and FixedDiv supplies the other 16
  // bits of the scale: p = 1, d = 2 gives 2^29, one half. Above that p moves up to bit 30 and d
  // gives up n - 16 low bits: p = 2^20, d = 2^21 becomes 2^30 over 2^17, again 2^29.
  const int l = kRatioScaleShift - n;
  if (l < kRatioFloorShift) return FixedDiv(p << l, d >> (n - 16));
  return FixedDiv(p << kRatioFloorShift, d);
}

// t has 30 fraction bits, so the factor 4 and the shift by 32 leave (q - p) * t / 2^30. From 100
// to 200 with t = 2^29 the result is 150.
std::int32_t AlongCut(std::int32_t p, std::int32_t q, Fixed t) {
  // The exact 64-bit product, shifted arithmetically: no rounding.
  return p + static_cast<std::int32_t>(((std::int64_t{q} - p) * 4 * t) >> 32);
}

struct TexSide {
  FaceSide side;
  DynamicArray* unclipped;  // FixedPoint, one per face vertex
  DynamicArray* clipped;
};

// One side's texture coordinates through the passes: the input of the
// first pass, then two work arrays in turn.
struct TexRun {
  TexSide side{};
  const DynamicArray* in = nullptr;
  DynamicArray work[2];
  TexRun() : work{{0, sizeof(FixedPoint), 4}, {0, sizeof(FixedPoint), 4}} {}
};

bool Appended(std::int32_t result) { return result >= 0; }

// One Sutherland-Hodgman pass of an indexed polygon against a plane. False
// when an array could not grow.
bool ClipIndexPass(const Observer& o, std::int16_t plane, RenderItem& item, const DynamicArray& in, DynamicArray& out,
                   DynamicArray& eye, TexRun* runs, std::int32_t runCount, std::int32_t pass) {
  // The output is emptied before the input is read, so the two must be different arrays. The same
  // holds for the texture work arrays, which alternate with pass.
  if (out.ArraySetCount(0) != kArrayOk) return false;
  for (std::int32_t r = 0; r < runCount; ++r)
    if (runs[r].work[pass & 1].ArraySetCount(0) != kArrayOk) return false;
  item.clippedAway = 1;
  const std::int32_t n = in.ArrayCount();
  if (n == 0) return true;
  // An index and its coordinates are appended together, which keeps the lists parallel: position k
  // in one belongs to position k in the others.
  const auto emit = [&](std::int32_t index, const FixedPoint* uv) {
    if (!Appended(AppendValue(out, static_cast<std::int16_t>(index)))) return false;
    for (std::int32_t r = 0; r < runCount; ++r)
      if (!Appended(AppendValue(runs[r].work[pass & 1], uv[r]))) return false;
    item.clippedAway = 0;
    return true;
  };
  constexpr std::int32_t kMaxRuns = 2;
  FixedPoint prevUv[kMaxRuns]{}, curUv[kMaxRuns]{}, cutUv[kMaxRuns]{};
  EyeVertex prev{};
  std::int64_t prevD = 0;
  bool prevIn = false;
  // The extra turn at j == n visits the first vertex again to close the outline. It can add a cut
  // on the closing edge, but not the vertex itself, which j == 0 has already handled.
  for (std::int32_t j = 0; j <= n; ++j) {
    const std::int32_t position = j % n;
    const std::int32_t index = ArrayAt<std::int16_t>(in, position);
    if (index < 0 || index >= eye.ArrayCount()) return false;
    EyeVertex& stored = ArrayAt<EyeVertex>(eye, index);
    // A copy, because cuts are appended to this same array below and a reference might not survive
    // its growth.
    const EyeVertex cur = stored;
    const std::int64_t d = FrustumPlaneValue(o, plane, cur);
    const bool curIn = d >= 0;
    if (!curIn) stored.flags = static_cast<std::int32_t>(static_cast<std::uint32_t>(stored.flags) | kEyeVertexOutside);
    for (std::int32_t r = 0; r < runCount; ++r) curUv[r] = ArrayAt<FixedPoint>(*runs[r].in, position);
    if (j == 0) {
      if (curIn && !emit(index, curUv)) return false;
    } else if (curIn != prevIn) {
      // The inside end is passed first whichever way the edge is walked, so two faces that share
      // it in opposite directions compute the same cut point.
      EyeVertex cut = prevIn ? EdgePlaneIntersection(prev, cur, prevD, d) : EdgePlaneIntersection(cur, prev, d, prevD);
      // The cut lies on this plane and also on any earlier plane that both ends lie on. A corner
      // made by the right and then the top plane carries both bits, so the projection can put it
      // exactly into the view's corner.
      cut.flags = (prev.flags & cur.flags & kEyeVertexPlaneBits) | plane;
      for (std::int32_t r = 0; r < runCount; ++r)
        cutUv[r] = prevIn ? InterpolateTexCoordAtCut(prevUv[r], curUv[r], prevD, d)
                          : InterpolateTexCoordAtCut(curUv[r], prevUv[r], d, prevD);
      const std::int32_t cutIndex = eye.ArrayAppend(&cut);
      // Indices are 16-bit.
      if (!Appended(cutIndex) || cutIndex > INT16_MAX || !emit(cutIndex, cutUv)) return false;
      // On the way in the cut comes before the vertex, which keeps the outline's order; on the way
      // out the cut alone is added.
      if (curIn && j < n && !emit(index, curUv)) return false;
    } else if (curIn && j < n) {
      if (!emit(index, curUv)) return false;
    }
    prev = cur;
    prevD = d;
    prevIn = curIn;
    std::copy(curUv, curUv + runCount, prevUv);
  }
  return true;
}

bool CopyTexCoords(const DynamicArray* from, DynamicArray* to) {
  return from != nullptr && to != nullptr && from->ArrayCopyTo(*to) == kArrayOk;
}

// The item's clipped list for a non-zero outcode. False when an array could
// not grow.
bool ClipItem(Observer& o, RenderItem& item, DynamicArray& eye, std::int16_t outcode, TexSide* sides,
              std::int32_t sideCount) {
  if (item.ownClippedList == nullptr || o.clipIndexArray == nullptr || item.indices == nullptr) return false;
  item.clippedList = item.ownClippedList;
  TexRun runs[2];
  for (std::int32_t r = 0; r < sideCount; ++r) {
    runs[r].side = sides[r];
    runs[r].in = sides[r].unclipped;
  }
  // The passes alternate between the two lists so that the last one ends
  // in the item's own list.
  const int passes = std::popcount(static_cast<unsigned>(outcode) & 0xFu);
  DynamicArray* const lists[2] = {item.ownClippedList, o.clipIndexArray};
  // Three passes write own, shared, own; two write shared, own. The source indices are read by the
  // first pass and not written.
  const int first = passes % 2 == 1 ? 0 : 1;
  const DynamicArray* in = item.indices;
  item.clippedAway = 1;
  std::int32_t pass = 0;
  for (std::int16_t plane : kPlanes) {
    if ((outcode & plane) == 0) continue;
    DynamicArray& out = *lists[(first + pass) % 2];
    if (!ClipIndexPass(o, plane, item, *in, out, eye, runs, sideCount, pass)) return false;
    in = &out;
    for (std::int32_t r = 0; r < sideCount; ++r) runs[r].in = &runs[r].work[pass & 1];
    ++pass;
    // The item's own list may be stale here: with two planes and nothing left after the first,
    // just the shared list was written. Readers have to test clippedAway before they use
    // clippedList.
    if (item.clippedAway != 0) return true;  // the face has vanished
  }
  for (std::int32_t r = 0; r < sideCount; ++r)
    if (!CopyTexCoords(runs[r].in, runs[r].side.clipped)) return false;
  return true;
}

// The textured sides of an item whose coordinates match its vertices.
std::int32_t TexturedSides(RenderItem& item, TexSide* sides) {
  std::int32_t count = 0;
  for (const FaceSide side : {kInsideSide, kOutsideSide}) {
    if (!TextureHasImage(SideTextureOfRenderItem(item, side))) continue;
    DynamicArray* unclipped = FaceTexCoords(item, side);
    DynamicArray* clipped = ClippedFaceTexCoords(item, side);
    // ClipIndexPass reads coordinates by position in the index list, so a side whose count differs
    // is left out.
    if (unclipped == nullptr || clipped == nullptr || unclipped->ArrayCount() != ArrayCountOf(item.indices)) continue;
    sides[count++] = {side, unclipped, clipped};
  }
  return count;
}

std::uint8_t Facing(const Observer& o, const RenderItem& item, const DynamicArray& world) {
  if (ArrayCountOf(item.indices) == 0) return 3;
  const std::int32_t first = ArrayAt<std::int16_t>(*item.indices, 0);
  if (first < 0 || first >= world.ArrayCount()) return 3;
  const FixedVector3& v = ArrayAt<FixedVector3>(world, first);
  // The line from the eye to the face is compared with the face's normal. A vertex 10 units along
  // x from the eye with a normal along -x gives a negative product and so 2: the normal points
  // towards the eye. Edge-on faces give 3.
  const std::int64_t dot = std::int64_t{(v.x >> 16) - o.x} * item.worldNormal.x +
                           std::int64_t{(v.y >> 16) - o.y} * item.worldNormal.y +
                           std::int64_t{(v.z >> 16) - o.z} * item.worldNormal.z;
  return dot < 0 ? 2 : (dot > 0 ? 1 : 3);
}

// One pass of the feature clipper: whole eye vertices copied.
bool ClipVertexPass(const Observer& o, std::int16_t plane, const DynamicArray& in, DynamicArray& out,
                    const DynamicArray* texIn, DynamicArray* texOut) {
  // Follows the steps of ClipIndexPass, but outside vertices are simply not copied and need no
  // mark. The input and output must be different arrays.
  if (out.ArraySetCount(0) != kArrayOk) return false;
  if (texOut != nullptr && texOut->ArraySetCount(0) != kArrayOk) return false;
  const std::int32_t n = in.ArrayCount();
  if (n == 0) return true;
  const auto emit = [&](const EyeVertex& v, const FixedPoint& uv) {
    if (!Appended(out.ArrayAppend(&v))) return false;
    return texOut == nullptr || Appended(AppendValue(*texOut, uv));
  };
  EyeVertex prev{};
  FixedPoint prevUv{}, curUv{};
  std::int64_t prevD = 0;
  bool prevIn = false;
  for (std::int32_t j = 0; j <= n; ++j) {
    const EyeVertex cur = ArrayAt<EyeVertex>(in, j % n);
    if (texIn != nullptr) curUv = ArrayAt<FixedPoint>(*texIn, j % n);
    const std::int64_t d = FrustumPlaneValue(o, plane, cur);
    const bool curIn = d >= 0;
    if (j == 0) {
      if (curIn && !emit(cur, curUv)) return false;
    } else if (curIn != prevIn) {
      EyeVertex cut = prevIn ? EdgePlaneIntersection(prev, cur, prevD, d) : EdgePlaneIntersection(cur, prev, d, prevD);
      cut.flags = (prev.flags & cur.flags & kEyeVertexPlaneBits) | plane;
      const FixedPoint cutUv = prevIn ? InterpolateTexCoordAtCut(prevUv, curUv, prevD, d)
                                      : InterpolateTexCoordAtCut(curUv, prevUv, d, prevD);
      if (!emit(cut, cutUv)) return false;
      if (curIn && j < n && !emit(cur, curUv)) return false;
    } else if (curIn && j < n) {
      if (!emit(cur, curUv)) return false;
    }
    prev = cur;
    prevUv = curUv;
    prevD = d;
    prevIn = curIn;
  }
  return true;
}

bool CopyElements(const DynamicArray& from, DynamicArray& to) {
  if (to.ArraySetCount(from.ArrayCount()) != kArrayOk) return false;
  if (from.ArrayCount() > 0)
    std::memcpy(to.ArrayData(), from.ArrayData(),
                static_cast<std::size_t>(from.ArrayCount()) * static_cast<std::size_t>(from.ArrayElementSize()));
  return true;
}

template <typename T>
DynamicArray* MadeOnFirstUse(ArrayPtr& array) {
  if (array == nullptr) array.reset(NewArrayOf<T>(kFeatureGrowStep));
  return array.get();
}

}  // namespace

bool TextureHasImage(const TextureEntry* texture) {
  return texture != nullptr && TextureEntryImageFrame(*texture, 0) != nullptr;
}

std::int16_t EyeOutcodes(const Observer& o, std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t radius,
                         std::int32_t& depth) {
  // 32-bit differences: points far apart must not wrap round to near ones.
  const std::int64_t dx = std::int32_t{x} - o.x, dy = std::int32_t{y} - o.y, dz = std::int32_t{z} - o.z;
  std::int64_t X = RoundQ15(dx * o.cosHeading - dy * o.negSinHeading);
  std::int64_t D = RoundQ15(dx * o.negSinHeading + dy * o.cosHeading);
  std::int64_t U = dz;
  if (o.pitch != 0 || o.roll != 0) {
    // Pitch turns depth and up, then roll turns up and sideways. New names hold the results
    // because the second formula of each pair still needs the old values.
    const std::int64_t pitchedD = RoundQ15(D * o.cosPitch - U * o.negSinPitch);
    const std::int64_t pitchedU = RoundQ15(D * o.negSinPitch + U * o.cosPitch);
    const std::int64_t rolledU = RoundQ15(pitchedU * o.cosRoll - X * o.negSinRoll);
    const std::int64_t rolledX = RoundQ15(pitchedU * o.negSinRoll + X * o.cosRoll);
    D = pitchedD;
    U = rolledU;
    X = rolledX;
  }
  const std::int64_t r = radius;
  // The sphere lies wholly behind the eye. depth is not written on this way out; the later returns
  // have set it.
  if (D <= -r) return kOutcodeInvisible;
  depth = Saturate32(D);
  const std::int64_t ax = X < 0 ? -X : X;
  const std::int64_t au = U < 0 ? -U : U;
  // The view is symmetric, so absolute values let one plane stand for both sides. The plane terms
  // are not true distances; the norms bring the radius to their scale.
  if (-r * o.sideNorm >= Shifted(D, o.sideShiftA) - Shifted(ax, o.sideShiftB) ||
      -r * o.topNorm >= Shifted(D, o.topShiftA) - Shifted(au, o.topShiftB))
    return kOutcodeInvisible;
  // The guard test asks whether the sphere reaches across a plane, so that its contents need
  // clipping. A sphere wholly inside gives 0.
  const std::int64_t c = r * o.guardNorm;
  const std::int64_t f = Shifted(D, o.guardShiftA);
  const std::int16_t s = o.guardShiftB;
  std::int16_t bits = 0;
  if (f - Shifted(ax, s) < c) {
    bits |= X > 0 ? kPlaneRight : kPlaneLeft;
    // The opposite plane's term is never the smaller one, so it needs testing just when the nearer
    // plane is crossed. At X = 0 the two tests agree and both bits are set together.
    if (f + Shifted(ax, s) < c) bits |= X > 0 ? kPlaneLeft : kPlaneRight;
  }
  if (f - Shifted(au, s) < c) {
    bits |= U > 0 ? kPlaneTop : kPlaneBottom;
    if (f + Shifted(au, s) < c) bits |= U > 0 ? kPlaneBottom : kPlaneTop;
  }
  return bits;
}

std::int16_t PrepareSpaceForView(const Observer& o, const DynamicArray& world, DynamicArray& eye) {
  const std::int32_t n = world.ArrayCount();
  // Element i of eye belongs to element i of world. Setting the count also drops the cut vertices
  // that an earlier clip appended.
  if (const std::int16_t result = eye.ArraySetCount(n); result != kArrayOk) return result;
  const std::int64_t nsH = o.negSinHeading >> kQ15ToQ9, cH = o.cosHeading >> kQ15ToQ9;
  const std::int64_t nsP = o.negSinPitch >> kQ15ToQ9, cP = o.cosPitch >> kQ15ToQ9;
  const std::int64_t nsR = o.negSinRoll >> kQ15ToQ9, cR = o.cosRoll >> kQ15ToQ9;
  const bool level = o.pitch == 0 && o.roll == 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedVector3& w = ArrayAt<FixedVector3>(world, i);
    // 1.5 model units are 0x18000 as Fixed; shifted by 10 they give 96, which is 1.5 * 64. The
    // eye's whole units are scaled by 64 to match.
    const std::int64_t a = (w.x >> kFixedToEyeShift) - 64 * std::int32_t{o.x};
    const std::int64_t b = (w.y >> kFixedToEyeShift) - 64 * std::int32_t{o.y};
    const std::int64_t c = (w.z >> kFixedToEyeShift) - 64 * std::int32_t{o.z};
    // The same rotation as in EyeOutcodes, but with Q9 factors and floored instead of rounded, so
    // the two can differ slightly for one point.
    const std::int64_t x1 = (a * cH - b * nsH) >> kQ9Shift;
    const std::int64_t depth1 = (a * nsH + b * cH) >> kQ9Shift;
    EyeVertex& v = ArrayAt<EyeVertex>(eye, i);
    if (level) {
      v = {static_cast<std::int32_t>(x1), static_cast<std::int32_t>(depth1), static_cast<std::int32_t>(c), 0};
      continue;
    }
    const std::int64_t up2 = (nsP * depth1 + cP * c) >> kQ9Shift;
    const std::int64_t depth = (cP * depth1 - nsP * c) >> kQ9Shift;
    const std::int64_t up = (cR * up2 - nsR * x1) >> kQ9Shift;
    const std::int64_t x = (nsR * up2 + cR * x1) >> kQ9Shift;
    // Flags of 0 clear the outside and plane marks left by the view before.
    v = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(depth), static_cast<std::int32_t>(up), 0};
  }
  return kArrayOk;
}

EyeVertex EdgePlaneIntersection(const EyeVertex& p, const EyeVertex& q, std::int64_t dP, std::int64_t dQ) {
  // p has to be the inside end. Plane values 1 and -3 give a ratio of one quarter, so x from 0 to
  // 400 is cut at 100; a value of 0 for p gives p itself.
  const Fixed t = CutRatio(dP, dQ);
  return {AlongCut(p.x, q.x, t), AlongCut(p.depth, q.depth, t), AlongCut(p.up, q.up, t), 0};
}

FixedPoint InterpolateTexCoordAtCut(const FixedPoint& uvP, const FixedPoint& uvQ, std::int64_t dP, std::int64_t dQ) {
  std::int64_t diff = dP - dQ;
  NarrowPlaneValues(dP, diff);
  // The ratio has 16 fraction bits here, not 30: plane values 1 and -3 give 0x4000.
  const Fixed r = FixedDiv(static_cast<Fixed>(dP), static_cast<Fixed>(diff));
  return {FixedAdd(uvP.x, FixedMul(FixedSub(uvQ.x, uvP.x), r)), FixedAdd(uvP.y, FixedMul(FixedSub(uvQ.y, uvP.y), r))};
}

std::int64_t FrustumPlaneValue(const Observer& o, std::int16_t plane, const EyeVertex& v) {
  // Positive inside, 0 on the plane, negative outside; the clippers count 0 as inside. With shifts
  // of 0 for depth and 1 for x, a point at depth 100 and x 40 has the value 20 on the right plane,
  // one at x 60 has -20. The clippers use just the sign and the ratio of two values, so no scaling
  // to a distance is needed.
  switch (plane) {
    case kPlaneRight:
      return Shifted(v.depth, o.sideShiftA) - Shifted(v.x, o.sideShiftB);
    case kPlaneLeft:
      return Shifted(v.depth, o.sideShiftA) + Shifted(v.x, o.sideShiftB);
    case kPlaneTop:
      return Shifted(v.depth, o.topShiftA) - Shifted(v.up, o.topShiftB);
    default:
      return Shifted(v.depth, o.topShiftA) + Shifted(v.up, o.topShiftB);
  }
}

std::int16_t ClipPolygonToFrustum(Observer& o, DynamicArray& items, const DynamicArray& world, DynamicArray& eye,
                                  std::int16_t outcode) {
  bool survived = false;
  for (std::int32_t i = 0; i < items.ArrayCount(); ++i) {
    RenderItem& item = *PointerAt<RenderItem>(&items, i);
    TexSide sides[2];
    const std::int32_t sideCount = TexturedSides(item, sides);
    item.facing = Facing(o, item, world);
    item.clippedAway = 0;
    if (outcode == 0) {
      // The source indices are shared, not copied, so writing through clippedList would change the
      // face itself.
      item.clippedList = item.indices;
      for (std::int32_t s = 0; s < sideCount; ++s)
        if (!CopyTexCoords(sides[s].unclipped, sides[s].clipped)) return 0;
      continue;
    }
    // A failure stops at once and leaves the later items unprocessed. The caller gets the same 0
    // as when nothing survives.
    if (!ClipItem(o, item, eye, outcode, sides, sideCount)) return 0;
    if (item.clippedAway == 0) survived = true;
  }
  return outcode == 0 || survived ? 1 : 0;
}

std::int16_t PrepareObjectForView(const Observer& o, DynamicArray& eye, DynamicArray& screen, DynamicArray* attributes,
                                  EyeVertex* min, EyeVertex* max) {
  const std::int32_t n = eye.ArrayCount();
  // n includes the cuts appended by the clipper, and each screen point keeps its eye vertex's
  // index.
  if (const std::int16_t result = screen.ArraySetCount(n); result != kArrayOk) return result;
  if (attributes != nullptr) {
    if (const std::int16_t result = attributes->ArraySetCount(n); result != kArrayOk) return result;
    attributes->ArrayLock();
  }
  // If no vertex is projected, the box keeps min above max.
  if (min != nullptr) *min = {kMinStart, kMinStart, kMinStart, 0};
  if (max != nullptr) *max = {kMaxStart, kMaxStart, kMaxStart, 0};
  for (std::int32_t i = 0; i < n; ++i) {
    const EyeVertex v = ArrayAt<EyeVertex>(eye, i);
    // Vertices with negative flags or behind the eye get no screen point or attributes and do not
    // count in the box.
    if (v.flags < 0 || v.depth < 0) continue;
    // 0x10000 eye units are 1024 model units. All three coordinates drop the same 6 bits, so their
    // ratios hold, apart from the lost fraction.
    const bool far = v.depth >= kFarDepth;
    std::int64_t x = v.x, depth = v.depth, up = v.up;
    if (far) {
      x >>= kEyeUnitShift;
      depth >>= kEyeUnitShift;
      up >>= kEyeUnitShift;
    }
    std::uint64_t reciprocal = PerspectiveReciprocal(o, static_cast<std::uint32_t>(depth));
    int a = 0;
    std::uint64_t m = reciprocal;
    // A wide reciprocal gives up its a lowest bits and the shift of the product is shorter by the
    // same a. 0x12345 has 17 bits, so a = 2, m = 0x48D1 and the shift is 14, with 2^13 as its
    // rounding half.
    if (reciprocal >= kWideReciprocal) {
      a = BitCount(static_cast<std::uint32_t>(reciprocal)) - kReciprocalBits;
      m = reciprocal >> a;
    }
    const auto mSigned = static_cast<std::int64_t>(m);
    const std::int64_t half = std::int64_t{1} << (kReciprocalBits - a);
    std::int64_t sx = (x * mSigned + half) >> (16 - a);
    std::int64_t sy = (up * mSigned + half) >> (16 - a);
    // Vertices made on a frustum plane go exactly onto the view's edge.
    if ((v.flags & kPlaneRight) != 0) sx = o.sideExtent;
    // The extents are not mirrored exactly: with both at 100, the right edge is 100 and the left
    // -101, the top 101 and the bottom -100.
    if ((v.flags & kPlaneLeft) != 0) sx = -std::int64_t{o.sideExtent} - 1;
    if ((v.flags & kPlaneTop) != 0) sy = std::int64_t{o.topExtent} + 1;
    if ((v.flags & kPlaneBottom) != 0) sy = -std::int64_t{o.topExtent};
    // The near reciprocal belongs to a depth in 1/64 units, so a depth in model units needs 64
    // times as much. This has to follow the computation of sx and sy, which uses the finer
    // coordinates.
    if (!far) {
      // The record is in model units either way.
      reciprocal *= 64;
      x >>= kEyeUnitShift;
      depth >>= kEyeUnitShift;
      up >>= kEyeUnitShift;
    }
    const ScreenPoint point{Saturate16(sx), Saturate16(sy)};
    if (attributes != nullptr) {
      ArrayAt<VertexAttributes>(*attributes, i) = {point.x,
                                                   point.y,
                                                   Saturate16(depth),
                                                   static_cast<std::uint32_t>(std::min<std::uint64_t>(reciprocal, UINT32_MAX)),
                                                   Saturate16(x),
                                                   Saturate16(up)};
    }
    ArrayAt<ScreenPoint>(screen, i) = point;
    // x and up come from the screen point, but depth is the eye depth in 1/64 units, since the
    // scaling above leaves v unchanged.
    if (min != nullptr) {
      min->x = std::min<std::int32_t>(min->x, point.x);
      min->depth = std::min(min->depth, v.depth);
      min->up = std::min<std::int32_t>(min->up, point.y);
    }
    if (max != nullptr) {
      max->x = std::max<std::int32_t>(max->x, point.x);
      max->depth = std::max(max->depth, v.depth);
      max->up = std::max<std::int32_t>(max->up, point.y);
    }
  }
  if (attributes != nullptr) attributes->ArrayUnlock();
  return kArrayOk;
}

std::int16_t ClipFeatureToFrustum(Observer& o, SurfaceFeature& feature, std::int16_t outcode) {
  DynamicArray* eye = feature.eyeVertices.get();
  if (eye == nullptr) return 0;
  DynamicArray* unclipped = feature.texCoords.get();
  DynamicArray* clipped = feature.clippedTexCoords.get();
  const bool textured = TextureHasImage(feature.texture) && unclipped != nullptr && clipped != nullptr &&
                        unclipped->ArrayCount() == eye->ArrayCount();
  if (outcode == 0) {
    if (textured && !CopyTexCoords(unclipped, clipped)) return 0;
    return 1;
  }
  if (o.clipVertexArray == nullptr) return 0;
  DynamicArray texWork[2] = {{0, sizeof(FixedPoint), 4}, {0, sizeof(FixedPoint), 4}};
  // The passes overwrite their arrays in turn, so they start from a copy and the feature's own
  // coordinates stay whole for the next view.
  if (textured && !CopyElements(*unclipped, texWork[0])) return 0;
  DynamicArray* const lists[2] = {eye, o.clipVertexArray};
  std::int32_t pass = 0;
  for (std::int16_t plane : kPlanes) {
    if ((outcode & plane) == 0) continue;
    // Even passes read eye and write the shared array, odd passes the reverse; texWork alternates
    // in step.
    const DynamicArray& in = *lists[pass & 1];
    DynamicArray& out = *lists[(pass + 1) & 1];
    if (!ClipVertexPass(o, plane, in, out, textured ? &texWork[pass & 1] : nullptr,
                        textured ? &texWork[(pass + 1) & 1] : nullptr))
      return 0;
    ++pass;
    if (out.ArrayCount() == 0) return 0;
  }
  // One or three passes end in the shared array, so the result has to be copied back to the
  // feature. pass & 1 now names the texture array written last.
  if (pass % 2 == 1 && !CopyElements(*o.clipVertexArray, *eye)) return 0;
  if (textured && !CopyElements(texWork[pass & 1], *clipped)) return 0;
  return eye->ArrayCount() > 0 ? 1 : 0;
}

std::int16_t PrepareFeatureForFrame(SurfaceFeature& feature, Observer& observer, std::int16_t outcode) {
  if (observer.rootHolder != nullptr) {
    const std::uint16_t serial = observer.rootHolder->SerialNumber();
    // One computation per serial: a second call gets the stored answer, even if its outcode
    // differs. Without a root holder each call computes anew.
    if (feature.frameStamp == serial) return feature.visible;
    // Stamped before the work, so a failure below is remembered as not visible and is not tried
    // again under the same serial.
    feature.frameStamp = serial;
  }
  feature.visible = 0;
  if (feature.suppressed != 0 || feature.worldVertices == nullptr) return 0;
  DynamicArray* eye = MadeOnFirstUse<EyeVertex>(feature.eyeVertices);
  DynamicArray* points = MadeOnFirstUse<ScreenPoint>(feature.screenPoints);
  DynamicArray* records = MadeOnFirstUse<VertexAttributes>(feature.screenVertices);
  if (eye == nullptr || points == nullptr || records == nullptr) return 0;
  // Clipping overwrites the eye vertices, so they are rebuilt from the world vertices first.
  // Projection comes last because it needs the cuts and their plane marks.
  if (PrepareSpaceForView(observer, *feature.worldVertices, *eye) != kArrayOk) return 0;
  if (ClipFeatureToFrustum(observer, feature, outcode) == 0) return 0;
  if (PrepareObjectForView(observer, *eye, *points, records, nullptr, nullptr) != kArrayOk) return 0;
  feature.visible = 1;
  return 1;
}

}  // namespace qc
