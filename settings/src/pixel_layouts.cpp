/*
 * Unpacks direct pixels into three 8-bit channels and packs them again. Both directions share the
 * same field positions, so the flag used for decoding must be the one used for encoding. At 16
 * bits the low three bits of a channel are lost; any other depth is handled as bytes.
 */
#include "pixel_layouts.h"

#include <cstring>

namespace qc {
namespace {

constexpr int kFieldShift = 3;  // 8-bit channel to its 5-bit field
constexpr std::uint16_t kFieldMask = 0x1F;
constexpr int kSetC3 = 11, kSetC2 = 6, kSetC1 = 1;
constexpr int kClearC1 = 10, kClearC2 = 5, kClearC3 = 0;
constexpr int kDepth16 = 16, kDepth32 = 32;

std::uint8_t Field(std::uint16_t word, int at) {
  // The low three bits stay 0, so full intensity does not come back whole: 255 is stored as 31 and
  // read as 248.
  return static_cast<std::uint8_t>(((word >> at) & kFieldMask) << kFieldShift);
}

std::uint16_t Put(std::uint8_t channel, int at) { return static_cast<std::uint16_t>((channel >> kFieldShift) << at); }

}  // namespace

Channels DecodeDirect(const std::uint8_t* pixel, int depth, bool flag) {
  if (depth == kDepth16) {
    std::uint16_t word = 0;
    // Copied rather than cast, since the pixel may lie at an odd address.
    std::memcpy(&word, pixel, sizeof word);
    if (flag) return {Field(word, kSetC1), Field(word, kSetC2), Field(word, kSetC3)};
    return {Field(word, kClearC1), Field(word, kClearC2), Field(word, kClearC3)};
  }
  if (flag) return {pixel[2], pixel[1], pixel[0]};
  return {pixel[0], pixel[1], pixel[2]};
}

void EncodeDirect(const Channels& c, int depth, bool flag, std::uint8_t* pixel) {
  if (depth == kDepth16) {
    const std::uint16_t word = flag ? static_cast<std::uint16_t>(Put(c.c3, kSetC3) | Put(c.c2, kSetC2) | Put(c.c1, kSetC1))
                                    : static_cast<std::uint16_t>(Put(c.c1, kClearC1) | Put(c.c2, kClearC2) |
                                                                 Put(c.c3, kClearC3));
    std::memcpy(pixel, &word, sizeof word);
    return;
  }
  const std::uint8_t first = flag ? c.c3 : c.c1, third = flag ? c.c1 : c.c3;
  pixel[0] = first;
  pixel[1] = c.c2;
  pixel[2] = third;
  if (depth == kDepth32) pixel[3] = 0;
}

}  // namespace qc
