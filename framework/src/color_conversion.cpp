// Colours to pixel values of a port's device: the cached 2 x 2 dither and
// its fill words for each pixel layout, or the direct-colour pixel.
#include <cstdlib>

#include "framework/color_matching.h"
#include "framework/graphics_port.h"

namespace qc {

namespace {

// Larger than any sum of the three channel distances.
constexpr std::int32_t kNoDistance = 198000;
// One pick for each cell of the 2 x 2 pattern, and one byte each in the 32-bit dither word.
constexpr int kDitherPicks = 4;
constexpr std::uint32_t kQuantizeMask = 0xFFF0;
// Half a step of 16, so that dropping the low four bits rounds to the nearest step: 55 becomes 48,
// 56 becomes 64 and 255 becomes 256.
constexpr int kQuantizeRound = 8;

struct Picks {
  std::uint32_t p1, p2, p3, p4;  // p1 came first (the high byte of the dither word)
};

Picks Unpack(std::uint32_t word) { return {word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF}; }

// Each table is indexed by the high byte of its channel and the words are ORed. That works because
// AnalyseDirectColor keeps tables only when the bits that vary do not overlap. Without all three
// tables the result is 0.
std::uint32_t DirectPixel(const DeviceColorRecord* device, const RGBColor& c) {
  if (!device || !device->redBits || !device->greenBits || !device->blueBits) return 0;
  const auto* red = static_cast<const std::uint32_t*>(device->redBits->ArrayData());
  const auto* green = static_cast<const std::uint32_t*>(device->greenBits->ArrayData());
  const auto* blue = static_cast<const std::uint32_t*>(device->blueBits->ArrayData());
  return red[c.red >> 8] | green[c.green >> 8] | blue[c.blue >> 8];
}

// Selects the indexed path; BuildDeviceColors sets both arrays or neither.
bool HasDither(const DeviceColorRecord* device) { return device && device->ditherCache && device->deviceColors; }

// The depth fill words are laid out for.
int LayoutDepth(const GraphicsPort& port) { return port.directDepth != 0 ? port.directDepth : port.depth; }

// One cell row of `unitBits` bits repeated across 16 bits.
std::uint32_t Repeat16(std::uint32_t unit, int unitBits) {
  // The unit must fit in unitBits or the copies would overlap: 0x12 with 8 bits gives 0x1212, and
  // binary 10 with 2 bits gives 0xAAAA.
  std::uint32_t row = 0;
  for (int shift = 0; shift < 16; shift += unitBits) row |= unit << shift;
  return row;
}

}  // namespace

std::uint32_t ColorToDitherPattern(const GraphicsPort& port, const RGBColor& colour) {
  DeviceColorRecord* device = port.colorDevice;
  if (!HasDither(device)) return DirectPixel(device, colour);
  const int r = colour.red >> 8, g = colour.green >> 8, b = colour.blue >> 8;
  // Each channel rounds to a level from 0 to 16, and the three levels form one index. Colours that
  // round to the same levels share a cache entry.
  const int cell = ((r + kQuantizeRound) >> 4) * kDitherLevels * kDitherLevels +
                   ((g + kQuantizeRound) >> 4) * kDitherLevels + ((b + kQuantizeRound) >> 4);
  auto* cache = static_cast<std::uint32_t*>(device->ditherCache->ArrayData());
  if (cache[cell] != kDitherNotComputed) return cache[cell];

  // The quantized colour (0 to 256 per channel) is the target; after each
  // pick the error it left is added to the target of the next.
  const std::int32_t q[3] = {static_cast<std::int32_t>((r + kQuantizeRound) & kQuantizeMask),
                             static_cast<std::int32_t>((g + kQuantizeRound) & kQuantizeMask),
                             static_cast<std::int32_t>((b + kQuantizeRound) & kQuantizeMask)};
  std::int32_t target[3] = {q[0], q[1], q[2]};
  const auto* colours = static_cast<const DeviceColor*>(device->deviceColors->ArrayData());
  const std::int32_t count = device->deviceColors->ArrayCount();
  std::uint32_t result = 0;
  for (int pick = 0; pick < kDitherPicks; ++pick) {
    std::int32_t best = kNoDistance;
    const DeviceColor* chosen = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
      const DeviceColor& c = colours[i];
      std::int32_t distance = std::abs(c.red - target[0]) + std::abs(c.green - target[1]) + std::abs(c.blue - target[2]);
      // The strict comparison keeps the earliest device colour when two are equally near.
      if (distance < best) {
        best = distance;
        chosen = &c;
      }
    }
    // The shift comes before the test so that a pick without a colour still takes up its byte, as
    // 0, and the other picks keep their places.
    result <<= 8;
    if (!chosen) continue;
    result |= chosen->pixel & 0xFFu;
    // For a grey of 128 with only 0 and 255 available, the first pick is 255 and the target
    // becomes 128 + 128 - 255 = 1. The next pick is then 0 and the target 129, so the four picks
    // alternate 255, 0, 255, 0.
    target[0] += q[0] - chosen->red;
    target[1] += q[1] - chosen->green;
    target[2] += q[2] - chosen->blue;
  }
  cache[cell] = result;
  return result;
}

// Builds a fill word that carries the dither: the upper 16 bits hold one pattern row from p2 and
// p1, the lower 16 the other from p3 and p4.
std::uint32_t ColorToIndex(const GraphicsPort& port, const RGBColor& colour) {
  if (!HasDither(port.colorDevice)) return DirectPixel(port.colorDevice, colour);
  const std::uint32_t word = ColorToDitherPattern(port, colour);
  const Picks p = Unpack(word);
  switch (LayoutDepth(port)) {
    case 8:
      return p.p2 << 24 | p.p1 << 16 | p.p3 << 8 | p.p4;
    case 4: {
      const std::uint32_t low = (p.p3 & 0xF) << 4 | (p.p4 & 0xF);
      const std::uint32_t high = (p.p2 & 0xF) << 4 | (p.p1 & 0xF);
      return Repeat16(high, 8) << 16 | Repeat16(low, 8);
    }
    case 2: {
      const std::uint32_t low = (p.p3 & 3) << 2 | (p.p4 & 3);
      const std::uint32_t high = (p.p2 & 3) << 2 | (p.p1 & 3);
      return Repeat16(high, 4) << 16 | Repeat16(low, 4);
    }
    case 1: {
      // With p1 to p4 as 1, 0, 1, 0 the low unit is binary 10 and the high unit 01, which gives
      // 0x5555AAAA, a checkerboard.
      const std::uint32_t low = (p.p3 & 1) << 1 | (p.p4 & 1);
      const std::uint32_t high = (p.p2 & 1) << 1 | (p.p1 & 1);
      return Repeat16(high, 2) << 16 | Repeat16(low, 2);
    }
    default:
      return word;
  }
}

// Gives one solid value instead of a pattern, by repeating a single pick across the word.
std::uint32_t ColorToPixel(const GraphicsPort& port, const RGBColor& colour) {
  if (!HasDither(port.colorDevice)) return DirectPixel(port.colorDevice, colour);
  const std::uint32_t word = ColorToDitherPattern(port, colour);
  const Picks p = Unpack(word);
  switch (LayoutDepth(port)) {
    case 8:
      return p.p1 * 0x01010101u;
    case 4:
      // The multiplier has a one in each nibble, so it copies the value into all eight: 0xA
      // becomes 0xAAAAAAAA.
      return (p.p1 & 0xF) * 0x11111111u;
    case 2:
      return (p.p1 & 3) * 0x55555555u;
    case 1:
      return (p.p2 & 1) ? 0xFFFFFFFFu : 0u;
    default:
      return word;
  }
}

}  // namespace qc
