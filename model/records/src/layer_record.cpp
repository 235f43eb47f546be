#include "model/records/layer_record.h"

#include <cstring>

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

namespace {

constexpr std::int16_t kTypedText = 112;

// File bits: set when the layer bit beside it is clear, but for features,
// which is stored as it is.
constexpr std::uint16_t kFileOwnColors = 0x01;  // layer colour clear
constexpr std::uint16_t kFileUnlocked = 0x02;
constexpr std::uint16_t kFileShown = 0x04;
constexpr std::uint16_t kFileFeatures = 0x08;
constexpr std::uint16_t kFileNotRendered = 0x10;

struct FlagPair {
  std::uint16_t file;
  std::uint16_t layer;
  bool inverted;
};
constexpr FlagPair kFlagPairs[] = {
    {kFileOwnColors, kLayerColor, true},  {kFileUnlocked, kLayerLock, true},
    {kFileShown, kLayerHide, true},       {kFileFeatures, kLayerFeatures, false},
    {kFileNotRendered, kLayerRender, true},
};

}  // namespace

std::uint16_t LayerFileFlags(std::uint16_t layerFlags) {
  std::uint16_t file = 0;
  for (const FlagPair& p : kFlagPairs) {
    if (((layerFlags & p.layer) != 0) != p.inverted) file |= p.file;
  }
  return file;
}

std::uint16_t LayerFlagsFromFile(std::uint16_t fileFlags) {
  std::uint16_t layer = 0;
  for (const FlagPair& p : kFlagPairs) {
    if (((fileFlags & p.file) != 0) != p.inverted) layer |= p.layer;
  }
  return layer;
}

void InitLayerRecord(LayerListItem& layer, const char* name) {
  std::strncpy(layer.name, name != nullptr ? name : "", kLayerNameSize - 1);
  layer.name[kLayerNameSize - 1] = '\0';
  layer.color = RGBColor{0, 0, 0};
  layer.flags = kNewLayerFlags;
}

std::int16_t StreamLayer(LayerListItem& layer, Stream& stream) {
  if (const std::int16_t result = TransferTypedField(stream, layer.name, kTypedText); result != kStreamOk) {
    return result;
  }
  if (const std::int16_t result = TransferTypedField(stream, &layer.color, kTypedColor); result != kStreamOk) {
    return result;
  }
  std::uint16_t file = LayerFileFlags(layer.flags);
  if (const std::int16_t result = stream.StreamTransferValue(&file, kWordType); result != kStreamOk) return result;
  if (stream.StreamMode() == kStreamRead) layer.flags = LayerFlagsFromFile(file);
  return kStreamOk;
}

std::int16_t LayerListItem::Transfer(Stream& stream) { return StreamLayer(*this, stream); }

}  // namespace qc
