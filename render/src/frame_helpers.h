// Small helpers that the frame's drawing steps share.
#pragma once

#include <cstdint>
#include <span>

#include "framework/dynamic_array.h"
#include "framework/rgb_color.h"
#include "model/objects/model_root_holder.h"
#include "model/render_data/object_render_data.h"
#include "render/observer.h"
#include "render/region_ops.h"
#include "render/view_points.h"

namespace qc::frame {

inline constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

template <typename T>
std::span<const T> Elements(const DynamicArray& array) {
  return {static_cast<const T*>(array.ArrayData()), static_cast<std::size_t>(array.ArrayCount())};
}

// The frame colour that goes with a fill: three quarters of it.
inline RGBColor ThreeQuarters(const RGBColor& c) {
  const auto part = [](std::uint16_t v) { return static_cast<std::uint16_t>((v >> 1) + (v >> 2)); };
  return {part(c.red), part(c.green), part(c.blue)};
}

inline std::uint16_t ViewSerial(const Observer& o) {
  return o.rootHolder == nullptr ? 0 : o.rootHolder->SerialNumber();
}

// The part of `region` seen through a linked face's outline, as the space
// behind the face is drawn through it; null when the face is clipped away.
inline Region* RegionThroughFace(const Region* region, const RenderItem& face) {
  const ObjectRenderData* data = face.renderData;
  if (face.clippedAway != 0 || data == nullptr || data->screenPoints == nullptr || face.clippedList == nullptr)
    return nullptr;
  return RegionFromPolygon(region, ScreenPointsFromIndices(Elements<ScreenPoint>(*data->screenPoints),
                                                           Elements<std::int16_t>(*face.clippedList), 1));
}

}  // namespace qc::frame
