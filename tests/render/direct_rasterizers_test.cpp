/*
 * Runs the direct rasterizer members for the six screen formats and compares the pixels they set
 * with sets written out by hand. A Canvas starts with zeroed bits and its members registered, so
 * whatever is not zero afterwards was drawn by the call under test; most tests build a new one for
 * each format or case for that reason. Polygon fills, spans and lines are called directly first,
 * then fills clipped to a Region, and last the path from the Region drawing down to the selected
 * member.
 */
#include "render/direct_rasterizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "direct_canvas.h"
#include "framework/color_matching.h"
#include "render/region_ops.h"

namespace qc {
namespace {

using namespace testing;

TEST(DirectFill, ResultsAndCoverage) {
  const std::vector<ScreenPoint> square = RectPolygon(10, 10, 20, 20);
  const std::vector<ScreenPoint> counterClockwise = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
  // The frame's right and bottom sides lie on column 20 and row 20, just outside the fill, which
  // ends at 19. A line leaves out the end with the larger coordinate, whichever way it is drawn,
  // so the corner (20, 20) stays empty.
  const Pixels squareFrame = Union({Row(10, 10, 20), Column(20, 10, 20), Row(20, 10, 20), Column(10, 10, 20)});
  struct Case {
    const char* what;
    std::vector<ScreenPoint> points;
    std::int16_t mode;
    std::int16_t result;
    Pixels pixels;
  };
  // The result does not tell whether pixels were set: a counter-clockwise fill and a framed pair
  // of points answer 1 and draw nothing, while a polygon without height or outside the clip
  // answers 0. In the U-shaped case a row gets one span. The right arm in rows 0 to 6 is not
  // filled, and rows 7 to 9 end at 8, 9 and 10, as on a line from (7, 7) to (10, 10), where row 7
  // has x = 7.5 at its centre.
  const Case cases[] = {
      {"square filled", square, kDrawFill, 1, Rect(10, 10, 20, 20)},
      {"square framed", square, kDrawFrame, 1, squareFrame},
      {"square filled and framed", square, kDrawFill | kDrawFrame, 1, Union({Rect(10, 10, 20, 20), squareFrame})},
      {"counter-clockwise fills nothing", counterClockwise, kDrawFill, 1, {}},
      {"counter-clockwise keeps its frame", counterClockwise, kDrawFill | kDrawFrame, 1, squareFrame},
      {"one row", {{10, 10}, {20, 10}, {30, 10}}, kDrawFill | kDrawFrame, 0, {}},
      {"two points framed", {{10, 10}, {20, 30}}, kDrawFrame, 1, {}},
      {"nothing asked for", square, 0, 0, {}},
      {"left of the clip", RectPolygon(-30, 10, -5, 20), kDrawFill | kDrawFrame, 0, {}},
      {"below the clip", RectPolygon(10, 101, 20, 120), kDrawFill, 0, {}},
      {"U-shaped",
       {{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}},
       kDrawFill,
       1,
       Union({Rect(0, 0, 3, 7), Row(7, 0, 8), Row(8, 0, 9), Row(9, 0, 10)})},
      {"clipped at the corner", RectPolygon(90, 95, 110, 130), kDrawFill, 1, Rect(90, 95, 100, 100)},
  };
  for (const Member& m : kMembers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << m.name << " bits: " << c.what);
      Canvas canvas(m);
      EXPECT_EQ(canvas.Fill(c.points, c.mode), c.result);
      EXPECT_EQ(canvas.Set(), c.pixels);
    }
  }
}

// Monotone in y, so every row is one span: the right end grows to row 9 and
// shrinks from row 10, at the outline's x at the row centre, rounded.
TEST(DirectFill, TheNotchedPolygonIsFilledExactly) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    ASSERT_EQ(canvas.Fill({{5, 0}, {10, 0}, {12, 10}, {10, 20}, {0, 20}, {0, 10}, {5, 10}}, kDrawFill), 1);
    // Each row's first and end column; a row of one span has as many pixels.
    std::vector<std::pair<int, int>> spans(Canvas::kSize, {-1, -1});
    std::vector<int> counts(Canvas::kSize, 0);
    for (const auto& [x, y] : canvas.Set()) {
      auto& s = spans[static_cast<std::size_t>(y)];
      // The first pixel found replaces the -1 marker, and the end is x + 1 because spans exclude
      // their end column.
      s = s.first < 0 ? std::make_pair(x, x + 1) : std::make_pair(std::min(s.first, x), std::max(s.second, x + 1));
      ++counts[static_cast<std::size_t>(y)];
    }
    // A hole in a row would make its count smaller than its width.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(counts[y], spans[y].second - spans[y].first) << "row " << y;
    EXPECT_EQ(spans[0], std::make_pair(5, 10));
    // The right side runs from (10, 0) to (12, 10), so at the centre of row 9 it is at 10 + 2 *
    // 9.5 / 10 = 11.9, rounded to 12. Row 0 has 10.1, which gives 10.
    EXPECT_EQ(spans[9], std::make_pair(5, 12));
    EXPECT_EQ(spans[10], std::make_pair(0, 12));
    EXPECT_EQ(spans[19], std::make_pair(0, 10));
    EXPECT_EQ(spans[20], std::make_pair(-1, -1));
    for (int y = 1; y < 10; ++y) {
      EXPECT_EQ(spans[y].first, 5);
      EXPECT_GE(spans[y].second, spans[y - 1].second);
    }
    for (int y = 11; y < 20; ++y) {
      EXPECT_EQ(spans[y].first, 0);
      EXPECT_LE(spans[y].second, spans[y - 1].second);
    }
  }
}

TEST(DirectFill, ColoursOfFillAndFrame) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    const std::uint32_t pixelMask = ValueMask(m);
    ASSERT_EQ(canvas.Fill(RectPolygon(10, 10, 20, 20), kDrawFill | kDrawFrame), 1);
    EXPECT_EQ(canvas.Pixel(15, 15), ColorToPixel(canvas.port(), kRed) & pixelMask);
    // Row 10 belongs to both the fill and the frame's top side, so blue here shows that the frame
    // is drawn over the fill.
    EXPECT_EQ(canvas.Pixel(15, 10), ColorToPixel(canvas.port(), kBlue) & pixelMask);
  }
}

TEST(DirectFill, TheEightBitDitherTradesHalvesOnOddRows) {
  Canvas canvas(kEightBit);
  const std::uint32_t dither = ColorToIndex(canvas.port(), kDithered);
  const std::uint32_t nearest = ColorToPixel(canvas.port(), kDithered) & 0xFF;
  ASSERT_EQ(canvas.Fill(RectPolygon(3, 4, 40, 8), kDrawFill | kDrawDither, 0, kDithered), 1);
  ASSERT_EQ(canvas.Fill(RectPolygon(3, 20, 40, 24), kDrawFill, 0, kDithered), 1);
  for (int x = 3; x < 40; ++x) {
    // The dither value packs four indices, chosen by the absolute column and not by the distance
    // from the span's start. The span starts at x = 3 to show this: that pixel takes byte 3 on row
    // 4 and byte (3 + 2) % 4 = 1 on row 5.
    const int k = x % 4;
    EXPECT_EQ(canvas.Pixel(x, 4), (dither >> (8 * k)) & 0xFF) << x;
    EXPECT_EQ(canvas.Pixel(x, 5), (dither >> (8 * ((k + 2) % 4))) & 0xFF) << x;
    EXPECT_EQ(canvas.Pixel(x, 20), nearest) << x;
    EXPECT_EQ(canvas.Pixel(x, 21), nearest) << x;
  }
  // Its frame takes the nearest index, not the dither.
  ASSERT_EQ(canvas.Fill(RectPolygon(50, 50, 60, 60), kDrawFrame | kDrawDither, 0, kDithered), 1);
  // Canvas::Fill frames in kBlue, so the line member is called directly to draw with kDithered.
  // Row 70 is untouched by the fills above.
  canvas.r().drawClippedLine(canvas.port(), {50, 70}, {60, 70}, &kDithered);
  for (int x = 50; x < 60; ++x) EXPECT_EQ(canvas.Pixel(x, 70), nearest) << x;
}

TEST(DirectFill, TheScreenDoorIsASeamlessCheckerboard) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    // Two neighbouring triangles of one square, and a span start at every
    // offset in a word.
    ASSERT_EQ(canvas.Fill({{10, 10}, {40, 10}, {10, 40}}, kDrawFill, 1), 1);
    ASSERT_EQ(canvas.Fill({{40, 10}, {40, 40}, {10, 40}}, kDrawFill, 1), 1);
    // The rectangles start at columns 50 to 57, are 3 to 17 pixels wide and two rows high, so both
    // row parities occur. The phase must follow x + y on the screen; one counted from the span's
    // start would break the pattern between neighbours.
    for (std::int16_t s = 0; s < 8; ++s)
      ASSERT_EQ(canvas.Fill(RectPolygon(static_cast<std::int16_t>(50 + s), static_cast<std::int16_t>(50 + 2 * s),
                                        static_cast<std::int16_t>(53 + 3 * s), static_cast<std::int16_t>(52 + 2 * s)),
                            kDrawFill, 1),
                1);
    Pixels expected;
    for (const auto& [x, y] : Rect(10, 10, 40, 40))
      if ((x + y) % 2 == m.doorPhase) expected.insert({x, y});
    for (int s = 0; s < 8; ++s)
      for (const auto& [x, y] : Rect(50 + s, 50 + 2 * s, 53 + 3 * s, 52 + 2 * s))
        if ((x + y) % 2 == m.doorPhase) expected.insert({x, y});
    EXPECT_EQ(canvas.Set(), expected);
  }
}

TEST(DirectSpan, WritesExactlyItsPixels) {
  // No byte of the pattern is zero, so a byte written to the cleared canvas is bound to differ.
  const std::uint32_t pattern[2] = {0xA5A5A5A5, 0xA5A5A5A5};
  struct Case {
    int x, count;
  };
  // Inside one word, across words, ending on a word boundary, long.
  const Case cases[] = {{13, 1}, {16, 1}, {17, 2}, {14, 2}, {12, 4}, {13, 7}, {8, 8}, {3, 61}};
  for (const Member& m : kMembers) {
    if (m.pixelBytes == 0) continue;  // the 4-bit spans have their own table of words
    for (const Case& c : cases) {
      for (int door = 0; door < 2; ++door) {
        SCOPED_TRACE(::testing::Message() << m.name << " x " << c.x << " count " << c.count << " door " << door);
        Canvas canvas(m);
        const std::vector<std::uint8_t> before = canvas.Bytes();
        const SpanCursor at = canvas.r().cursorAt(static_cast<std::int16_t>(c.x), 7);
        (door ? canvas.r().fillSpanScreenDoor : canvas.r().fillSpanOpaque)(at, 1, static_cast<std::uint16_t>(c.count),
                                                                           pattern);
        const std::vector<std::uint8_t> after = canvas.Bytes();
        std::set<std::size_t> changed;
        for (std::size_t i = 0; i < after.size(); ++i)
          if (after[i] != before[i]) changed.insert(i);
        std::set<std::size_t> expected;
        // Bytes() joins the rows from the top, so row 7 starts at 7 * rowBytes. For 24 bits, x =
        // 13 with count 1 must change bytes 39 to 41 of that row and nothing else in the bitmap,
        // and with the door on row 7 odd columns are written.
        const std::size_t row = static_cast<std::size_t>(7 * canvas.port().rowBytes);
        for (int x = c.x; x < c.x + c.count; ++x)
          if (!door || (x + 7) % 2 == 0)
            for (int b = 0; b < m.pixelBytes; ++b) expected.insert(row + static_cast<std::size_t>(x * m.pixelBytes + b));
        EXPECT_EQ(changed, expected);
      }
    }
  }
}

TEST(DirectLine, SetsThePixelsAtTheCentres) {
  struct Case {
    const char* what;
    ScreenPoint a, b;
    Pixels pixels;
  };
  // The pixel is the one holding the line's position at the centre of the row, or of the column
  // for flat lines. From (20, 10) to (18, 16), row 12 has x = 20 - 2 * 2.5 / 6 = 19.17, column 19,
  // and row 13 has 18.83, column 18. A line lying on x = 0 or y = 0 draws nothing, yet one
  // crossing the clip does set column 0.
  const Case cases[] = {
      {"flat right", {12, 15}, {16, 15}, Row(15, 12, 16)},
      {"flat left", {16, 15}, {12, 15}, Row(15, 12, 16)},
      {"diagonal", {10, 10}, {14, 14}, {{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
      {"steep leaning left", {20, 10}, {18, 16}, {{19, 10}, {19, 11}, {19, 12}, {18, 13}, {18, 14}, {18, 15}}},
      {"flat going left and down", {30, 10}, {24, 12}, {{29, 10}, {28, 10}, {27, 10}, {26, 11}, {25, 11}, {24, 11}}},
      {"a single point", {40, 40}, {40, 40}, {}},
      {"on the left column", {0, 10}, {0, 20}, {}},
      {"on the top row", {10, 0}, {20, 0}, {}},
      {"on the last column", {99, 10}, {99, 20}, Column(99, 10, 20)},
      {"on the last row", {10, 99}, {20, 99}, Row(99, 10, 20)},
      {"right of the clip", {100, 10}, {120, 50}, {}},
      {"across the clip", {-10, 50}, {150, 50}, Row(50, 0, 100)},
  };
  for (const Member& m : kMembers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << m.name << " bits: " << c.what);
      Canvas canvas(m);
      canvas.Line(c.a, c.b);
      EXPECT_EQ(canvas.Set(), c.pixels);
    }
  }
}

TEST(DirectRegionFill, ClipsToTheRegion) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    // Must precede RegionFromRect, since Regions made afterwards take the edge form; the check of
    // direct confirms it. The Regions are declared after the canvas and so are destroyed before
    // its destructor frees the Region module.
    canvas.ChooseEdgeForm();
    OwnedRegion screen;
    OwnedRegion window(RegionFromRect(screen.get(), {20, 20, 60, 50}));
    ASSERT_NE(window.get(), nullptr);
    ASSERT_NE(window->direct, 0);
    // Fewer than 3 points, nothing asked for, outside, on one row.
    EXPECT_EQ(canvas.FillIn(*window, {{30, 30}, {40, 40}}, kDrawFill), 1);
    EXPECT_EQ(canvas.FillIn(*window, RectPolygon(30, 30, 40, 40), 0), 0);
    EXPECT_EQ(canvas.FillIn(*window, RectPolygon(70, 70, 90, 90), kDrawFill | kDrawFrame), 1);
    // The three calls above must leave the canvas blank, though two of them answer 1; unlike
    // fillPolygon outside the clip, this member answers 1 for a polygon outside the Region.
    EXPECT_EQ(canvas.Set(), Pixels{});
    // Clipped: rows 20..49, columns 20..59 of the larger square.
    EXPECT_EQ(canvas.FillIn(*window, RectPolygon(10, 10, 90, 90), kDrawFill), 1);
    EXPECT_EQ(canvas.Set(), Rect(20, 20, 60, 50));
  }
}

TEST(DirectRegionFill, FramesOnlyInsideTheRegion) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    canvas.ChooseEdgeForm();
    OwnedRegion screen;
    OwnedRegion window(RegionFromRect(screen.get(), {20, 20, 60, 50}));
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(canvas.FillIn(*window, RectPolygon(30, 30, 80, 40), kDrawFrame), 1);
    for (const auto& [x, y] : canvas.Set()) {
      EXPECT_TRUE(x >= 20 && x < 60 && y >= 20 && y < 50) << x << ", " << y;
    }
    // The loop above would also pass on a blank canvas, so this pixel proves that the top side was
    // drawn. The next one, on the same side but past the window's right edge at 60, must stay
    // zero.
    EXPECT_EQ(canvas.Pixel(40, 30), ColorToPixel(canvas.port(), kBlue) & ValueMask(m));
    EXPECT_EQ(canvas.Pixel(70, 30), 0u);
  }
}

// The Region drawing hands an edge-form Region's polygons to the selected
// member: filled inside the Region, the clipped outline framed inside it.
TEST(DirectRegionFill, DrawsWhatTheRegionDrawingHandsIt) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    canvas.ChooseEdgeForm();
    OwnedRegion screen;
    OwnedRegion window(RegionFromRect(screen.get(), {20, 20, 60, 50}));
    ASSERT_NE(window.get(), nullptr);
    std::vector<ScreenPoint> view = RectPolygon(10, 10, 90, 90);
    for (ScreenPoint& p : view) p.y = static_cast<std::int16_t>(-p.y);  // view points while no pane is current
    EXPECT_EQ(DrawPolygonInRegion(window.get(), view, kDrawFill | kDrawFrame, 0, 0, &kRed, &kBlue, 1), 1);
    EXPECT_EQ(canvas.Set(), Rect(20, 20, 60, 50));
    const std::uint32_t fill = ColorToPixel(canvas.port(), kRed) & ValueMask(m);
    const std::uint32_t frame = ColorToPixel(canvas.port(), kBlue) & ValueMask(m);
    EXPECT_EQ(canvas.Pixel(40, 35), fill);
    // The polygon's own sides lie outside the window, so these four pixels come from the outline
    // after clipping. It runs inside the window's border, which is why the frame adds nothing at
    // column 60 or row 50.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 20}, {59, 30}, {30, 49}, {20, 30}})
      EXPECT_EQ(canvas.Pixel(x, y), frame) << x << ", " << y;
  }
}

TEST(DirectRasterizers, AreSelectedForTheirFormats) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    // Building the canvas registers the members and makes its port current, after which the
    // selected functions must be those of the port's format.
    EXPECT_EQ(CurrentRasterizers().fillPolygon, canvas.r().fillPolygon);
    EXPECT_EQ(CurrentRasterizers().fillRegionPolygon, canvas.r().fillRegionPolygon);
  }
  // Both formats have 4 bits a pixel but a different layout, so depth alone must not select the
  // member.
  EXPECT_NE(DirectRasterizers(RasterFormat::Packed4), DirectRasterizers(RasterFormat::Planar4));
}

}  // namespace
}  // namespace qc
