// Coverage of a translucent feature by the faces coplanar with its surface:
// the feature's polygon, projected onto the axis plane its face is most
// nearly parallel to, as a region from which the partner faces of a coplanar
// stack are taken away. The feature keeps, per stack, the sorted indices of
// the partners that actually remove part of it.
#include <algorithm>
#include <memory>
#include <vector>

#include "geometry/coverage_region.h"
#include "geometry/plane_geometry.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"

namespace qc {

namespace {

std::vector<std::int32_t> ReadList(const DynamicArray* list) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i) values.push_back(ArrayAt<std::int32_t>(*list, i));
  return values;
}

void WriteList(DynamicArray& list, const std::vector<std::int32_t>& values) {
  if (list.ArraySetCount(static_cast<std::int32_t>(values.size())) != kArrayOk) return;
  for (std::size_t i = 0; i < values.size(); ++i) ArrayAt<std::int32_t>(list, static_cast<std::int32_t>(i)) = values[i];
}

const RenderItem* FirstItem(const Surface& surface) { return SurfaceItemAt(surface, 0); }

// The feature's world polygon in the axis plane (AxisX keeps (y, z), AxisY
// (z, x), AxisZ (x, y)).
std::unique_ptr<DynamicArray> ProjectFeature(const SurfaceFeature& feature, std::int16_t axis) {
  std::unique_ptr<DynamicArray> points(NewArrayOf<FixedPoint>(8));
  if (!points) return points;
  for (std::int32_t i = 0; i < ArrayCountOf(feature.worldVertices); ++i) {
    const FixedVector3& v = ArrayAt<FixedVector3>(*feature.worldVertices, i);
    const FixedPoint p = axis == AxisX   ? FixedPoint{v.y, v.z}
                         : axis == AxisY ? FixedPoint{v.z, v.x}
                                         : FixedPoint{v.x, v.y};
    if (AppendValue(*points, p) < 0) return nullptr;  // a polygon cut short would cover wrongly
  }
  return points;
}

// Takes the face of stack entry `index` out of what remains; 1 when that
// removed something.
std::int16_t SubtractEntry(CoverageRegion& region, const Surface& surface, std::int16_t stack, std::int32_t index,
                           std::int16_t axis) {
  const DynamicArray* entries = surface.stacks[stack];
  if (index < 0 || index >= ArrayCountOf(entries)) return 0;
  const SurfaceLink& entry = ArrayAt<SurfaceLink>(*entries, index);
  const RenderItem* item = entry.surface == nullptr ? nullptr : FirstItem(*entry.surface);
  if (item == nullptr || item->indices == nullptr || entry.object == nullptr || entry.object->worldVertices == nullptr)
    return 0;
  std::unique_ptr<DynamicArray> face(NewArrayOf<FixedPoint>(8));
  if (!face) return 0;
  const DynamicArray& world = *entry.object->worldVertices;
  std::int16_t faceAxis = axis;
  ProjectFaceToAxisPlane(item->worldNormal,
                         {static_cast<const std::int16_t*>(item->indices->ArrayData()),
                          static_cast<std::size_t>(item->indices->ArrayCount())},
                         {static_cast<const FixedVector3*>(world.ArrayData()), static_cast<std::size_t>(world.ArrayCount())},
                         *face, faceAxis);
  if (face->ArrayCount() < 3) return 0;
  return PolygonRegionCombine(region, *face);
}

}  // namespace

void UpdateFeatureCoverage(SurfaceFeature& feature) {
  Surface* surface = feature.surface;
  if (surface == nullptr) return;
  if (feature.opacity >= kOpaqueThreshold || (surface->stacks[0] == nullptr && surface->stacks[1] == nullptr)) {
    feature.coverage[0] = feature.coverage[1] = 1;
    feature.partners[0].reset();
    feature.partners[1].reset();
    return;
  }
  for (std::int16_t stack = 0; stack < 2; ++stack) {
    // Shrinking an array nobody locks always succeeds.
    if (feature.partners[stack] != nullptr) static_cast<void>(feature.partners[stack]->ArraySetCount(0));
    AddFeatureCoverageRange(feature, 0, ArrayCountOf(surface->stacks[stack]) - 1, stack);
  }
}

void AddFeatureCoverageRange(SurfaceFeature& feature, std::int32_t first, std::int32_t last, std::int16_t stack) {
  Surface* surface = feature.surface;
  const RenderItem* item = surface == nullptr ? nullptr : FirstItem(*surface);
  if (surface == nullptr || feature.opacity >= kOpaqueThreshold || surface->stacks[stack] == nullptr || item == nullptr) {
    feature.coverage[stack] = 1;
    return;
  }
  std::int16_t axis = 0;
  {
    // Only the axis is wanted: no vertices.
    DynamicArray unused(0, sizeof(FixedPoint), 1);
    ProjectFaceToAxisPlane(item->worldNormal, {}, {}, unused, axis);
  }
  if (feature.partners[stack] == nullptr) feature.partners[stack].reset(NewArrayOf<std::int32_t>(4));
  const std::unique_ptr<DynamicArray> polygon = ProjectFeature(feature, axis);
  const std::unique_ptr<CoverageRegion> region = polygon ? PolygonRegion(*polygon) : nullptr;
  if (feature.partners[stack] == nullptr || !region) {
    feature.coverage[stack] = 1;
    return;
  }
  std::vector<std::int32_t> listed = ReadList(feature.partners[stack].get());
  const std::int32_t inserted = last - first + 1;
  for (const std::int32_t index : listed)
    if (index < first) SubtractEntry(*region, *surface, stack, index, axis);
  for (std::int32_t& index : listed)
    if (index >= first) index += inserted;
  for (std::int32_t index = first; index <= last; ++index) {
    if (stack == 0 && index >= surface->stackPosition) break;
    if (SubtractEntry(*region, *surface, stack, index, axis) != 0) listed.push_back(index);
  }
  std::erase_if(listed, [&](std::int32_t index) {
    return index > last && SubtractEntry(*region, *surface, stack, index, axis) == 0;
  });
  std::sort(listed.begin(), listed.end());
  WriteList(*feature.partners[stack], listed);
  feature.coverage[stack] = RegionHasRemainder(*region) != 0 ? 1 : 0;
}

void RemoveFeatureCoverageRange(SurfaceFeature& feature, std::int32_t first, std::int32_t last, std::int16_t stack) {
  if (feature.partners[stack] == nullptr || feature.surface == nullptr) return;
  const DynamicArray* entries = feature.surface->stacks[stack];
  std::vector<std::int32_t> listed = ReadList(feature.partners[stack].get());
  auto inRange = [&](std::int32_t index) { return index >= first && index <= last; };
  for (;;) {
    auto highest = std::find_if(listed.rbegin(), listed.rend(), inRange);
    if (highest == listed.rend()) break;
    const std::int32_t index = *highest;
    listed.erase(std::next(highest).base());
    // The container of a removed partner, further up the stack, may cover the
    // feature in its place.
    const ModelObject* object = index < ArrayCountOf(entries) ? ArrayAt<SurfaceLink>(*entries, index).object : nullptr;
    std::int32_t later = -1;
    for (std::int32_t j = index + 1; j < ArrayCountOf(entries) && object != nullptr && later < 0; ++j)
      if (ArrayAt<SurfaceLink>(*entries, j).object == object->container) later = j;
    if (later < 0) {
      feature.coverage[stack] = 1;
    } else if (std::find(listed.begin(), listed.end(), later) == listed.end()) {
      listed.push_back(later);
    }
  }
  for (std::int32_t& index : listed)
    if (index > last) index -= last - first + 1;
  std::sort(listed.begin(), listed.end());
  if (listed.empty()) {
    feature.partners[stack].reset();
    feature.coverage[stack] = 1;
    return;
  }
  WriteList(*feature.partners[stack], listed);
}

}  // namespace qc
