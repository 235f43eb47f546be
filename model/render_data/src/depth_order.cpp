#include "model/render_data/depth_order.h"

#include <algorithm>
#include <limits>

#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/render_data/separating_planes.h"

namespace qc {

namespace {

constexpr std::int16_t kNoPosition = -1;
// Depths are in 1/64 model units; the order compares whole units.
constexpr int kDepthUnitShift = 6;

// Touching boxes count as overlapping.
bool ScreenBoxesOverlap(const ObjectRenderData& s, const ObjectRenderData& r) {
  return s.screenMax.x >= r.screenMin.x && s.screenMin.x <= r.screenMax.x && s.screenMax.up >= r.screenMin.up &&
         s.screenMin.up <= r.screenMax.up;
}

ObjectRenderData* EntryAt(DynamicArray& array, std::int32_t index) {
  return *static_cast<ObjectRenderData**>(array.ArrayElementAddress(index));
}

// The order position of the earliest partner of s, after j, that is to be
// drawn before s; -1 when none is.
std::int32_t PartnerToPull(DynamicArray& array, const ObjectRenderData& s, std::int32_t j, const ShortVector3& eye) {
  std::int32_t best = -1;
  const std::int32_t n = array.ArrayCount();
  for (std::int32_t k = 0; k < ArrayCountOf(s.contacts); ++k) {
    const Contact& contact = ArrayAt<Contact>(*s.contacts, k);
    const ObjectRenderData* r = contact.partner;
    if (r == nullptr || r->visible == 0) continue;
    const std::int32_t c = r->sortPosition;
    // A partner left out of this sort keeps the position of an older one.
    if (c <= j || c >= n || EntryAt(array, c) != r) continue;
    if (best >= 0 && c >= best) continue;
    if (!ScreenBoxesOverlap(s, *r) || IsBehindSeparatingPlane(contact, eye) == 0) continue;
    best = c;
  }
  return best;
}

}  // namespace

std::int16_t DepthOrderCompare(const ObjectRenderData& a, const ObjectRenderData& b) {
  // The difference of two 32-bit depths needs 33 bits.
  const std::int64_t units = (std::int64_t{b.screenMin.depth} - a.screenMin.depth) >> kDepthUnitShift;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(units, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

std::int16_t IsBehindSeparatingPlane(const Contact& contact, const ShortVector3& eye) {
  // The differences are taken in 32 bits: plane point and eye may lie up to
  // the whole 16-bit range apart, where a 16-bit difference would wrap and
  // give the wrong side.
  const std::int32_t dx = std::int32_t{contact.point.x} - eye.x;
  const std::int32_t dy = std::int32_t{contact.point.y} - eye.y;
  const std::int32_t dz = std::int32_t{contact.point.z} - eye.z;
  const std::int64_t side = std::int64_t{dx} * contact.normal.x + std::int64_t{dy} * contact.normal.y +
                            std::int64_t{dz} * contact.normal.z;
  return side >= 0 ? 1 : 0;
}

void ResolveDepthOrder(DepthSortArray& array, const ShortVector3& eye) {
  array.ArrayLock();
  const std::int32_t n = array.ArrayCount();
  for (std::int32_t i = 0; i < n; ++i) {
    ObjectRenderData& entry = *EntryAt(array, i);
    entry.sortPosition = static_cast<std::int16_t>(i);
    entry.lastMovedPosition = kNoPosition;
    entry.resolveCounter = 0;
  }
  std::int32_t j = 0;
  while (j < n) {
    ObjectRenderData& s = *EntryAt(array, j);
    if (s.contacts == nullptr || s.lastMovedPosition == j) {
      ++j;
      continue;
    }
    const std::int32_t c = PartnerToPull(array, s, j, eye);
    if (c < 0) {
      ++j;
      continue;
    }
    s.lastMovedPosition = static_cast<std::int16_t>(j);
    s.resolveCounter = 0;
    ObjectRenderData* r = EntryAt(array, c);
    for (std::int32_t k = c; k > j; --k) {
      ObjectRenderData* moved = EntryAt(array, k - 1);
      *static_cast<ObjectRenderData**>(array.ArrayElementAddress(k)) = moved;
      moved->sortPosition = static_cast<std::int16_t>(k);
    }
    *static_cast<ObjectRenderData**>(array.ArrayElementAddress(j)) = r;
    r->sortPosition = static_cast<std::int16_t>(j);
    // Position j is examined again: the partner now stands there.
  }
  array.ArrayUnlock();
}

}  // namespace qc
