/*
 * Turns polygons from view coordinates, with the origin at the pane's centre and y upwards, into
 * port coordinates, optionally reversed and without adjacent repeated points. Texture coordinates
 * and vertex attributes can be carried along in step. Results are written to scratch arrays in
 * gRegionModule and returned as views of them, so a later call that uses the same array overwrites
 * an earlier result. An empty result means that an array could not be sized or that no points were
 * left.
 */
#include "render/view_points.h"

#include "region_module_state.h"

namespace qc {

namespace {

CurrentPaneCentreHook gPaneCentreHook = nullptr;

template <class Element>
Element* Sized(DynamicArray* array, std::size_t n) {
  if (array == nullptr || array->ArraySetCount(static_cast<std::int32_t>(n)) != kArrayOk) return nullptr;
  return static_cast<Element*>(array->ArrayData());
}

// Turns the vertical axis over within 0 to textureHeight - 1: at height 96, 0 becomes 95 and 10
// becomes 85.
Fixed FlipV(Fixed v, std::int16_t textureHeight) { return (textureHeight - 1) * FixedOne - v; }

// The dropping walk shared by the converters: `pointAt(i)` is the view
// point at walk position i, `keep(k, i)` stores what goes with it at output
// position k. Returns the number of points kept.
template <class PointAt, class Keep>
std::int32_t DropRepeats(std::size_t n, std::int16_t forward, ScreenPoint* out, PointAt pointAt, Keep keep) {
  // Fetched once, so that all points of the polygon share one centre.
  const ScreenPoint centre = CurrentPaneCentre();
  std::int32_t k = 0;
  ScreenPoint first{};
  ScreenPoint last{};
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t i = forward != 0 ? j : n - 1 - j;
    const ScreenPoint v = pointAt(i);
    // Compared before conversion with the last point kept, so the first of a run supplies the
    // attributes. Walking A A B C A stores A B C A, and the closing test then leaves A B C.
    if (k > 0 && v == last) continue;
    if (k == 0) first = v;
    keep(k, i);
    out[k++] = ViewToPort(v, centre);
    last = v;
  }
  // One step back is enough, because neighbours already differ. A polygon whose points all
  // coincide ends with none.
  if (k > 0 && last == first) --k;  // a closing repeat (or a single point)
  return k;
}

// k must not exceed the count the array was sized to, which is why the result can be ignored.
std::span<const ScreenPoint> Shrunk(DynamicArray* array, std::int32_t k) {
  static_cast<void>(array->ArraySetCount(k));  // shrinking keeps the block
  return {static_cast<const ScreenPoint*>(array->ArrayData()), static_cast<std::size_t>(k)};
}

AttributedPoints WithAttributes(std::size_t n, const ScreenPoint* view, const VertexAttributes* attributes,
                                const PoolPair* texCoords, const std::int16_t* indices, std::int16_t textureHeight,
                                std::int16_t forward) {
  RegionModuleState& m = gRegionModule;
  // Room in all three first, so that a refusal changes none of them.
  if (m.screenPoints == nullptr || m.vertexAttributes == nullptr || m.texCoords == nullptr) return {};
  // Kept so that a refusal by a later array can undo the resizing of the earlier ones.
  const auto oldPoints = m.screenPoints->ArrayCount();
  const auto oldAttributes = m.vertexAttributes->ArrayCount();
  auto* points = Sized<ScreenPoint>(m.screenPoints, n);
  auto* records = points == nullptr ? nullptr : Sized<VertexAttributes>(m.vertexAttributes, n);
  auto* pairs = records == nullptr ? nullptr : Sized<PoolPair>(m.texCoords, n);
  if (pairs == nullptr) {
    static_cast<void>(m.screenPoints->ArraySetCount(oldPoints));  // shrinking keeps the block: cannot fail
    static_cast<void>(m.vertexAttributes->ArraySetCount(oldAttributes));  // within the block it had: cannot fail
    return {};
  }
  // View points and attributes go through the index, but texture coordinates go by walk position:
  // with indices 4, 7, 9, position 1 takes view[7], attributes[7] and texCoords[1].
  const auto at = [&](std::size_t i) { return indices != nullptr ? static_cast<std::size_t>(indices[i]) : i; };
  const std::int32_t k = DropRepeats(
      n, forward, points, [&](std::size_t i) { return view[at(i)]; },
      [&](std::int32_t slot, std::size_t i) {
        records[slot] = attributes[at(i)];
        pairs[slot] = {texCoords[i].a, FlipV(texCoords[i].b, textureHeight)};
      });
  // Only the point array is shrunk. The other two keep their full count, and just their first k
  // entries are meaningful.
  return {Shrunk(m.screenPoints, k), records, pairs};
}

}  // namespace

void SetCurrentPaneCentreHook(CurrentPaneCentreHook hook) { gPaneCentreHook = hook; }

ScreenPoint CurrentPaneCentre() {
  ScreenPoint centre{0, 0};
  // If the hook reports failure, whatever it wrote to centre is discarded.
  if (gPaneCentreHook == nullptr || !gPaneCentreHook(&centre)) return {0, 0};
  return centre;
}

// y changes direction: with the centre at (320, 240), view point (10, 20) lands at (330, 220).
ScreenPoint ViewToPort(ScreenPoint view, ScreenPoint centre) {
  return {static_cast<std::int16_t>(view.x + centre.x), static_cast<std::int16_t>(centre.y - view.y)};
}

// Copies without converting or dropping points. Note that reverse has the opposite sense to
// forward elsewhere. The source must not lie in the scratch array, as a reversed copy would
// overwrite points it has yet to read.
std::span<const ScreenPoint> CopyPointsToScratch(std::span<const ScreenPoint> points, std::int16_t reverse) {
  auto* out = Sized<ScreenPoint>(gRegionModule.screenPoints, points.size());
  if (out == nullptr) return {};
  for (std::size_t j = 0; j < points.size(); ++j) out[j] = points[reverse != 0 ? points.size() - 1 - j : j];
  return {out, points.size()};
}

std::span<const ScreenPoint> ScreenPointsFromArray(std::span<const ScreenPoint> viewPoints, std::int16_t forward) {
  auto* out = Sized<ScreenPoint>(gRegionModule.screenPoints, viewPoints.size());
  if (out == nullptr) return {};
  const std::int32_t k = DropRepeats(
      viewPoints.size(), forward, out, [&](std::size_t i) { return viewPoints[i]; }, [](std::int32_t, std::size_t) {});
  return Shrunk(gRegionModule.screenPoints, k);
}

// Indices are not checked against viewPoints. Repeats are judged by position, so two different
// indices with equal points also collapse into one.
std::span<const ScreenPoint> ScreenPointsFromIndices(std::span<const ScreenPoint> viewPoints,
                                                     std::span<const std::int16_t> indices, std::int16_t forward) {
  auto* out = Sized<ScreenPoint>(gRegionModule.screenPoints, indices.size());
  if (out == nullptr) return {};
  const std::int32_t k = DropRepeats(
      indices.size(), forward, out, [&](std::size_t i) { return viewPoints[static_cast<std::size_t>(indices[i])]; },
      [](std::int32_t, std::size_t) {});
  return Shrunk(gRegionModule.screenPoints, k);
}

AttributedPoints ScreenPointsWithAttributes(std::span<const ScreenPoint> viewPoints,
                                            const VertexAttributes* attributes, const PoolPair* texCoords,
                                            std::int16_t textureHeight, std::int16_t forward) {
  return WithAttributes(viewPoints.size(), viewPoints.data(), attributes, texCoords, nullptr, textureHeight, forward);
}

// texCoords needs one entry for each index, not one for each view point.
AttributedPoints IndexedScreenPointsWithAttributes(std::span<const ScreenPoint> viewPoints,
                                                   const VertexAttributes* attributes, const PoolPair* texCoords,
                                                   std::span<const std::int16_t> indices,
                                                   std::int16_t textureHeight, std::int16_t forward) {
  return WithAttributes(indices.size(), viewPoints.data(), attributes, texCoords, indices.data(), textureHeight,
                        forward);
}

// Drops nothing, so its output matches CopyPointsToScratch entry for entry when both get the same
// reverse, but not the converters that remove repeats.
std::span<const PoolPair> TexCoordsToScratch(std::span<const PoolPair> texCoords, std::int16_t textureHeight,
                                             std::int16_t reverse) {
  auto* out = Sized<PoolPair>(gRegionModule.texCoords, texCoords.size());
  if (out == nullptr) return {};
  for (std::size_t j = 0; j < texCoords.size(); ++j) {
    const PoolPair& p = texCoords[reverse != 0 ? texCoords.size() - 1 - j : j];
    out[j] = {p.a, FlipV(p.b, textureHeight)};
  }
  return {out, texCoords.size()};
}

}  // namespace qc
