// Cutting the faces of a render record at the owner's slice planes and
// closing each cut with a cap face.
#include <cstdint>
#include <vector>

#include "framework/drawing.h"
#include "geometry/plane.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

// A piece of the cut's outline, from where a face comes back to the kept side
// to where it leaves it again: chained, the pieces wind the cap the way the
// other faces wind, clockwise seen from outside.
struct Segment {
  std::int16_t from;
  std::int16_t to;
};

std::vector<double> SignedDistances(const Plane& plane, const DynamicArray& vertices) {
  std::vector<double> distances(static_cast<std::size_t>(vertices.ArrayCount()));
  const double a = FixedToDouble(plane.normal.x), b = FixedToDouble(plane.normal.y),
               c = FixedToDouble(plane.normal.z), d = FixedToDouble(plane.offset);
  for (std::int32_t i = 0; i < vertices.ArrayCount(); ++i) {
    const FixedVector3& v = ArrayAt<FixedVector3>(vertices, i);
    distances[static_cast<std::size_t>(i)] = d + a * FixedToDouble(v.x) + b * FixedToDouble(v.y) + c * FixedToDouble(v.z);
  }
  return distances;
}

// The index of an equal vertex, or of the vertex appended; -1 when the array
// can not take it (the 16-bit index range is full or the pool refused).
std::int16_t FindOrAddVertex(DynamicArray& vertices, const FixedVector3& p) {
  for (std::int32_t i = 0; i < vertices.ArrayCount(); ++i)
    if (ArrayAt<FixedVector3>(vertices, i) == p) return static_cast<std::int16_t>(i);
  if (vertices.ArrayCount() >= 32767) return -1;
  const std::int32_t index = vertices.ArrayAppend(&p);
  return index < 0 ? -1 : static_cast<std::int16_t>(index);
}

FixedVector3 InterpolateEdgePoint(const FixedVector3& a, const FixedVector3& b, double da, double db) {
  const double t = da / (da - db);
  auto lerp = [t](Fixed p, Fixed q) {
    return FixedFromDouble(FixedToDouble(p) + (FixedToDouble(q) - FixedToDouble(p)) * t);
  };
  return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z)};
}

// Keeps the part of the face at distance 0 or more. New cut points join the
// owner's vertices (shared with the neighbouring faces); the leave and return
// points of every cut become segments of the cap. false: the face is gone.
bool CutRenderItem(RenderItem& item, DynamicArray& vertices, std::vector<double>& distances,
                   std::vector<Segment>& segments) {
  SetCursorShape(kCursorWait);
  DynamicArray& indices = *item.indices;
  const std::int32_t n = indices.ArrayCount();
  std::vector<std::int16_t> kept;
  std::vector<std::int16_t> leaves, returns;
  // The first event decides the pairing: a polygon that starts on the cut
  // side returns before it leaves.
  bool returnFirst = false;
  bool anyEvent = false;
  auto keep = [&kept](std::int16_t index) {
    if (kept.empty() || kept.back() != index) kept.push_back(index);
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int16_t ia = ArrayAt<std::int16_t>(indices, i);
    const std::int16_t ib = ArrayAt<std::int16_t>(indices, (i + 1) % n);
    if (ia < 0 || ib < 0 || ia >= vertices.ArrayCount() || ib >= vertices.ArrayCount()) return false;
    const double da = distances[static_cast<std::size_t>(ia)];
    const double db = distances[static_cast<std::size_t>(ib)];
    if (da >= 0.0) keep(ia);
    if ((da >= 0.0) == (db >= 0.0)) continue;
    const FixedVector3 p = InterpolateEdgePoint(ArrayAt<FixedVector3>(vertices, ia), ArrayAt<FixedVector3>(vertices, ib), da, db);
    const std::int16_t cut = FindOrAddVertex(vertices, p);
    if (cut < 0) return false;
    if (static_cast<std::size_t>(cut) >= distances.size()) distances.push_back(0.0);
    keep(cut);
    if (!anyEvent) returnFirst = da < 0.0;
    anyEvent = true;
    (da >= 0.0 ? leaves : returns).push_back(cut);
  }
  if (kept.size() > 1 && kept.front() == kept.back()) kept.pop_back();
  for (std::size_t k = 0; k < leaves.size() && k < returns.size(); ++k) {
    const std::int16_t back = returnFirst ? returns[(k + 1) % returns.size()] : returns[k];
    if (leaves[k] != back) segments.push_back({back, leaves[k]});
  }
  // A face whose cut indices cannot be stored is dropped like a degenerate one.
  if (indices.ArraySetCount(0) != kArrayOk) return false;
  for (const std::int16_t index : kept)
    if (AppendValue(indices, index) < 0) return false;
  std::vector<std::int16_t> distinct;
  for (const std::int16_t index : kept) {
    bool seen = false;
    for (const std::int16_t d : distinct) seen = seen || d == index;
    if (!seen) distinct.push_back(index);
    if (distinct.size() >= 3) return true;
  }
  return false;
}

// Chains the segments into one cap polygon from the first segment's start.
// Each step takes a segment that starts where the last one ended; the chain
// ends when it comes round to its start, finds no continuation, or has used
// as many steps as there are segments, so no input keeps it going.
// A cap that cannot be stored whole is left empty (no cap face).
void ChainCap(const std::vector<Segment>& segments, DynamicArray& cap) {
  if (cap.ArraySetCount(0) != kArrayOk || segments.empty()) return;
  const std::int16_t start = segments.front().from;
  std::int16_t current = start;
  std::size_t at = 0;
  for (std::size_t step = 0; step < segments.size(); ++step) {
    if (AppendValue(cap, segments[at].from) < 0) {
      static_cast<void>(cap.ArraySetCount(0));
      return;
    }
    current = segments[at].to;
    if (current == start) return;
    std::size_t next = segments.size();
    for (std::size_t k = 0; k < segments.size(); ++k)
      if (segments[k].from == current) {
        next = k;
        break;
      }
    if (next == segments.size()) return;
    at = next;
  }
}

}  // namespace

void ApplySlicePlanes(ObjectRenderData& record) {
  ModelObject* owner = record.owner;
  if (owner == nullptr || owner->slices == nullptr || owner->vertices == nullptr || record.items == nullptr) return;
  DynamicArray* cap = NewArrayOf<std::int16_t>(4);
  if (cap == nullptr) return;
  std::vector<Segment> segments;
  for (std::int32_t s = 0; s < owner->slices->ArrayCount(); ++s) {
    const Plane* plane = PointerAt<Plane>(owner->slices, s);
    if (plane == nullptr) continue;
    std::vector<double> distances = SignedDistances(*plane, *owner->vertices);
    segments.clear();
    for (std::int32_t i = 0; i < RenderItemCount(record);) {
      RenderItem* item = RenderItemAt(record, i);
      if (CutRenderItem(*item, *owner->vertices, distances, segments)) {
        ++i;
        continue;
      }
      static_cast<void>(record.items->ArrayRemoveAt(i));  // i is below the count
      FreeRenderItem(item);
    }
    ChainCap(segments, *cap);
    if (cap->ArrayCount() >= 3) {
      const std::int32_t face = SliceFaceIndex(*owner, s);
      AddRenderItemForFace(record, *cap, static_cast<std::int16_t>(face), ExistingObjectSurface(*owner, face));
    }
  }
  delete cap;
}

}  // namespace qc
