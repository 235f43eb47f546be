// The colour tables of a device: the direct-colour analysis and the device
// colours that palette and indexed displays really show.
#include <algorithm>
#include <vector>

#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"

namespace qc {

namespace {

// Finds out how a device turns colours into pixel values and stores the answer in its record. It
// first tries to learn a direct-colour layout by drawing and reading back; if that fails and the
// depth is at most 8, it lists the colours the device shows and prepares an empty dither cache. A
// record thus ends with three channel tables, with device colours and a cache, or with none of
// them, and the colour conversion picks its path from that. A refresh repeats the work for palette
// displays and then calls an optional hook.
constexpr int kChannelValues = 256;
constexpr int kWordBits = 32;
constexpr std::int32_t kAnalysisBytes = 8;  // cleared at the start of row 0
constexpr std::int32_t kBitTableGrow = 1;
constexpr std::int32_t kDitherCacheGrow = 32;
constexpr std::int32_t kDeviceColorCount = 256;
constexpr std::int32_t kDeviceColorGrow = 16;
constexpr int kMaxIndexedDepth = 8;
constexpr int kSixteenColours = 16;
constexpr int kPaletteProbePixels = 4;  // an 8-bit pixel written as a whole 32-bit word
constexpr std::uint16_t kLogPaletteVersion = 0x300;
constexpr std::uint32_t kTopByte = 0xFF000000;

// An array object whose block could not be allocated is dropped too, so callers need to test only
// for null.
std::unique_ptr<DynamicArray> MakeArray(std::int32_t count, std::int32_t elementSize, std::int32_t growBy) {
  std::unique_ptr<DynamicArray> array(new (std::nothrow) DynamicArray(count, elementSize, growBy));
  if (array && count > 0 && !array->ArrayData()) array.reset();
  return array;
}

// Puts the lowest address in the lowest byte: bytes 01 02 03 04 give 0x04030201.
std::uint32_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

w16::COLORREF ChannelOnly(int channel, int v) {
  const auto b = static_cast<w16::BYTE>(v);
  return channel == 0 ? w16::RGB(b, 0, 0) : channel == 1 ? w16::RGB(0, b, 0) : w16::RGB(0, 0, b);
}

// Learns a direct-colour layout by drawing each channel value and reading the
// first 32 bits of row 0 back; keeps the three tables when the channels fall
// on disjoint bits.
bool AnalyseDirectColor(w16::HDC dc, DeviceColorRecord& record) {
  const int bits = record.bitsPerPixel;
  if (record.planes != 1 || !record.directAccess || !record.row0) return false;
  if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // The number of whole pixels in 32 bits: 8 at 4 bits, 2 at 16 bits, but only 1 at 24 bits, where
  // the top byte is left over.
  const int n = kWordBits / bits;
  // The row must hold the pixels drawn and also the bytes cleared below, or the clearing would run
  // past its end.
  if (record.rowBytes * 8 < n * bits || record.rowBytes < kAnalysisBytes) return false;

  std::unique_ptr<DynamicArray> tables[3];
  std::uint32_t andOf[3], orOf[3];
  // Bits that no pixel covers must read as 0, or leftovers in the row would end up in the tables.
  std::fill(record.row0, record.row0 + kAnalysisBytes, std::uint8_t{0});
  for (int channel = 0; channel < 3; ++channel) {
    tables[channel] = MakeArray(kChannelValues, sizeof(std::uint32_t), kBitTableGrow);
    if (!tables[channel]) return false;
    auto* words = static_cast<std::uint32_t*>(tables[channel]->ArrayData());
    andOf[channel] = ~0u;
    orOf[channel] = 0;
    for (int v = 0; v < kChannelValues; ++v) {
      for (int x = 0; x < n; ++x) w16::SetPixel(dc, x, 0, ChannelOnly(channel, v));
      words[v] = ReadWord(record.row0);
      // After the loop, andOf holds the bits set for all 256 values of the channel and orOf those
      // set for at least one.
      andOf[channel] &= words[v];
      orOf[channel] |= words[v];
    }
  }
  // Bits that are constantly set must be the same for all three channels; they are then left out
  // of the overlap test. Channels at 0xF800, 0x07E0 and 0x001F share no bits and pass, while a
  // palette index that reuses the same bits for several channels fails.
  bool accepted = andOf[0] == andOf[1] && andOf[1] == andOf[2];
  const std::uint32_t free = ~(andOf[0] | andOf[1] | andOf[2]);
  for (int i = 0; i < 3 && accepted; ++i)
    for (int j = i + 1; j < 3; ++j)
      if ((orOf[i] & orOf[j] & free) != 0) accepted = false;
  if (bits == 24 && ((orOf[0] | orOf[1] | orOf[2]) & kTopByte) != 0) accepted = false;
  if (!accepted) return false;
  // The record is changed only after acceptance; on the earlier returns the local tables free
  // themselves.
  record.redBits = std::move(tables[0]);
  record.greenBits = std::move(tables[1]);
  record.blueBits = std::move(tables[2]);
  return true;
}

// 2^depth entries, entry i naming hardware index i.
w16::HPALETTE MakeIdentityPalette(int depth) {
  const int count = 1 << depth;
  // LOGPALETTE already contains one entry, so only count - 1 more are added.
  std::vector<std::uint8_t> block(sizeof(w16::LOGPALETTE) +
                                  static_cast<std::size_t>(count - 1) * sizeof(w16::PALETTEENTRY));
  auto* logPalette = reinterpret_cast<w16::LOGPALETTE*>(block.data());
  logPalette->palVersion = kLogPaletteVersion;
  logPalette->palNumEntries = static_cast<w16::WORD>(count);
  w16::PALETTEENTRY* entries = logPalette->palPalEntry;
  for (int i = 0; i < count; ++i) entries[i] = {static_cast<w16::BYTE>(i), 0, 0, w16::PC_EXPLICIT};
  return w16::CreatePalette(logPalette);
}

DeviceColor ColorOf(w16::COLORREF c, int pixel) {
  return {w16::GetRValue(c), w16::GetGValue(c), w16::GetBValue(c), static_cast<std::uint16_t>(pixel)};
}

// Draws palette entries into row 0 and reads the pixel value they got.
std::int32_t ProbePaletteEntries(w16::HDC dc, const DeviceColorRecord& record, int count, DeviceColor* out) {
  for (int i = 0; i < count; ++i) {
    const w16::COLORREF entry = w16::PALETTEINDEX(static_cast<w16::WORD>(i));
    const w16::COLORREF shown = w16::GetNearestColor(dc, entry);
    // Four equal 8-bit pixels fill the whole word, and the first byte is then read as the pixel
    // value for this entry.
    for (int x = 0; x < kPaletteProbePixels; ++x) w16::SetPixel(dc, x, 0, entry);
    out[i] = ColorOf(shown, record.row0[0]);
  }
  return count;
}

// Returns how many entries of out were filled, at most 256 for the depths used here. Probing needs
// an 8-bit device whose row 0 can be read; otherwise the hardware indices are listed through the
// screen.
std::int32_t FillDeviceColors(w16::HDC dc, const DeviceColorRecord& record, int depth, w16::HPALETTE identity,
                              DeviceColor* out) {
  const bool probe = record.bitsPerPixel == 8 && record.directAccess && record.row0 &&
                     record.rowBytes > kPaletteProbePixels;
  if (probe && w16::GetDeviceCaps(dc, w16::NUMCOLORS) != kSixteenColours)
    return ProbePaletteEntries(dc, record, kCubeSize, out);
  if (probe) {
    // On a 16-colour device the identity palette makes entry i stand for hardware index i while
    // probing; the old palette is put back afterwards.
    w16::HPALETTE old = w16::SelectPalette(dc, identity, w16::TRUE);
    w16::RealizePalette(dc);
    std::int32_t n = ProbePaletteEntries(dc, record, kSixteenColours, out);
    w16::SelectPalette(dc, old, w16::TRUE);
    return n;
  }
  // Every hardware index is a device colour of its own.
  const int count = 1 << depth;
  w16::HDC screen = w16::GetDC(w16::HWND{});
  w16::HPALETTE old = w16::SelectPalette(screen, identity, w16::TRUE);
  w16::RealizePalette(screen);
  for (int n = 0; n < count; ++n)
    out[n] = ColorOf(w16::GetNearestColor(screen, w16::PALETTEINDEX(static_cast<w16::WORD>(n))), n);
  w16::SelectPalette(screen, old, w16::TRUE);
  w16::ReleaseDC(w16::HWND{}, screen);
  return count;
}

}  // namespace

void BuildDeviceColors(GraphicsPort& device, DeviceColorRecord& record) {
  BuildColorCube();
  // All old tables go first, so that an early return below cannot leave colours from a previous
  // build mixed with new ones.
  record.deviceColors.reset();
  record.ditherCache.reset();
  record.redBits.reset();
  record.greenBits.reset();
  record.blueBits.reset();
  if (AnalyseDirectColor(device.dc, record)) return;
  const int depth = device.depth;
  // Deeper devices whose layout was not learned end up without tables, and DirectPixel then gives
  // 0 for them.
  if (depth > kMaxIndexedDepth || depth <= 0) return;

  record.ditherCache = MakeArray(kDitherCacheSize, sizeof(std::uint32_t), kDitherCacheGrow);
  record.deviceColors = MakeArray(kDeviceColorCount, sizeof(DeviceColor), kDeviceColorGrow);
  // The conversion needs both arrays, so if one fails the other is dropped too.
  if (!record.ditherCache || !record.deviceColors) {
    record.ditherCache.reset();
    record.deviceColors.reset();
    return;
  }
  device.Lock();
  w16::HPALETTE identity = MakeIdentityPalette(depth);
  auto* colours = static_cast<DeviceColor*>(record.deviceColors->ArrayData());
  std::int32_t made = FillDeviceColors(device.dc, record, depth, identity, colours);
  if (!w16::IsNull(identity)) w16::DeleteObject(identity);
  // At most the colours the block was made for: shrinking keeps the block.
  static_cast<void>(record.deviceColors->ArraySetCount(made));
  auto* cache = static_cast<std::uint32_t*>(record.ditherCache->ArrayData());
  // Old patterns refer to the previous device colours. Marking the cells as not computed makes
  // ColorToDitherPattern work each one out again on first use.
  std::fill(cache, cache + kDitherCacheSize, kDitherNotComputed);
  device.Unlock();
}

namespace {

DeviceColorsRefreshHook refreshHook = nullptr;

}  // namespace

void RefreshDeviceColors(GraphicsPort& device, DeviceColorRecord& record) {
  constexpr int kLargePalette = 235;
  // Only records on the dither path are rebuilt, and only on palettes of more than 235 entries:
  // 256 passes, 16 does not.
  if (!record.ditherCache || !DisplayCaps().hasPalette || DisplayCaps().sizePalette <= kLargePalette) return;
  BuildDeviceColors(device, record);
  // Runs after the rebuild, so the hook already sees the new colours.
  if (refreshHook != nullptr) refreshHook();
}

// Returns the earlier hook so that the caller can restore it or call it in turn; null turns the
// notification off.
DeviceColorsRefreshHook SetDeviceColorsRefreshHook(DeviceColorsRefreshHook hook) {
  const DeviceColorsRefreshHook previous = refreshHook;
  refreshHook = hook;
  return previous;
}

}  // namespace qc
