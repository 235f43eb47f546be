/*
 * Holds a layer's stored form and draws its row in a list. StreamLayer moves name, colour and one
 * flag word, and the two flag functions translate between the bits used in memory and those in the
 * file, both driven by kFlagPairs. ListItemDraw paints a colour chip that also shows the lock,
 * hide and render bits, then the name in the area ListItemRect gives. It ends with a solid pen,
 * the default font size and black.
 */
#include "model/records/layer_record.h"

#include <cstring>

#include "framework/drawing.h"
#include "framework/pane.h"
#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

namespace {

constexpr std::int16_t kTypedText = 112;

// Chips show the layer colour from this depth on, black below it.
constexpr std::int16_t kColorChipDepth = 4;
constexpr std::int16_t kNotRenderedInset = 2;
constexpr std::int16_t kNameGap = 2;
constexpr std::int16_t kNameFont = 2;
constexpr std::int16_t kNameSize = 9;
constexpr std::int16_t kDefaultFontSize = 12;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};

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
// One row per bit keeps both directions in step; a layer bit without a row is not stored and reads
// back clear.
constexpr FlagPair kFlagPairs[] = {
    {kFileOwnColors, kLayerColor, true},  {kFileUnlocked, kLayerLock, true},
    {kFileShown, kLayerHide, true},       {kFileFeatures, kLayerFeatures, false},
    {kFileNotRendered, kLayerRender, true},
};

}  // namespace

std::uint16_t LayerFileFlags(std::uint16_t layerFlags) {
  std::uint16_t file = 0;
  for (const FlagPair& p : kFlagPairs) {
    // Comparing with inverted flips the bit where asked. Layer flags 0 give 0x01 + 0x02 + 0x04 +
    // 0x10 = 0x17, and 0x17 read back gives 0.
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
  // strncpy adds no terminator when the name fills the limit, so the last byte is set by hand; a
  // null name becomes an empty one.
  std::strncpy(layer.name, name != nullptr ? name : "", kLayerNameSize - 1);
  layer.name[kLayerNameSize - 1] = '\0';
  layer.owner = nullptr;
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
  // When reading, this value is only a placeholder that the stored word replaces; the layer's
  // flags change only once that word has arrived.
  std::uint16_t file = LayerFileFlags(layer.flags);
  if (const std::int16_t result = stream.StreamTransferValue(&file, kWordType); result != kStreamOk) return result;
  if (stream.StreamMode() == kStreamRead) layer.flags = LayerFlagsFromFile(file);
  return kStreamOk;
}

std::int16_t LayerListItem::Transfer(Stream& stream) { return StreamLayer(*this, stream); }

void LayerListItem::ListItemDraw() {
  // A row is drawn within its pane's drawing, at the pane's depth.
  const Pane* pane = CurrentPane();
  const int depth = pane != nullptr ? pane->depth : ScreenDepth();
  const ScreenRect chip{0, static_cast<std::int16_t>(rowBottom - kListRowHeight), kLayerChipWidth, rowBottom};
  SetForeColor(depth >= kColorChipDepth ? color : kBlack);
  SetPenPattern((flags & kLayerLock) != 0 ? kPatternCheckerboard : kPatternSolid);
  if ((flags & kLayerHide) != 0) FrameRect(chip);
  else PaintRect(chip);
  // The checkerboard of a locked layer must not carry over into the box and the name's ground.
  SetPenPattern(kPatternSolid);
  if ((flags & kLayerRender) == 0) {
    const ScreenRect box{kNotRenderedInset, static_cast<std::int16_t>(chip.top + kNotRenderedInset),
                         static_cast<std::int16_t>(chip.right - kNotRenderedInset),
                         static_cast<std::int16_t>(chip.bottom - kNotRenderedInset)};
    SetForeColor(kWhite);
    PaintRect(box);
    SetForeColor(kBlack);
    FrameRect(box);
  }
  // The name's area: the palette's ground, or black under the selected
  // row's name, which is then white.
  ScreenRect nameArea{0, 0, kListRowEraseRight, 0};
  // The override below moves the left edge past the chip, so filling the name's ground leaves the
  // chip intact.
  ListItemRect(&nameArea);
  SetForeColor(state != 0 ? kBlack : (depth >= kColorChipDepth ? kPaletteGrey : kWhite));
  PaintRect(nameArea);
  SetForeColor(state != 0 ? kWhite : kBlack);
  SetFont(kNameFont, kNameSize, 0);
  SetTextMode(kTextTransparent);
  DrawTextAt(name, 0, static_cast<int>(std::strlen(name)), {static_cast<std::int16_t>(chip.right + kNameGap), chip.top});
  SetFont(0, kDefaultFontSize, 0);
  SetForeColor(kBlack);
}

void LayerListItem::ListItemRect(ScreenRect* rect) {
  ListItem::ListItemRect(rect);
  rect->left = kLayerChipWidth;
}

}  // namespace qc
