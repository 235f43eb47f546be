#include "render/texture_mapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

#include "mapper_fixture.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::CountingTables;
using testing::Face;
using testing::MakeTexture;
using testing::MapperCanvas;
using w16::testing::ScreenFormat;

constexpr double kOne = 65536.0;

double ToDouble(Fixed v) { return v / kOne; }

TEST(BandDepth, FromWeightOneToZeroOverFourPixelsTheBandEndsNearAQuarter) {
  const MapperVertex p{0, 0, FixedOne};
  const MapperVertex q{4 * FixedOne, 0, 0};
  const std::uint32_t cut = NextBandDepth(p, q);
  EXPECT_NEAR(cut / kOne, 0.25, 0.01);
  // A nearer far point, or no change of weight, cuts just before it.
  EXPECT_EQ(NextBandDepth(q, p), static_cast<std::uint32_t>(FixedOne - 1));
  EXPECT_EQ(NextBandDepth(p, {4 * FixedOne, 0, FixedOne}), static_cast<std::uint32_t>(FixedOne - 1));
}

// The first-level cuts of a face, followed through remainders rebuilt from
// the face's exact weight.
TEST(BandDepth, AWallRecedingToTheRightIsCutAtFallingWeightsNoBandThinnerThanFourPixels) {
  const Face wall = testing::RecedingWall(10, 150, 3.0, 0.6, 64, 64);
  std::vector<MapperVertex> v = wall.Vertices();
  DepthLineVertical = ConstantDepthDirection(v.data(), 4);
  EXPECT_EQ(DepthLineVertical, 1);
  ComputeMinimumBand(v.data(), 4);
  const double wPerPixel = (3.0 - 0.6) / 140;
  EXPECT_NEAR(MinimumBandDepth / kOne, 4 * wPerPixel, 0.001);
  std::uint32_t previous = static_cast<std::uint32_t>(v[0].w);
  int bands = 0;
  for (;;) {
    const BandCut cut = EdgeBandCut(v.data(), 4);
    if (!cut.found) break;
    ++bands;
    ASSERT_LT(cut.cut, previous);
    EXPECT_GE((previous - cut.cut) / kOne / wPerPixel, 4.0 - 0.05) << "band " << bands;
    EXPECT_EQ(static_cast<std::uint32_t>(v[cut.start].w), previous);
    // What remains: the wall from the line where w = cut.
    const double x = 10 + (3.0 - cut.cut / kOne) / wPerPixel;
    const double w = cut.cut / kOne;
    v[0] = {FixedFromDouble(x), FixedFromDouble(60 - 15 * w), static_cast<std::int32_t>(cut.cut)};
    v[3] = {FixedFromDouble(x), FixedFromDouble(60 + 15 * w), static_cast<std::int32_t>(cut.cut)};
    previous = cut.cut;
    ASSERT_LT(bands, 100);
  }
  EXPECT_GT(bands, 2);
}

TEST(BandDepth, ALevelFloorHasHorizontalDepthLinesAndNoStrips) {
  const Face floor = testing::LevelFloor(60, 119, 0, 159, 0.4, 3.0, 32, 32);
  const std::vector<MapperVertex> v = floor.Vertices();
  DepthLineVertical = ConstantDepthDirection(v.data(), 4);
  EXPECT_EQ(DepthLineVertical, 0);
  EXPECT_EQ(DepthLineSlope, 0);
  ComputeMinimumBand(v.data(), 4);
  EXPECT_TRUE(EdgeBandCut(v.data(), 4).found);
  EXPECT_FALSE(StripCut(MeasureDepthLines(v.data(), 4)).found);
}

TEST(BandDepth, AFaceOfOneWeightIsOfConstantDepth) {
  const std::vector<MapperVertex> flat = {{0, 0, 5}, {FixedOne, 0, 5}, {0, FixedOne, 5}};
  const std::vector<MapperVertex> sloped = {{0, 0, 5}, {FixedOne, 0, 5}, {0, FixedOne, 6}};
  EXPECT_TRUE(IsConstantDepth(flat.data(), 3));
  EXPECT_FALSE(IsConstantDepth(sloped.data(), 3));
}

// Gradients of one trapezoid: u differs by 20 texels across a span that
// narrows from 40 to 10 pixels over 10 scanlines.
TEST(SpanGradientsOfATrapezoid, AVeryNarrowEndIsSampledAtTheMiddleScanline) {
  const TrapezoidEdges e{0, 0, 40 * FixedOne, -3 * FixedOne, 0, 0, 20 * FixedOne, 0, 0, 0, 0, 0};
  const SpanGradients g = BandSpanGradients(10, e, false);
  const auto unscaled = [](Fixed v, int s) { return ToDouble(s >= 0 ? v >> s : v << -s); };
  EXPECT_NEAR(unscaled(g.gU, g.sU), 0.5, 1e-4);  // 20 / 40 at scanline 0
  // Scanline 5 is 25 wide: the step is a tenth of (20/25 - 20/40).
  EXPECT_NEAR(unscaled(g.gU + 10 * g.dgU, g.sU), 0.8, 1e-4);
  EXPECT_EQ(g.gV, 0);
}

TEST(SpanGradientsOfATrapezoid, ATriangleApexTakesOneGradientFromItsWiderEnd) {
  const TrapezoidEdges e{0, -2 * FixedOne, 0, 2 * FixedOne, 0, -FixedOne, 0, FixedOne, 0, 0, 0, 3 * FixedOne};
  const SpanGradients g = BandSpanGradients(10, e, true);
  EXPECT_EQ(g.dgU, 0);
  EXPECT_EQ(g.sU, 0);
  EXPECT_NEAR(ToDouble(g.gU), 0.5, 1e-4);   // 20 texels over 40 pixels at the bottom
  EXPECT_NEAR(ToDouble(g.gV), 0.75, 1e-4);  // 30 over 40
}

// An 8-bit destination of our own and a mapping through tables that tell
// their cell (and the texel), for the filler alone.
class FillerCanvas {
 public:
  FillerCanvas() : texture_(MakeTexture(8, 8, [](int, int) { return 1; })) {
    rows_.resize(kRows);
    for (int y = 0; y < kRows; ++y) rows_[static_cast<std::size_t>(y)] = &bits_[static_cast<std::size_t>(y * kWidth)];
    port_.rowTable = rows_.data();
    port_.width = kWidth;
    port_.height = kRows;
    port_.bitsPerPixel = 8;
    for (int cell = 0; cell < 4; ++cell) {
      cells_[cell].fill(static_cast<std::uint8_t>(10 * (cell + 1)));
      set_.packed[kSpanFormat8][cell] = cells_[cell].data();
    }
    params_.image = texture_.get();
    params_.shadeTables = &set_;
    SetUpTextureMapping(params_, port_, nullptr, 0, &mapping_);
    mapping_.rows = texture_->rowTable;
  }
  static constexpr int kWidth = 32;
  static constexpr int kRows = 16;
  // The cell whose table drew the pixel, -1 when untouched.
  int CellAt(int x, int y) const {
    const std::uint8_t v = bits_[static_cast<std::size_t>(y * kWidth + x)];
    return v == 0 ? -1 : v / 10 - 1;
  }
  std::int16_t Fill(const std::vector<PoolPair>& points) {
    const std::vector<PoolPair> coords(points.size(), PoolPair{0, 0});
    return FillAffineTexturedPolygon(mapping_, coords.data(), points.data(), static_cast<std::int32_t>(points.size()));
  }
  bool Empty() const {
    for (std::uint8_t b : bits_)
      if (b != 0) return false;
    return true;
  }

 private:
  std::unique_ptr<MemoryOffscreen> texture_;
  std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(kWidth * kRows);
  std::vector<std::uint8_t*> rows_;
  Q_Offscreen port_;
  std::array<std::array<std::uint8_t, 256>, 4> cells_{};
  ShadeTableSet set_;
  TextureParams params_;
  TextureMapping mapping_;
};

PoolPair Pt(double x, double y) { return {FixedFromDouble(x), FixedFromDouble(y)}; }

TEST(AffineFill, TheTablesTradePlacesAfterEveryDrawnSpanNotEveryScanline) {
  FillerCanvas canvas;
  // A sliver 0.4 wide sliding 0.55 per scanline: rows 1 and 3 cover a pixel
  // centre, row 2 none.
  ASSERT_EQ(canvas.Fill({Pt(9.925, 1), Pt(10.325, 1), Pt(11.975, 4), Pt(11.575, 4)}), 1);
  EXPECT_EQ(canvas.CellAt(10, 1), 2);  // odd row, even column
  for (int x = 0; x < FillerCanvas::kWidth; ++x) EXPECT_EQ(canvas.CellAt(x, 2), -1);
  EXPECT_EQ(canvas.CellAt(11, 3), 1);  // the even row's pair, odd column
}

TEST(AffineFill, AnAnticlockwisePolygonOrOneScanlineDrawsNothing) {
  FillerCanvas canvas;
  canvas.Fill({Pt(2, 2), Pt(2, 10), Pt(20, 10), Pt(20, 2)});
  EXPECT_TRUE(canvas.Empty());
  EXPECT_EQ(canvas.Fill({Pt(2, 2.2), Pt(20, 2.3), Pt(10, 2.4)}), 0);
  EXPECT_EQ(canvas.Fill({Pt(2, 2), Pt(20, 2)}), 0);
  EXPECT_TRUE(canvas.Empty());
}

TEST(AffineFill, RowsAndSpansRoundAtPixelCentres) {
  FillerCanvas canvas;
  ASSERT_EQ(canvas.Fill({Pt(3.5, 2.5), Pt(9.49, 2.5), Pt(9.49, 6.4), Pt(3.5, 6.4)}), 1);
  for (int y = 0; y < FillerCanvas::kRows; ++y)
    for (int x = 0; x < FillerCanvas::kWidth; ++x)
      EXPECT_EQ(canvas.CellAt(x, y) >= 0, y >= 3 && y < 6 && x >= 4 && x < 9) << x << ", " << y;
}

// The texel each drawn pixel shows against the exact perspective texel of
// its centre: within the texels that a move of 1.5 pixels in any direction
// reaches (the bands keep the affine error within a pixel, and a span starts
// from the edge's texel, not its first pixel centre's).
void ExpectPerspectiveCorrect(MapperCanvas& canvas, const Face& face, int* drawn) {
  *drawn = 0;
  for (int y = 0; y < canvas.port().height; ++y) {
    for (int x = 0; x < canvas.port().width; ++x) {
      const std::uint32_t p = canvas.Pixel(x, y);
      if (p == 0) continue;
      ++*drawn;
      const int texel = static_cast<int>(p) - 1;
      const int gotU = texel & 15;
      const int gotV = texel >> 4;
      double lowU = 1e9, highU = -1e9, lowV = 1e9, highV = -1e9;
      for (double dx : {-1.0, 0.5, 2.0})
        for (double dy : {-1.0, 0.5, 2.0}) {
          lowU = std::min(lowU, face.U(x + dx, y + dy));
          highU = std::max(highU, face.U(x + dx, y + dy));
          lowV = std::min(lowV, face.V(x + dx, y + dy));
          highV = std::max(highV, face.V(x + dx, y + dy));
        }
      // got is the texel index modulo 16. Along a span the fillers start
      // from the edge, not the pixel centre, so a texel may be the one that
      // holds u or the one nearest to it.
      const auto within = [](int got, double low, double high) {
        for (int i = static_cast<int>(std::floor(low)) - 1; i <= static_cast<int>(std::floor(high + 0.5)) + 1; ++i)
          if ((i & 15) == got && i + 1 > low && i - 0.5 <= high) return true;
        return false;
      };
      EXPECT_TRUE(within(gotU, lowU, highU)) << "u at " << x << ", " << y << ": " << gotU << " for " << face.U(x + 0.5, y + 0.5);
      EXPECT_TRUE(within(gotV, lowV, highV)) << "v at " << x << ", " << y << ": " << gotV << " for " << face.V(x + 0.5, y + 0.5);
    }
  }
}

TEST(PerspectiveMapper, EveryTexelLiesWithinAboutAPixelOfExactPerspective) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  const auto texture = MakeTexture(64, 64, [](int c, int r) { return (c & 15) + 16 * (r & 15); });
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  const Face faces[] = {
      testing::RecedingWall(10, 150, 3.0, 0.6, 64, 64),
      testing::RecedingWall(20, 140, 0.5, 4.0, 48, 40),  // nearer to the right
      testing::LevelFloor(60, 119, 0, 159, 0.4, 3.0, 32, 48),
  };
  for (const Face& face : faces) {
    for (int y = 0; y < canvas.port().height; ++y)
      std::memset(canvas.port().rowTable[y], 0, static_cast<std::size_t>(canvas.port().rowBytes));
    EXPECT_EQ(canvas.Draw(face, params), 0);
    int drawn = 0;
    ExpectPerspectiveCorrect(canvas, face, &drawn);
    EXPECT_GT(drawn, 1000);
  }
}

TEST(PerspectiveMapper, AFaceParallelToTheScreenIsOneAffinePass) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  const auto texture = MakeTexture(16, 16, [](int c, int r) { return c + 16 * r; });
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  const Face face = testing::ParallelFace({{20, 10}, {100, 20}, {90, 90}, {30, 80}}, 1.5, 0.25, 0.2);
  EXPECT_EQ(canvas.Draw(face, params), 0);
  const std::vector<std::uint8_t> drawn = canvas.Bytes();
  for (int y = 0; y < canvas.port().height; ++y)
    std::memset(canvas.port().rowTable[y], 0, static_cast<std::size_t>(canvas.port().rowBytes));
  TextureMapping mapping;
  std::vector<PoolPair> coords = face.TexCoords();
  SetUpTextureMapping(params, canvas.port(), coords.data(), 4, &mapping);
  mapping.rows = texture->rowTable;
  std::vector<PoolPair> points;
  for (const ScreenPoint& p : face.points) points.push_back({p.x * FixedOne, p.y * FixedOne});
  ASSERT_EQ(FillAffineTexturedPolygon(mapping, coords.data(), points.data(), 4), 1);
  EXPECT_EQ(canvas.Bytes(), drawn);
}

TEST(PerspectiveMapper, ClippedToTheRegionAndNothingForAnticlockwiseOrClippedAway) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  const auto texture = MakeTexture(16, 16, [](int c, int r) { return c + 16 * r; });
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  testing::OwnedRegion unbounded;
  testing::OwnedRegion inner(RegionFromRect(unbounded.get(), {40, 30, 80, 70}));
  ASSERT_NE(inner.get(), nullptr);
  const Face face = testing::RecedingWall(10, 150, 3.0, 0.6, 64, 64);
  EXPECT_EQ(canvas.Draw(face, params, inner.get()), 0);
  for (int y = 0; y < canvas.port().height; ++y)
    for (int x = 0; x < canvas.port().width; ++x)
      if (canvas.Pixel(x, y) != 0) {
        ASSERT_TRUE(x >= 40 && x < 80 && y >= 30 && y < 70) << x << ", " << y;
      }
  EXPECT_NE(canvas.Pixel(60, 50), 0u);

  for (int y = 0; y < canvas.port().height; ++y)
    std::memset(canvas.port().rowTable[y], 0, static_cast<std::size_t>(canvas.port().rowBytes));
  Face reversed = face;
  std::reverse(reversed.points.begin(), reversed.points.end());
  EXPECT_EQ(canvas.Draw(reversed, params), 0);
  Face away = testing::ParallelFace({{200, 10}, {260, 10}, {260, 50}, {200, 50}}, 1.0, 0.1, 0.1);
  EXPECT_EQ(canvas.Draw(away, params), 1);
  EXPECT_EQ(canvas.DrawPoints({{10, 10}, {50, 10}}, {FixedOne, FixedOne}, {{0, 0}, {0, 0}}, params), 0);
  for (std::uint8_t b : canvas.Bytes()) ASSERT_EQ(b, 0);
}

// The mended growth: a polygon the scratch memory cannot hold is skipped and
// leaves the buffers as they were.
TEST(PerspectiveMapper, APolygonTheBuffersCannotHoldIsSkipped) {
  MapperCanvas canvas(ScreenFormat::Rgb32);
  const auto texture = MakeTexture(16, 16, [](int c, int r) { return c + 16 * r; });
  CountingTables tables;
  TextureParams params;
  params.image = texture.get();
  params.shadeTables = &tables.set;
  const Face wall = testing::RecedingWall(10, 150, 3.0, 0.6, 64, 64);
  ASSERT_EQ(canvas.Draw(wall, params), 0);  // grown for a small polygon
  std::vector<std::int32_t> before;
  for (std::int16_t pool = 1; pool <= kPoolCount; ++pool) before.push_back(PoolBufferCount(pool, 0));
  for (std::int16_t b = 0; b < kSplitBufferCount; ++b) before.push_back(SplitBufferCount(b));
  for (int y = 0; y < canvas.port().height; ++y)
    std::memset(canvas.port().rowTable[y], 0, static_cast<std::size_t>(canvas.port().rowBytes));

  // A many-sided polygon (a circle of 3000 points) with no memory to grow.
  std::vector<ScreenPoint> circle;
  for (int i = 0; i < 3000; ++i) {
    const double a = -2 * 3.14159265358979 * i / 3000;
    circle.push_back({static_cast<std::int16_t>(80 + std::lround(50 * std::cos(a))),
                      static_cast<std::int16_t>(60 + std::lround(50 * std::sin(a)))});
  }
  const std::vector<std::uint32_t> weights(circle.size(), FixedOne);
  const std::vector<PoolPair> coords(circle.size(), PoolPair{0, 0});
  EXPECT_EQ(canvas.DrawPoints(circle, weights, coords, params, nullptr, [] { w16::HeapFailAbove(40000); }), 0);
  w16::HeapResetFailureInjection();
  std::vector<std::int32_t> after;
  for (std::int16_t pool = 1; pool <= kPoolCount; ++pool) after.push_back(PoolBufferCount(pool, 0));
  for (std::int16_t b = 0; b < kSplitBufferCount; ++b) after.push_back(SplitBufferCount(b));
  EXPECT_EQ(after, before);
  for (std::uint8_t b : canvas.Bytes()) ASSERT_EQ(b, 0);

  // Beyond the pools' 16-bit count: skipped whatever the memory.
  std::vector<ScreenPoint> many(33000, ScreenPoint{80, 60});
  many[0] = {10, 10};
  many[1] = {100, 10};
  many[2] = {100, 100};
  EXPECT_EQ(canvas.DrawPoints(many, std::vector<std::uint32_t>(many.size(), FixedOne),
                              std::vector<PoolPair>(many.size(), PoolPair{0, 0}), params),
            0);
  for (std::uint8_t b : canvas.Bytes()) ASSERT_EQ(b, 0);
  // And drawing goes on afterwards.
  EXPECT_EQ(canvas.Draw(wall, params), 0);
  EXPECT_NE(canvas.Pixel(60, 60), 0u);
}

}  // namespace
}  // namespace qc
