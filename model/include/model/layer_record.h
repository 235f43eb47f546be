// What the model needs of a layer of the editor document: its number in the
// file and its flags. The rest of the layer record belongs to the editors.
#pragma once

#include <cstdint>

namespace qc {

inline constexpr std::uint16_t kLayerLock = 0x01;
inline constexpr std::uint16_t kLayerHide = 0x02;
inline constexpr std::uint16_t kLayerFeatures = 0x04;
// Without it the layer's objects stay out of the walk view.
inline constexpr std::uint16_t kLayerRender = 0x08;
inline constexpr std::uint16_t kLayerColor = 0x10;
inline constexpr std::uint16_t kLayerTrace = 0x20;
// Features, render and layer colour: the flags of a new layer.
inline constexpr std::uint16_t kNewLayerFlags = kLayerFeatures | kLayerRender | kLayerColor;

struct LayerListItem {
  // The layer's position in the document's list, numbered when the layer
  // list is written or read; objects name their layer by it.
  std::int16_t number = 0;
  std::uint16_t flags = kNewLayerFlags;
};

inline std::uint16_t LayerFlags(const LayerListItem& layer) { return layer.flags; }

}  // namespace qc
