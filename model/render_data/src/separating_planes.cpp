#include "model/render_data/separating_planes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "model/objects/model_object.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

std::int32_t RoundFixed(Fixed v) { return static_cast<std::int32_t>((static_cast<std::int64_t>(v) + 0x8000) >> 16); }

// Boxes apart on an axis (touching counts as apart).
bool ApartOn(std::int16_t aMin, std::int16_t aMax, std::int16_t bMin, std::int16_t bMax) {
  return aMax <= bMin || aMin >= bMax;
}

ShortVector3 Negated(const ShortVector3& v) {
  return {static_cast<std::int16_t>(-v.x), static_cast<std::int16_t>(-v.y), static_cast<std::int16_t>(-v.z)};
}

const FixedVector3* WorldVertex(const ObjectRenderData& record, std::int16_t index) {
  const DynamicArray* vertices = record.owner == nullptr ? nullptr : record.owner->worldVertices.get();
  if (vertices == nullptr || index < 0 || index >= vertices->ArrayCount()) return nullptr;
  return &ArrayAt<FixedVector3>(*vertices, index);
}

// A rounded coordinate difference; -1, 0 and 1 count as 0, so that vertices
// shared by the two bodies do not break a separation by rounding. The
// difference wraps in 32 bits like any Fixed subtraction; the rounding is
// the integer part plus the half bit. No branches: it runs in the inner loop.
std::int32_t Difference(Fixed v, Fixed p) {
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(p));
  const std::int32_t d = (wrapped >> 16) + ((wrapped >> 15) & 1);
  return static_cast<std::uint32_t>(d + 1) <= 2u ? 0 : d;
}

// The world vertices that a body's faces name, each once and side by side,
// with the number of times it is named: a face's score counts a vertex once
// per naming, and whether a face separates does not depend on the order in
// which the vertices are visited. With them, per axis, the least and the
// greatest coordinate and the sum of the coordinates times their uses.
struct NamedVertices {
  std::vector<std::int32_t> coordinates[3];
  std::vector<std::int32_t> uses;
  std::int64_t totalUses = 0;
  std::int64_t sum[3] = {0, 0, 0};
  std::int64_t least[3] = {0, 0, 0};
  std::int64_t greatest[3] = {0, 0, 0};
};

NamedVertices CollectNamedVertices(const ObjectRenderData& record) {
  NamedVertices named;
  const DynamicArray* world = record.owner == nullptr ? nullptr : record.owner->worldVertices.get();
  const std::int32_t count = ArrayCountOf(world);
  if (count == 0) return named;
  std::vector<std::int32_t> uses(static_cast<std::size_t>(count), 0);
  for (std::int32_t j = 0; j < RenderItemCount(record); ++j) {
    const DynamicArray* indices = RenderItemAt(record, j)->indices;
    const std::int32_t n = ArrayCountOf(indices);
    const auto* index = n == 0 ? nullptr : static_cast<const std::int16_t*>(indices->ArrayData());
    for (std::int32_t k = 0; k < n; ++k)
      if (index[k] >= 0 && index[k] < count) ++uses[static_cast<std::size_t>(index[k])];
  }
  const auto* all = static_cast<const FixedVector3*>(world->ArrayData());
  for (int c = 0; c < 3; ++c) {
    named.least[c] = std::numeric_limits<std::int32_t>::max();
    named.greatest[c] = std::numeric_limits<std::int32_t>::min();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t u = uses[static_cast<std::size_t>(i)];
    if (u == 0) continue;
    const Fixed v[3] = {all[i].x, all[i].y, all[i].z};
    for (int c = 0; c < 3; ++c) {
      named.coordinates[c].push_back(v[c]);
      named.sum[c] += std::int64_t{u} * v[c];
      named.least[c] = std::min<std::int64_t>(named.least[c], v[c]);
      named.greatest[c] = std::max<std::int64_t>(named.greatest[c], v[c]);
    }
    named.uses.push_back(u);
    named.totalUses += u;
  }
  return named;
}

// Score bounds are kept in units of 1/131072 of a score (twice the Fixed
// fraction, so that the 1.5 below is whole).
constexpr __int128 kBoundPerScore = 2 * 65536;
constexpr __int128 kNoBound = std::numeric_limits<__int128>::max();

// The most the face with normal n through `first` can score, whether it
// separates or not. Each rounded, tolerant difference lies within 1.5 units
// of the exact one, so the score is at most n . (the sum of (v - first)
// times uses) + 1.5 |n| (city block) times all uses. Where a difference may
// wrap there is no such bound.
__int128 ScoreBound(const NamedVertices& named, const ShortVector3& n, const FixedVector3& first) {
  const Fixed f[3] = {first.x, first.y, first.z};
  const std::int64_t normal[3] = {n.x, n.y, n.z};
  __int128 bound = 0;
  for (int c = 0; c < 3; ++c) {
    if (named.greatest[c] - f[c] > std::numeric_limits<std::int32_t>::max() ||
        named.least[c] - f[c] < std::numeric_limits<std::int32_t>::min())
      return kNoBound;
    bound += 2 * static_cast<__int128>(normal[c]) * (named.sum[c] - static_cast<__int128>(named.totalUses) * f[c]);
    bound += 3 * (kBoundPerScore / 2) * named.totalUses * std::abs(normal[c]);
  }
  return bound;
}

// A face of a that faces b's centre, with the most it can score.
struct Candidate {
  __int128 bound;
  std::int32_t index;
  const FixedVector3* first;
  ShortVector3 point;
};

}  // namespace

std::int32_t ContactCount(const ObjectRenderData& record) { return ArrayCountOf(record.contacts); }

const Contact* ContactAt(const ObjectRenderData& record, std::int32_t index) {
  if (index < 0 || index >= ContactCount(record)) return nullptr;
  return &ArrayAt<Contact>(*record.contacts, index);
}

void AddContact(ObjectRenderData& owner, ObjectRenderData& partner, const ShortVector3& point,
                const ShortVector3& normal) {
  if (owner.contacts == nullptr) owner.contacts = NewArrayOf<Contact>(4);
  if (owner.contacts == nullptr) return;
  const Contact contact{&partner, point, normal};
  // A contact that cannot be kept leaves the pair unrelated, as if apart.
  static_cast<void>(AppendValue(*owner.contacts, contact));
}

void RemoveContact(ObjectRenderData& owner, const ObjectRenderData& partner) {
  for (std::int32_t i = 0; i < ContactCount(owner); ++i) {
    if (ArrayAt<Contact>(*owner.contacts, i).partner == &partner) {
      static_cast<void>(owner.contacts->ArrayRemoveAt(i));  // i is in range
      return;
    }
  }
}

void ClearSeparatingPlanes(ObjectRenderData& a) {
  for (std::int32_t i = 0; i < ContactCount(a); ++i) {
    ObjectRenderData* partner = ArrayAt<Contact>(*a.contacts, i).partner;
    if (partner != &a) RemoveContact(*partner, a);
  }
  // Shrinking an array nobody locks always succeeds.
  if (a.contacts != nullptr) static_cast<void>(a.contacts->ArraySetCount(0));
}

std::int16_t FindSeparatingFace(const ObjectRenderData& a, const ObjectRenderData& b, ShortVector3& normal,
                                ShortVector3& point) {
  const NamedVertices named = CollectNamedVertices(b);
  std::vector<Candidate> candidates;
  for (std::int32_t i = 0; i < RenderItemCount(a); ++i) {
    const RenderItem& face = *RenderItemAt(a, i);
    if (ArrayCountOf(face.indices) == 0) continue;
    const FixedVector3* first = WorldVertex(a, ArrayAt<std::int16_t>(*face.indices, 0));
    if (first == nullptr) continue;
    const ShortVector3 p{static_cast<std::int16_t>(RoundFixed(first->x)), static_cast<std::int16_t>(RoundFixed(first->y)),
                         static_cast<std::int16_t>(RoundFixed(first->z))};
    const ShortVector3& n = face.worldNormal;
    const std::int32_t towardCentre = n.x * (b.worldCentre.x - p.x) + n.y * (b.worldCentre.y - p.y) +
                                      n.z * (b.worldCentre.z - p.z);
    if (towardCentre < 0) continue;
    candidates.push_back({ScoreBound(named, n, *first), i, first, p});
  }
  // The most promising faces first: once no face left can beat the best so
  // far, the search ends. Ties keep the order of the faces.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    return x.bound != y.bound ? x.bound > y.bound : x.index < y.index;
  });

  const std::size_t count = named.uses.size();
  const std::int32_t* xs = named.coordinates[0].data();
  const std::int32_t* ys = named.coordinates[1].data();
  const std::int32_t* zs = named.coordinates[2].data();
  // The vertices that last broke a face: faces of a that face the same way
  // have nearly the same plane, so one of them usually breaks the next face.
  constexpr std::size_t kBreakers = 8;
  constexpr std::size_t kBlock = 64;
  std::size_t breakers[kBreakers] = {};
  std::size_t nextBreaker = 0;
  const Candidate* best = nullptr;
  std::int64_t bestScore = 0;
  for (const Candidate& candidate : candidates) {
    if (best != nullptr) {
      // The first face wins a tie.
      const __int128 needed = static_cast<__int128>(bestScore) * kBoundPerScore;
      if (candidate.bound < needed) break;
      if (candidate.bound == needed && candidate.index > best->index) continue;
    }
    const ShortVector3& n = RenderItemAt(a, candidate.index)->worldNormal;
    const std::int32_t nx = n.x, ny = n.y, nz = n.z;
    const Fixed fx = candidate.first->x, fy = candidate.first->y, fz = candidate.first->z;
    // At most 3 x 256 x 32768: a distance fits 32 bits.
    const auto distance = [&](std::size_t k) {
      return nx * Difference(xs[k], fx) + ny * Difference(ys[k], fy) + nz * Difference(zs[k], fz);
    };
    bool broken = false;
    for (std::size_t w = 0; w < kBreakers && count > 0 && !broken; ++w) broken = distance(breakers[w]) < 0;
    if (broken) continue;
    // Blocks of vertices without a branch inside, so that the compiler can
    // run each block's loop on vectors; a block with a vertex behind the
    // plane ends the face, and that vertex becomes a breaker.
    bool separates = true;
    std::int64_t score = 0;
    for (std::size_t start = 0; start < count && separates; start += kBlock) {
      const std::size_t end = std::min(count, start + kBlock);
      std::int32_t least = 0;
      std::int64_t blockScore = 0;
      for (std::size_t k = start; k < end; ++k) {
        const std::int32_t d = distance(k);
        least = std::min(least, d);
        blockScore += std::int64_t{d} * named.uses[k];
      }
      if (least < 0) {
        separates = false;
        std::size_t k = start;
        while (distance(k) >= 0) ++k;
        breakers[nextBreaker] = k;
        nextBreaker = (nextBreaker + 1) % kBreakers;
      }
      score += blockScore;
    }
    if (separates && (best == nullptr || score > bestScore || (score == bestScore && candidate.index < best->index))) {
      best = &candidate;
      bestScore = score;
    }
  }
  if (best == nullptr) return 0;
  normal = RenderItemAt(a, best->index)->worldNormal;
  point = best->point;
  return 1;
}

void AddSeparatingPlane(ObjectRenderData& a, ObjectRenderData& b) {
  // A pair is related once: inserting a group relates its members from both
  // sides.
  for (std::int32_t i = 0; i < ContactCount(a); ++i)
    if (ContactAt(a, i)->partner == &b) return;
  const ShortBox& ba = a.worldBox;
  const ShortBox& bb = b.worldBox;
  if (ApartOn(ba.min.x, ba.max.x, bb.min.x, bb.max.x) && ApartOn(ba.min.y, ba.max.y, bb.min.y, bb.max.y) &&
      ApartOn(ba.min.z, ba.max.z, bb.min.z, bb.max.z))
    return;
  const std::int64_t dx = b.worldCentre.x - a.worldCentre.x, dy = b.worldCentre.y - a.worldCentre.y,
                     dz = b.worldCentre.z - a.worldCentre.z;
  const std::int64_t reach = static_cast<std::int64_t>(a.radius) + b.radius;
  if (dx * dx + dy * dy + dz * dz >= reach * reach) return;

  ShortVector3 normal{};
  ShortVector3 point{};
  // The larger body's faces are tried first.
  bool found;
  if (b.radius < a.radius) {
    found = FindSeparatingFace(a, b, normal, point) != 0;
    if (!found && FindSeparatingFace(b, a, normal, point) != 0) {
      normal = Negated(normal);
      found = true;
    }
  } else {
    found = FindSeparatingFace(b, a, normal, point) != 0;
    if (found) {
      normal = Negated(normal);
    } else {
      found = FindSeparatingFace(a, b, normal, point) != 0;
    }
  }
  if (!found) {
    // The radius-weighted point between the centres, the normal along them.
    const std::int64_t ra2 = static_cast<std::int64_t>(a.radius) * a.radius;
    const std::int64_t rb2 = static_cast<std::int64_t>(b.radius) * b.radius;
    const std::int64_t sum = ra2 + rb2;
    auto weighted = [&](std::int16_t ca, std::int16_t cb) {
      return static_cast<std::int16_t>(sum == 0 ? ca : (rb2 * ca + ra2 * cb) / sum);
    };
    point = {weighted(a.worldCentre.x, b.worldCentre.x), weighted(a.worldCentre.y, b.worldCentre.y),
             weighted(a.worldCentre.z, b.worldCentre.z)};
    const std::int32_t root = IntegerSqrt(static_cast<std::int32_t>(std::min<std::int64_t>(dx * dx + dy * dy + dz * dz, 0x7FFFFFFF)));
    if (root == 0) {
      normal = {0, 0, 0};
    } else {
      normal = {static_cast<std::int16_t>(dx * 256 / root), static_cast<std::int16_t>(dy * 256 / root),
                static_cast<std::int16_t>(dz * 256 / root)};
    }
  }
  AddContact(a, b, point, normal);
  AddContact(b, a, point, Negated(normal));
}

}  // namespace qc
