// What the drawing layer draws, against golden images at 32 bits and on the
// 8-bit palette screen: patterns, the moved dot, shape edges, the marching
// ants in both phases, the inverting mode, and text in the program's fonts.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "port_fixture.h"

namespace qc {
namespace {

using testing::BitmapPort;
using testing::Drawing;
using w16::testing::ExpectImage;
using w16::testing::ScreenFormat;

// The name ends the golden file's name, so both formats keep images of their own and neither can
// pass against the other's.
struct GoldenFormat {
  ScreenFormat format;
  const char* name;
};
constexpr GoldenFormat kGoldenFormats[] = {{ScreenFormat::Rgb32, "32"}, {ScreenFormat::Index8, "8"}};

// Joins picture and format: "patterns" gives "golden/patterns_32" on the first pass and
// "golden/patterns_8" on the second.
std::string Golden(const char* what, const GoldenFormat& f) { return std::string("golden/") + what + "_" + f.name; }

constexpr RGBColor kGreen{0, 0x8000, 0};

TEST(DrawingGoldenTest, PatternsInTwoColoursAndTheMovedDot) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    testing::LayerSession layer(f.format);
    // Seven cells of 18 pixels, six for the numbered patterns and one for the dot. Each holds a 16
    // x 16 square with a margin of one pixel: for n = 2 the square runs from x = 19 up to 35.
    BitmapPort port(7 * 18, 18);
    {
      Drawing drawing(port);
      SetForeColor(testing::kRed);
      SetBackColor(testing::kBlue);
      for (std::int16_t n = 1; n <= 6; ++n) {
        SetPenPattern(n);
        PaintRect({static_cast<std::int16_t>((n - 1) * 18 + 1), 1, static_cast<std::int16_t>((n - 1) * 18 + 17), 17});
      }
      // The origin must come before the pattern is chosen, because moving it drops the current
      // pattern and the next SetPenPattern builds the brush with the dot in its new place.
      SetDotPatternOrigin(3, 2);
      SetPenPattern(kPatternDot);
      PaintRect({6 * 18 + 1, 1, 6 * 18 + 17, 17});
    }
    ExpectImage(port.Read(), Golden("patterns", f));
  }
}

TEST(DrawingGoldenTest, EdgesOfFramesPaintedRectanglesAndEllipses) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    testing::LayerSession layer(f.format);
    BitmapPort port(64, 20);
    {
      Drawing drawing(port);
      // Starts from copy mode and the solid pattern, so the frame and the painted rectangle do not
      // depend on earlier state.
      ResetDrawingMode();
      SetForeColor(testing::kRed);
      SetBackColor(testing::kWhiteColor);
      FrameRect({2, 2, 14, 12});
      PaintRect({16, 2, 28, 12});
      SetPenPattern(kPatternCheckerboard);
      DrawEllipse({30, 2, 44, 16});
      SetPenSize(2, 2);
      SetForeColor(kGreen);
      FrameRect({46, 2, 60, 18});
      // Erases well within the frame, four pixels in from its bounds, so the two-pixel edge must
      // come through untouched.
      EraseRect({50, 6, 56, 14});
    }
    ExpectImage(port.Read(), Golden("shapes", f));
  }
}

TEST(DrawingGoldenTest, MarchingAntsInBothPhases) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    testing::LayerSession layer(f.format);
    BitmapPort port(24, 10);
    {
      Drawing drawing(port);
      SetForeColor(testing::kBlackColor);
      SetBackColor(testing::kWhiteColor);
      for (std::int16_t phase : {0, 1}) {
        // The phase has to be set before the mode, since SetTransferMode picks the raster
        // operation from the phase it finds.
        SetMarchingAntsPhase(phase);
        SetTransferMode(kModeMarchingAnts);
        // Phase 0 draws its own line at y = 2 and phase 1 at y = 5, which leaves y = 8 for the
        // line both share.
        const int y = 2 + 3 * phase;
        PenMoveTo(2, y);
        PenLineTo(22, y);
        // The same line in both phases, one after the other: the ants move.
        PenMoveTo(2, 8);
        PenLineTo(22, 8);
      }
      SetMarchingAntsPhase(0);
    }
    ExpectImage(port.Read(), Golden("marching_ants", f));
  }
}

TEST(DrawingGoldenTest, TheInvertingModeRestoresOnASecondPass) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    testing::LayerSession layer(f.format);
    BitmapPort port(32, 16);
    {
      Drawing drawing(port);
      SetForeColor(testing::kBlue);
      PaintRect({0, 0, 16, 16});
      SetForeColor(testing::kRed);
      PaintRect({16, 0, 32, 16});
    }
    const w16::testing::Image before = port.Read();
    // Each call opens a Drawing of its own, so the second pass sets up its state afresh. The
    // rectangle from x = 4 to 28 crosses the border at 16, so blue and red are both inverted.
    auto invert = [&] {
      Drawing drawing(port);
      SetForeColor(testing::kBlackColor);
      SetTransferMode(kModeInvert);
      PaintRect({4, 4, 28, 12});
      FrameRect({2, 2, 30, 14});
    };
    invert();
    ExpectImage(port.Read(), Golden("invert", f));
    invert();
    EXPECT_EQ(port.Read().pixels, before.pixels);
  }
}

TEST(DrawingGoldenTest, TextInTheProgramsFonts) {
  for (const GoldenFormat& f : kGoldenFormats) {
    SCOPED_TRACE(f.name);
    testing::LayerSession layer(f.format);
    // Seven text rows of 16 pixels, then 20 more for the larger glyphs that start at y = 114.
    BitmapPort port(96, 7 * 16 + 20);
    {
      Drawing drawing(port);
      SetForeColor(testing::kBlackColor);
      SetBackColor(testing::kWhiteColor);
      SetTextMode(kTextTransparent);
      for (std::int16_t n = 1; n <= 7; ++n) {
        SetFont(n, 9, n == 5 ? kStyleBold : 0);
        const std::string text = "Font " + std::to_string(n) + " Ag";
        DrawTextAt(text.c_str(), 0, static_cast<int>(text.size()), {2, static_cast<std::int16_t>((n - 1) * 16)});
      }
      SetFont(125, 16, 0);
      SetForeColor(testing::kRed);
      DrawChar('A', {2, 7 * 16 + 2});
      SetTextMode(1);
      // Starts at index 1 and takes two characters, so "A?" is drawn and the leading x must not
      // appear.
      DrawTextAt("xA?", 1, 2, {24, 7 * 16 + 2});
    }
    ExpectImage(port.Read(), Golden("text", f));
  }
}

}  // namespace
}  // namespace qc
