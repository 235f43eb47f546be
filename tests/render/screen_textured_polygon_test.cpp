/*
 * Draws small polygons with FillTexturedPolygon and checks the pixels against values worked out
 * from texel positions, or the return value and the locks left behind. Each test builds a texture,
 * shade tables and a TextureParams that points at both, so they must outlive the call. Corners and
 * coordinates go through Arrays into the DynamicArray form the filler takes, and pixels are read
 * back through MapperCanvas::Pixel or, at four bits, FourBitPixel.
 */
#include "render/screen_textured_polygon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "mapper_fixture.h"

namespace qc {
namespace {

using testing::CountingTables;
using testing::MakeTexture;
using testing::MapperCanvas;
using w16::testing::ScreenFormat;

// A texture whose texel tells its place: (c, r) holds c + 16 r.
constexpr int kTexelRow = 16;
// Column 3, row 2 gives 35. The largest texel the square samples is column 9, row 10, or 169, so
// its stored value of 170 still fits a one-byte pixel.
int PlaceTexel(int c, int r) { return c + kTexelRow * r; }

// The square (10, 10) to (20, 20), clockwise, u and v 0 to 10 across it.
const std::vector<ScreenPoint> kSquare = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
// Entry i belongs to corner i of kSquare, u first and v second, so reordering one list means
// reordering the other.
const std::vector<PoolPair> kSquareCoords = {
    {0, 0}, {10 * FixedOne, 0}, {10 * FixedOne, 10 * FixedOne}, {0, 10 * FixedOne}};

// Owns both arrays for the length of a fill. A test that builds one itself can still read the lock
// counts afterwards.
struct Arrays {
  DynamicArray points{0, sizeof(ScreenPoint), 4};
  DynamicArray coords{0, sizeof(PoolPair), 4};
  Arrays(const std::vector<ScreenPoint>& p, const std::vector<PoolPair>& c) {
    // The counts are set before the copies so that memcpy has room for the elements. EXPECT stands
    // here because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(points.ArraySetCount(static_cast<std::int32_t>(p.size())), 0);
    EXPECT_EQ(coords.ArraySetCount(static_cast<std::int32_t>(c.size())), 0);
    std::memcpy(points.ArrayData(), p.data(), p.size() * sizeof(ScreenPoint));
    std::memcpy(coords.ArrayData(), c.data(), c.size() * sizeof(PoolPair));
  }
};

std::int16_t Fill(Q_Offscreen& port, const TextureParams& params, const std::vector<ScreenPoint>& points,
                  const std::vector<PoolPair>& coords) {
  // FillTexturedPolygon takes the coordinates before the points, the reverse of this helper's
  // parameters.
  Arrays arrays(points, coords);
  return FillTexturedPolygon(params, port, arrays.coords, arrays.points);
}

// The counting tables store texel + 1; 0 is an untouched pixel. Both
// coordinates run 0 to 10 across the square, stepping a texel a pixel: u
// starts each span at its left edge, v each row at its centre, and the
// added half rounds them to the nearest texel (column 0, row 1 first).
void ExpectSquareInside(const MapperCanvas& canvas, const ScreenRect& drawn, const char* what) {
  // The scan leaves a margin of ten pixels on each side of the square, so a span that runs past
  // its edges is caught too.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // Right and bottom are exclusive, so the rectangle {0, 0, 0, 0} holds no pixel and demands a
      // blank area.
      const bool inside = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
      // The texel is counted from the square's corner, not from the drawn rectangle: a clipped
      // fill must show what the whole square would show there. Pixel (10, 10) wants 17 and pixel
      // (14, 10) wants 21, whether or not the clip begins at 14.
      const std::uint32_t want = inside ? static_cast<std::uint32_t>(PlaceTexel(x - 10, y - 9) + 1) : 0;
      ASSERT_EQ(canvas.Pixel(x, y), want) << what << " at " << x << ", " << y;
    }
}

TEST(ScreenTexturedPolygon, TheSquareSamplesTexelsFromFirstToLastAtEveryByteDepth) {
  for (const ScreenFormat format : {ScreenFormat::Index8, ScreenFormat::Rgb565, ScreenFormat::Rgb24, ScreenFormat::Rgb32}) {
    MapperCanvas canvas(format);
    const auto texture = MakeTexture(16, 16, PlaceTexel);
    CountingTables tables;
    TextureParams params;
    params.image = texture.get();
    params.shadeTables = &tables.set;
    EXPECT_EQ(Fill(canvas.port(), params, kSquare, kSquareCoords), 1);
    ExpectSquareInside(canvas, {10, 10, 20, 20}, "depth");
  }
}

TEST(ScreenTexturedPolygon, TheClipRectangleCutsSpansAndRowsWhereTheTextureWouldBe) {
  struct Case {
    const char* what;
    ScreenRect clip;
    std::int16_t result;
    ScreenRect drawn;
  };
  // The result does not tell whether pixels were drawn: a clip that ends at the square's top row
  // returns 1 with nothing drawn, while a clip that misses it sideways returns 0. In the row case,
  // the first drawn row is 13 and its first pixel wants 65, so v has to advance over the three
  // skipped rows.
  const Case cases[] = {
      {"left clip advances u", {14, 0, 160, 120}, 1, {14, 10, 20, 20}},
      {"right clip", {0, 0, 15, 120}, 1, {10, 10, 15, 20}},
      {"rows above the top skip, the bottom stops", {0, 13, 160, 17}, 1, {10, 13, 20, 17}},
      {"top at or below the bottom of the clip", {0, 0, 160, 10}, 1, {0, 0, 0, 0}},
      {"wholly right of the clip", {0, 0, 9, 120}, 0, {0, 0, 0, 0}},
      {"wholly left of the clip", {21, 0, 160, 120}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A fresh canvas per case, because the check also demands blank pixels outside the drawn part.
    MapperCanvas canvas(ScreenFormat::Rgb32);
    const auto texture = MakeTexture(16, 16, PlaceTexel);
    CountingTables tables;
    TextureParams params;
    params.image = texture.get();
    params.shadeTables = &tables.set;
    SetClipRect(canvas.port(), c.clip);
    EXPECT_EQ(Fill(canvas.port(), params, kSquare, kSquareCoords), c.result) << c.what;
    ExpectSquareInside(canvas, c.drawn, c.what);
  }
}

TEST(ScreenTexturedPolygon, FlipsReflectEachSpanAndReverseItsDirection) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  // Masking the row with 7 keeps the largest texel at 31 + 32 * 7 = 255, so rows 8 to 15 repeat
  // rows 0 to 7.
  const auto texture = MakeTexture(32, 16, [](int c, int r) { return c + 32 * (r & 7); });
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  params.flipU = 1;
  // One row 32 pixels wide, u 0 to 32: the first pixel's u of 0.5 becomes
  // 30.5, and u falls from there.
  const std::vector<ScreenPoint> strip = {{0, 0}, {32, 0}, {32, 1}, {0, 1}};
  const std::vector<PoolPair> coords = {{0, 0}, {32 * FixedOne, 0}, {32 * FixedOne, 0}, {0, 0}};
  EXPECT_EQ(Fill(canvas.port(), params, strip, coords), 1);
  // Pixel 0 shows column 30 and pixel 30 column 0. The loop stops there because at pixel 31 u
  // would be -0.5, before the first column.
  for (int x = 0; x < 31; ++x) EXPECT_EQ(canvas.Pixel(x, 0), static_cast<std::uint32_t>(30 - x + 1)) << x;

  // flipV over 16 rows: v 0.5 becomes 14.5, row 14.
  params.flipU = 0;
  params.flipV = 1;
  EXPECT_EQ(Fill(canvas.port(), params, {{0, 5}, {4, 5}, {4, 6}, {0, 6}}, {{0, 0}, {4 * FixedOne, 0}, {4 * FixedOne, 0}, {0, 0}}),
            1);
  // Row 14 holds the texels of row 6, so pixel 0 wants 192 + 1 = 193; the columns rise again with
  // flipU cleared.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Pixel(x, 5), static_cast<std::uint32_t>(x + 32 * (14 & 7) + 1)) << x;
}

TEST(ScreenTexturedPolygon, AnticlockwiseAndFlatPolygonsDrawNothing) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  const auto texture = MakeTexture(16, 16, PlaceTexel);
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  // Both lists are reversed together, so each corner keeps its coordinates and only the winding
  // changes.
  const std::vector<ScreenPoint> anticlockwise(kSquare.rbegin(), kSquare.rend());
  const std::vector<PoolPair> reversed(kSquareCoords.rbegin(), kSquareCoords.rend());
  Fill(canvas.port(), params, anticlockwise, reversed);
  EXPECT_EQ(Fill(canvas.port(), params, {{10, 10}, {20, 10}, {30, 10}}, {{0, 0}, {0, 0}, {0, 0}}), 0);
  // One check covers both fills, as they share the canvas. The return value of the anticlockwise
  // one is left open.
  ExpectSquareInside(canvas, {0, 0, 0, 0}, "nothing");
}

// A texture that counts the takes and releases of its row table.
class CountedTexture : public MemoryOffscreen {
 public:
  // Counted before the base call, so a take is recorded whatever the base returns.
  std::uint8_t* const* LockRows() override {
    ++taken;
    return MemoryOffscreen::LockRows();
  }
  void UnlockRows() override {
    ++released;
    MemoryOffscreen::UnlockRows();
  }
  int taken = 0;
  int released = 0;
};

TEST(ScreenTexturedPolygon, EveryExitReleasesTheArraysAndTheTextureRows) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  MemoryOffscreen oneBit;
  ASSERT_EQ(MemoryOffscreenCreate(oneBit, {0, 0, 40, 40}, 1), 0);
  ASSERT_EQ(oneBit.bitsPerPixel, 1);
  // One range from row 0 is taken as the whole bitmap, which relies on the 40 rows lying back to
  // back. It is compared again after the last case to show that the rejected port kept its bytes.
  const std::vector<std::uint8_t> oneBitBefore(oneBit.rowTable[0], oneBit.rowTable[0] + oneBit.rowBytes * 40);

  struct Case {
    const char* what;
    Q_Offscreen* port;
    std::vector<ScreenPoint> points;
    std::vector<PoolPair> coords;
    std::int16_t result;
  };
  const Case cases[] = {
      {"drawn", &canvas.port(), kSquare, kSquareCoords, 1},
      {"a 1-bit port", &oneBit, kSquare, kSquareCoords, 0},
      {"two points", &canvas.port(), {{10, 10}, {20, 20}}, {{0, 0}, {0, 0}}, 0},
      {"fewer coordinates than points", &canvas.port(), kSquare, {{0, 0}, {0, 0}}, 0},
      {"outside the clip", &canvas.port(), {{200, 10}, {220, 10}, {220, 20}}, {{0, 0}, {0, 0}, {0, 0}}, 0},
  };
  for (const Case& c : cases) {
    // A new texture per case starts both counters at 0.
    CountedTexture texture;
    ASSERT_EQ(MemoryOffscreenCreate(texture, {0, 0, 16, 16}, 8), 0);
    CountingTables tables;
    TextureParams params;
    params.image = &texture;
    params.shadeTables = &tables.set;
    // Built here instead of through Fill, whose arrays are gone by the time it returns.
    Arrays arrays(c.points, c.coords);
    EXPECT_EQ(FillTexturedPolygon(params, *c.port, arrays.coords, arrays.points), c.result) << c.what;
    EXPECT_EQ(arrays.points.ArrayLockCount(), 0) << c.what;
    EXPECT_EQ(arrays.coords.ArrayLockCount(), 0) << c.what;
    // Only the balance counts: an exit before the rows are taken passes with 0 and 0.
    EXPECT_EQ(texture.taken, texture.released) << c.what;
  }
  EXPECT_EQ(std::vector<std::uint8_t>(oneBit.rowTable[0], oneBit.rowTable[0] + oneBit.rowBytes * 40), oneBitBefore);
}

// Tables that show texel + 1 as the 4-bit pixel value: packed entries hold
// it in both nibbles, planar ones its bit k in every bit of plane k's byte.
struct FourBitTables {
  static constexpr int kPlanes = 4;
  std::array<std::uint8_t, 256> packed{};
  std::array<std::uint32_t, 256> planar{};
  ShadeTableSet set;
  FourBitTables() {
    for (int t = 0; t < 256; ++t) {
      // Texel 2 becomes 3: packed 0x33, planar 0xFFFF0000 for planes 0 and 1. Texel 15 would wrap
      // to 0 and look untouched, so textures for these tables should avoid it.
      const int value = (t + 1) & 0xF;
      packed[t] = static_cast<std::uint8_t>(value * 0x11);
      for (int k = 0; k < kPlanes; ++k)
        if (((value >> k) & 1) != 0) planar[t] |= 0xFFu << (24 - 8 * k);
    }
    // The set points into this object's own arrays, so a copied FourBitTables would still refer to
    // the original. Giving each cell the same table makes the result independent of pixel
    // position.
    for (auto& cell : set.packed[kSpanFormat4]) cell = packed.data();
    set.planarOdd = planar.data();
    set.planarEven = planar.data();
  }
};

// For x = 11, the packed layout reads the low nibble of byte 5; the planar one reads bit 4 of byte
// 1 in each plane, plane k giving bit k of the value.
int FourBitPixel(const Q_Offscreen& port, int x, int y) {
  const std::uint8_t* row = port.rowTable[y];
  if (port.planes != FourBitTables::kPlanes) return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF;
  int value = 0;
  for (int k = 0; k < FourBitTables::kPlanes; ++k)
    value |= ((row[k * port.planeStride + x / 8] >> (7 - x % 8)) & 1) << k;
  return value;
}

TEST(ScreenTexturedPolygon, FourBitPortsFillTheSquareInBothLayouts) {
  for (const ScreenFormat format : {ScreenFormat::Packed4, ScreenFormat::Planar4}) {
    MapperCanvas canvas(format);
    ASSERT_TRUE(TexturedSpansReach(canvas.port()));
    // The texel ignores the row so that the expected values, 1 to 10, fit four bits.
    const auto texture = MakeTexture(16, 16, [](int c, int) { return c; });
    FourBitTables tables;
    TextureParams params;
    params.image = texture.get();
    params.shadeTables = &tables.set;
    EXPECT_EQ(Fill(canvas.port(), params, kSquare, kSquareCoords), 1);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        // In the planar layout, columns 10 and 20 fall inside plane bytes 1 and 2, so the
        // neighbours sharing those bytes must stay 0.
        const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
        ASSERT_EQ(FourBitPixel(canvas.port(), x, y), inside ? x - 10 + 1 : 0)
            << (format == ScreenFormat::Packed4 ? "packed" : "planar") << " at " << x << ", " << y;
      }
  }
}

}  // namespace
}  // namespace qc
