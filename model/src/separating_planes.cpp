/*
 * Relates pairs of bodies by a plane between them, kept as a contact in each body's list with
 * opposite normals. AddSeparatingPlane leaves out pairs already related or ruled out by its box
 * and distance tests, looks for a separating face on either body, and falls back to a plane
 * derived from the centres. Since contacts are kept in mirrored pairs, clearing one body also
 * edits its partners' lists. World vertices, normals, centres, boxes and radii are read as they
 * stand, so they must be current before a pair is related.
 */
#include "model/separating_planes.h"

#include <algorithm>
#include <cstdlib>

#include "model/model_object.h"
#include "framework/typed_array.h"
#include "model/object_render_data.h"

namespace qc {

namespace {

// Rounds to the nearest integer with halves going up: 2.5 gives 3, -2.5 gives -2. The 64-bit sum
// keeps the added half from overflowing.
std::int32_t RoundFixed(Fixed v) { return static_cast<std::int32_t>((static_cast<std::int64_t>(v) + 0x8000) >> 16); }

// Boxes apart on an axis (touching counts as apart).
bool ApartOn(std::int16_t aMin, std::int16_t aMax, std::int16_t bMin, std::int16_t bMax) {
  return aMax <= bMin || aMin >= bMax;
}

ShortVector3 Negated(const ShortVector3& v) {
  return {static_cast<std::int16_t>(-v.x), static_cast<std::int16_t>(-v.y), static_cast<std::int16_t>(-v.z)};
}

// Null covers a missing owner, missing vertices and an index out of range; callers skip that face
// or vertex.
const FixedVector3* WorldVertex(const ObjectRenderData& record, std::int16_t index) {
  const DynamicArray* vertices = record.owner == nullptr ? nullptr : record.owner->worldVertices.get();
  if (vertices == nullptr || index < 0 || index >= vertices->ArrayCount()) return nullptr;
  return &ArrayAt<FixedVector3>(*vertices, index);
}

// A rounded coordinate difference; -1, 0 and 1 count as 0, so that vertices
// shared by the two bodies do not break a separation by rounding.
std::int32_t Difference(Fixed v, Fixed p) {
  const std::int32_t d = RoundFixed(FixedSub(v, p));
  return d >= -1 && d <= 1 ? 0 : d;
}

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
  AppendValue(*owner.contacts, contact);
}

void RemoveContact(ObjectRenderData& owner, const ObjectRenderData& partner) {
  for (std::int32_t i = 0; i < ContactCount(owner); ++i) {
    // Removing the first match is enough, because AddSeparatingPlane admits a partner only once.
    if (ArrayAt<Contact>(*owner.contacts, i).partner == &partner) {
      owner.contacts->ArrayRemoveAt(i);
      return;
    }
  }
}

void ClearSeparatingPlanes(ObjectRenderData& a) {
  for (std::int32_t i = 0; i < ContactCount(a); ++i) {
    ObjectRenderData* partner = ArrayAt<Contact>(*a.contacts, i).partner;
    // A contact with itself is skipped, since removing it would shrink the list being walked.
    if (partner != &a) RemoveContact(*partner, a);
  }
  if (a.contacts != nullptr) a.contacts->ArraySetCount(0);
}

// Tests the faces of a as planes with b wholly in front, and keeps the one with the highest score.
// The outputs are written only when a face is found, with the normal towards b's side.
std::int16_t FindSeparatingFace(const ObjectRenderData& a, const ObjectRenderData& b, ShortVector3& normal,
                                ShortVector3& point) {
  bool found = false;
  std::int64_t bestScore = 0;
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
    // Rejects a plane with b's centre behind it before the longer walk over b's vertices.
    if (towardCentre < 0) continue;
    bool separates = true;
    std::int64_t score = 0;
    for (std::int32_t j = 0; j < RenderItemCount(b) && separates; ++j) {
      const RenderItem& other = *RenderItemAt(b, j);
      for (std::int32_t k = 0; k < ArrayCountOf(other.indices); ++k) {
        const FixedVector3* v = WorldVertex(b, ArrayAt<std::int16_t>(*other.indices, k));
        if (v == nullptr) continue;
        const std::int64_t d = static_cast<std::int64_t>(n.x) * Difference(v->x, first->x) +
                               static_cast<std::int64_t>(n.y) * Difference(v->y, first->y) +
                               static_cast<std::int64_t>(n.z) * Difference(v->z, first->z);
        if (d < 0) {
          separates = false;
          break;
        }
        // Vertices are reached through faces, so one shared by three faces adds its distance three
        // times.
        score += d;
      }
    }
    if (separates && (!found || score > bestScore)) {
      found = true;
      bestScore = score;
      normal = n;
      point = p;
    }
  }
  return found ? 1 : 0;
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
  // Comparing squares avoids a root. Radii 30 and 20 with centres 50 apart give 2500 >= 2500, so
  // spheres that just touch get no contact.
  if (dx * dx + dy * dy + dz * dz >= reach * reach) return;

  ShortVector3 normal{};
  ShortVector3 point{};
  // The larger body's faces are tried first.
  bool found;
  if (b.radius < a.radius) {
    found = FindSeparatingFace(a, b, normal, point) != 0;
    if (!found && FindSeparatingFace(b, a, normal, point) != 0) {
      // A face of b has its normal towards a; reversed, it runs from a to b as in the other cases.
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
      // Each centre is weighted by the other body's squared radius, which puts the point nearer
      // the smaller body: radii 10 and 20 with centres at 0 and 25 give (400 * 0 + 100 * 25) / 500
      // = 5.
      return static_cast<std::int16_t>(sum == 0 ? ca : (rb2 * ca + ra2 * cb) / sum);
    };
    point = {weighted(a.worldCentre.x, b.worldCentre.x), weighted(a.worldCentre.y, b.worldCentre.y),
             weighted(a.worldCentre.z, b.worldCentre.z)};
    const std::int32_t root = IntegerSqrt(static_cast<std::int32_t>(std::min<std::int64_t>(dx * dx + dy * dy + dz * dz, 0x7FFFFFFF)));
    // Coinciding centres give no direction, and dividing by the root would fail.
    if (root == 0) {
      normal = {0, 0, 0};
    } else {
      // Scales the direction to a length of about 256: an offset of (30, 0, 40) has root 50 and
      // gives (153, 0, 204).
      normal = {static_cast<std::int16_t>(dx * 256 / root), static_cast<std::int16_t>(dy * 256 / root),
                static_cast<std::int16_t>(dz * 256 / root)};
    }
  }
  AddContact(a, b, point, normal);
  AddContact(b, a, point, Negated(normal));
}

}  // namespace qc
