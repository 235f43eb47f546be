// A layer of the editor document: a row of the layers palette with its name,
// colour, number in the file and flags. The model file keeps the layers that
// are not trace layers in its "LAYR" chunk, one record each; objects name
// their layer by its number. The layer is a row of a list pane and draws
// itself as one: a colour chip and the name; the palette that shows the
// rows belongs to the editors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/list_item.h"
#include "framework/rgb_color.h"

namespace qc {

inline constexpr std::uint16_t kLayerLock = 0x01;
inline constexpr std::uint16_t kLayerHide = 0x02;
inline constexpr std::uint16_t kLayerFeatures = 0x04;
// Without it the layer's objects stay out of the walk view.
inline constexpr std::uint16_t kLayerRender = 0x08;
inline constexpr std::uint16_t kLayerColor = 0x10;
// Made by the trace items of the model; never written to the file.
inline constexpr std::uint16_t kLayerTrace = 0x20;
// Features, render and layer colour: the flags of a new layer.
inline constexpr std::uint16_t kNewLayerFlags = kLayerFeatures | kLayerRender | kLayerColor;

// The name of a layer the program makes when there is none.
inline constexpr const char* kDefaultLayerName = "DrawLayer";
// Room for a name of at most 255 characters and its terminator.
inline constexpr std::size_t kLayerNameSize = 256;

class WindowContent;

// The row's chip is 8 pixels wide; the name stands right of it.
inline constexpr std::int16_t kLayerChipWidth = 8;

class LayerListItem : public ListItem {
 public:
  // StreamLayer.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // LayerListItemDraw: the chip in the layer colour (black below 4 bits per
  // pixel), dotted for a locked layer, only outlined for a hidden one, with
  // a white box inside when the layer is not rendered; then the name.
  void ListItemDraw() override;
  // LayerListItemRect: from x = 8, so that a selection redraws the name
  // and leaves the chip.
  void ListItemRect(ScreenRect* rect) override;

  char name[kLayerNameSize] = {};
  // The window whose palette shows the layer; null until set.
  WindowContent* owner = nullptr;
  RGBColor color{0, 0, 0};
  // The layer's position in the document's list, numbered when the layer
  // list is written or read; objects name their layer by it.
  std::int16_t number = 0;
  std::uint16_t flags = kNewLayerFlags;
};

// No owner, black, kNewLayerFlags and a copy of the name (cut to 255
// characters).
void InitLayerRecord(LayerListItem& layer, const char* name);
// The record in the stream's direction: the name (typed 112), the colour
// (typed 110: its high bytes) and the 16-bit file flags. Reading replaces
// the whole flag word, so a read layer is never a trace layer. 0 or the
// first failure; the values after it are not moved.
[[nodiscard]] std::int16_t StreamLayer(LayerListItem& layer, Stream& stream);
// The file flags of the layer flags and back: each layer bit but features
// is stored inverted, the trace bit not at all.
std::uint16_t LayerFileFlags(std::uint16_t layerFlags);
std::uint16_t LayerFlagsFromFile(std::uint16_t fileFlags);

inline std::uint16_t LayerFlags(const LayerListItem& layer) { return layer.flags; }
inline void SetLayerNumber(LayerListItem& layer, std::int16_t number) { layer.number = number; }
inline void SetLayerColor(LayerListItem& layer, RGBColor color) { layer.color = color; }
inline void SetLayerOwner(LayerListItem& layer, WindowContent* owner) { layer.owner = owner; }
// Sets the bits when `on` is non-zero, else clears them.
inline void SetLayerFlag(LayerListItem& layer, std::uint16_t bits, std::int16_t on) {
  layer.flags = on != 0 ? layer.flags | bits : layer.flags & ~bits;
}

}  // namespace qc
