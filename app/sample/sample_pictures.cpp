#include "sample/sample_pictures.h"

#include <cstdint>

namespace qc::sample {

namespace {

// Pictures are made in true colour; the texture levels match them to the
// colour cube themselves.
constexpr std::int16_t kPictureDepth = 32;

// A small integer hash: the same "random" shade for a brick or a board on
// every build.
std::uint32_t Scatter(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  return h ^ (h >> 13);
}

// Each channel of `base` moved by `delta` (in 1/256 steps), kept in range.
RGBColor Shade(RGBColor base, int delta) {
  auto channel = [delta](std::uint16_t c) {
    const int v = (c >> 8) + delta;
    const int clamped = v < 0 ? 0 : (v > 255 ? 255 : v);
    return static_cast<std::uint16_t>(clamped * 257);
  };
  return {channel(base.red), channel(base.green), channel(base.blue)};
}

template <typename Pixel>
std::int16_t Draw(Q_Offscreen& picture, Pixel pixel) {
  const RGBColor black{0, 0, 0};
  if (const std::int16_t made =
          OffscreenCreate(picture, {0, 0, kPictureSize, kPictureSize}, kPictureDepth, &black, nullptr);
      made != 0)
    return made;
  for (std::int16_t y = 0; y < kPictureSize; ++y)
    for (std::int16_t x = 0; x < kPictureSize; ++x) picture.SetPixel(x, y, pixel(x, y));
  return 0;
}

}  // namespace

std::int16_t DrawBricks(Q_Offscreen& picture) {
  constexpr int kCourse = kPictureSize / 8;  // one course of bricks with its mortar joint
  constexpr int kBrick = kPictureSize / 2;   // one brick with its head joint
  constexpr RGBColor kBrickRed{0xA800, 0x4400, 0x3000};
  constexpr RGBColor kMortar{0xB800, 0xB000, 0xA400};
  return Draw(picture, [&](int x, int y) {
    const int course = y / kCourse;
    // Every other course starts half a brick along: stretcher bond.
    const int along = x + (course % 2) * (kBrick / 2);
    if (y % kCourse == kCourse - 1 || along % kBrick == kBrick - 1) return kMortar;
    const int brick = (along / kBrick) % 2;
    const int tone =
        static_cast<int>(Scatter(static_cast<std::uint32_t>(course), static_cast<std::uint32_t>(brick)) % 40) - 20;
    // A little speckle inside each brick.
    const int speckle =
        static_cast<int>(Scatter(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 12) - 6;
    return Shade(kBrickRed, tone + speckle);
  });
}

std::int16_t DrawPlanks(Q_Offscreen& picture) {
  constexpr int kBoards = 4;
  constexpr int kBoard = kPictureSize / kBoards;
  constexpr RGBColor kWood{0xB000, 0x7C00, 0x4800};
  constexpr RGBColor kSeam{0x4000, 0x2800, 0x1800};
  return Draw(picture, [&](int x, int y) {
    const int board = x / kBoard;
    // Each board ends at its own height, so the joints do not line up.
    const int joint = static_cast<int>(Scatter(static_cast<std::uint32_t>(board), 7u) % kPictureSize);
    if (x % kBoard == kBoard - 1 || y == joint) return kSeam;
    const int length = (y + kPictureSize - joint) % kPictureSize < kPictureSize / 2 ? 0 : 1;
    const int tone =
        static_cast<int>(Scatter(static_cast<std::uint32_t>(board), static_cast<std::uint32_t>(length)) % 36) - 18;
    // Grain: darker lines that wander slowly down the board.
    const int grain = ((x % kBoard) * 5 + y / 9 + board * 3) % 7 == 0 ? -22 : 0;
    return Shade(kWood, tone + grain);
  });
}

}  // namespace qc::sample
