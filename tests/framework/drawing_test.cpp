// The drawing layer's state on the current DC: transfer modes and pens,
// patterns and their brushes, colours, the rules while no DC is current, and
// the GDI objects it makes.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "port_fixture.h"

namespace qc {
namespace {

using testing::BitmapPort;
using testing::Drawing;
using testing::LayerSession;

// Finds the selected object by swapping: SelectObject hands back what it replaces, so a stock
// object goes in, the answer comes out, and the second call restores it. The stock index must name
// the same kind of object as Handle, or the swap would hit another slot of the DC.
template <typename Handle>
Handle Selected(w16::HDC dc, int stockIndex) {
  Handle stock{w16::HandleWord(w16::GetStockObject(stockIndex))};
  Handle current = w16::SelectObject(dc, stock);
  w16::SelectObject(dc, current);
  return current;
}

// Returns the pen's description by value, so it can still be read after the layer has replaced the
// pen.
w16::LOGPEN CurrentPen(w16::HDC dc) {
  w16::LOGPEN pen{};
  w16::GetObject(Selected<w16::HPEN>(dc, w16::NULL_PEN), sizeof pen, &pen);
  return pen;
}

// The handle still belongs to whoever selected it. The tests compare it to see whether the brush
// was replaced and must not delete it.
w16::HBRUSH CurrentBrush(w16::HDC dc) { return Selected<w16::HBRUSH>(dc, w16::NULL_BRUSH); }

TEST(DrawingLayerTest, TransferModesSetTheMixAndThePenStyle) {
  struct Case {
    std::int16_t mode;
    std::int16_t antsPhase;
    int rop2;
    int penStyle;
  };
  // Only mode 8 appears in both phases with different mixes, XOR for 0 and NOTXOR for 1. The
  // numbers 0 and 42 draw as plain copy, and 42 runs in phase 1 to show that the phase does not
  // matter there.
  const Case cases[] = {
      {1, 0, w16::R2_NOTXORPEN, w16::PS_SOLID},   {2, 0, w16::R2_COPYPEN, w16::PS_SOLID},
      {3, 0, w16::R2_MERGEPENNOT, w16::PS_SOLID}, {4, 0, w16::R2_COPYPEN, w16::PS_SOLID},
      {7, 0, w16::R2_COPYPEN, w16::PS_SOLID},     {8, 0, w16::R2_XORPEN, w16::PS_DOT},
      {8, 1, w16::R2_NOTXORPEN, w16::PS_DOT},     {9, 0, w16::R2_NOTXORPEN, w16::PS_SOLID},
      {0, 0, w16::R2_COPYPEN, w16::PS_SOLID},     {42, 1, w16::R2_COPYPEN, w16::PS_SOLID},
  };
  LayerSession layer;
  BitmapPort port(16, 16);
  Drawing drawing(port);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetMarchingAntsPhase(c.antsPhase);
    SetTransferMode(c.mode);
    // Starts at a value no case uses, so a GetPenMode that wrote nothing would be caught. The mode
    // must come back as it was given, even 42, which draws like copy.
    std::int16_t mode = -1;
    GetPenMode(&mode);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(w16::GetROP2(port.dc), c.rop2);
    EXPECT_EQ(CurrentPen(port.dc).lopnStyle, static_cast<w16::UINT>(c.penStyle));
  }
  SetMarchingAntsPhase(0);
  const std::int16_t merge = 3;
  SetPenModeFrom(&merge);
  EXPECT_EQ(w16::GetROP2(port.dc), w16::R2_MERGEPENNOT);
  ResetDrawingMode();
  EXPECT_EQ(w16::GetROP2(port.dc), w16::R2_COPYPEN);
  EXPECT_EQ(CurrentPattern(), kPatternSolid);
}

TEST(DrawingLayerTest, ColoursAndPenSizeReachTheDC) {
  LayerSession layer;
  BitmapPort port(16, 16);
  Drawing drawing(port);
  // Each 16-bit channel is cut to its high byte, not rounded: 0x12FF becomes 0x12, although its
  // low byte is at the maximum.
  SetForeColor({0x12FF, 0x3400, 0x56AA});
  SetBackColor({0xAB00, 0xCD00, 0xEF00});
  EXPECT_EQ(w16::GetTextColor(port.dc), w16::PALETTERGB(0x12, 0x34, 0x56));
  EXPECT_EQ(w16::GetBkColor(port.dc), w16::PALETTERGB(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(CurrentPen(port.dc).lopnColor, w16::PALETTERGB(0x12, 0x34, 0x56));
  SetPenSize(3, 3);
  EXPECT_EQ(CurrentPen(port.dc).lopnWidth.x, 3);
  SetTextMode(kTextTransparent);
  EXPECT_EQ(w16::GetBkMode(port.dc), w16::TRANSPARENT);
  SetTextMode(1);
  EXPECT_EQ(w16::GetBkMode(port.dc), w16::OPAQUE);
}

TEST(DrawingLayerTest, WithoutACurrentDCNothingIsDrawnAndOnlyPatternAndSizeAreKept) {
  LayerSession layer;
  BitmapPort port(16, 16);
  {
    Drawing drawing(port);
    // Gives the layer a known mode and colour while a DC is current; the checks below tell these
    // from what is set after the Drawing has ended.
    SetTransferMode(kModeCopy);
    SetForeColor(testing::kRed);
  }
  ASSERT_TRUE(w16::IsNull(CurrentDC()));
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternCheckerboard);
  SetPenSize(4, 4);
  SetForeColor(testing::kBlue);
  PaintRect({0, 0, 16, 16});
  FrameRect({0, 0, 16, 16});
  DrawEllipse({0, 0, 16, 16});
  EraseRect({0, 0, 16, 16});
  PenMoveTo(0, 0);
  PenLineTo(15, 15);
  DrawTextAt("abc", 0, 3, {0, 0});
  // There is no DC to measure the text with, so the width is 0 rather than an error.
  EXPECT_EQ(TextWidth("abc", 0, 3), 0);

  std::int16_t mode = -1;
  GetPenMode(&mode);
  EXPECT_EQ(mode, kModeCopy) << "the mode is not remembered";
  EXPECT_EQ(CurrentPattern(), kPatternCheckerboard) << "the pattern is";
  const w16::testing::Image image = port.Read();
  // The port starts out white, so one pixel of another colour would mean that a call above had
  // reached the bitmap.
  for (std::uint32_t pixel : image.pixels) ASSERT_EQ(pixel, w16::RGB(255, 255, 255));

  // The colour set without a DC was not kept: the next pen takes red.
  Drawing drawing(port);
  SetForeColor(testing::kRed);
  SetPenSize(1, 1);
  EXPECT_EQ(CurrentPen(port.dc).lopnColor, w16::PALETTERGB(0xFF, 0, 0));
}

TEST(DrawingLayerTest, APatternIsRebuiltOnlyWhenItChangesOrItsDotMoves) {
  LayerSession layer;
  BitmapPort port(16, 16);
  Drawing drawing(port);
  SetPenPattern(kPatternLight);
  const w16::HBRUSH light = CurrentBrush(port.dc);
  SetPenPattern(kPatternLight);
  EXPECT_EQ(CurrentBrush(port.dc), light);
  // Moving the dot resets the current pattern to -1, even while another pattern is in use. Without
  // that, asking for the same number again would take the shortcut checked above and keep the old
  // brush.
  SetDotPatternOrigin(1, 1);
  EXPECT_EQ(CurrentPattern(), -1);
  SetPenPattern(kPatternLight);
  EXPECT_NE(CurrentBrush(port.dc), light);
}

// Drawing sets its colour over and over; the brush and pen stay while they
// still draw it, and one another user of the DC put in its place is replaced.
TEST(DrawingLayerTest, AColourSetAgainKeepsItsBrushAndPenUntilAnotherTakesTheirPlace) {
  struct Case {
    const char* name;
    std::int16_t pattern;
    bool brushFollowsColour;  // a solid brush holds its colour; a pattern brush takes the DC's
  };
  constexpr std::int16_t kWithoutPattern = 7;  // past the table: a solid brush
  const Case cases[] = {{"a number without a pattern", kWithoutPattern, true}, {"the solid pattern", kPatternSolid, false}};
  LayerSession layer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapPort port(16, 16);
    Drawing drawing(port);
    SetPenPattern(c.pattern);
    SetForeColor(testing::kRed);
    const w16::HBRUSH brush = CurrentBrush(port.dc);
    const w16::HPEN pen = Selected<w16::HPEN>(port.dc, w16::NULL_PEN);
    // The same colour a second time must give back the same handles, which shows that no new
    // objects were made.
    SetForeColor(testing::kRed);
    EXPECT_EQ(CurrentBrush(port.dc), brush);
    EXPECT_EQ(Selected<w16::HPEN>(port.dc, w16::NULL_PEN), pen);

    SetForeColor(testing::kBlue);
    // Compares two truth values, so one line covers both cases: the solid brush must have changed
    // with the colour, and the pattern brush must still be the same object.
    EXPECT_EQ(CurrentBrush(port.dc) != brush, c.brushFollowsColour);
    // A pen carries its own colour, so it has to be replaced in both cases, whatever the brush
    // does.
    EXPECT_NE(Selected<w16::HPEN>(port.dc, w16::NULL_PEN), pen);
    // Paints the left half before the other user steps in. The right half follows afterwards, and
    // the image check at the end wants both in the same blue.
    PaintRect({0, 0, 8, 16});

    // Another user of the DC selects its own; the same colour set again
    // brings the layer's back.
    w16::SelectObject(port.dc, w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::WHITE_BRUSH))});
    w16::SelectObject(port.dc, w16::HPEN{w16::HandleWord(w16::GetStockObject(w16::WHITE_PEN))});
    // Blue is already the layer's colour, so comparing colours alone would find nothing to do. The
    // layer has to notice that the DC now holds other objects.
    SetForeColor(testing::kBlue);
    EXPECT_EQ(CurrentPen(port.dc).lopnColor, w16::PALETTERGB(0, 0, 0xFF));
    PaintRect({8, 0, 16, 16});
    PenMoveTo(0, 15);
    // Draws over the bottom row with the pen, which would turn white if the foreign pen were still
    // selected. LineTo leaves out its end point, so 16 is needed to reach x = 15.
    PenLineTo(16, 15);
    const w16::testing::Image image = port.Read();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(image.At(x, y), w16::RGB(0, 0, 255)) << x << ", " << y;
  }
}

TEST(DrawingLayerTest, TheDotOfTheDotPatternFollowsItsOriginAlsoBelowZero) {
  struct Case {
    std::int16_t x, y;
    int column, row;  // where the dot lands in every 8 x 8 cell
  };
  // The dot lands at 7 minus the origin, wrapped into 0 to 7. For {-9, 10} the column is 16, which
  // wraps to 0, and the row is -3, which wraps to 5; a plain % would leave -3 negative.
  const Case cases[] = {
      {0, 7, 7, 0}, {-1, -1, 0, 0}, {3, 2, 4, 5}, {-9, 10, 0, 5}, {8, 0, 7, 7}, {-8, -8, 7, 7},
  };
  LayerSession layer;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    BitmapPort port(16, 16);
    Drawing drawing(port);
    SetForeColor(testing::kBlackColor);
    SetBackColor(testing::kWhiteColor);
    SetDotPatternOrigin(c.x, c.y);
    SetPenPattern(kPatternDot);
    PaintRect({0, 0, 16, 16});
    const w16::testing::Image image = port.Read();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The port is two cells wide and two high, so the dot must show up four times and nowhere
        // else.
        const bool dot = x % 8 == c.column && y % 8 == c.row;
        ASSERT_EQ(image.At(x, y), dot ? 0u : w16::RGB(255, 255, 255)) << x << ", " << y;
      }
  }
}

TEST(DrawingLayerTest, ManyColourAndPatternChangesLeakNoGdiObjects) {
  LayerSession layer;
  BitmapPort port(16, 16);
  {
    Drawing drawing(port);
    // Far more than the handle range holds: every object the layer makes
    // must be given back.
    for (int i = 0; i < 30000; ++i) {
      SetForeColor({static_cast<std::uint16_t>(i * 7), static_cast<std::uint16_t>(i), 0});
      SetPenPattern(static_cast<std::int16_t>(i % 7 + 1));
      // Of the multiples of 5, even ones choose the ants and odd ones copy: 0 ants, 5 copy, 10
      // ants. The pen style therefore keeps changing as well.
      if (i % 5 == 0) SetTransferMode(static_cast<std::int16_t>(i % 2 == 0 ? kModeMarchingAnts : kModeCopy));
      if (i % 11 == 0) SetDotPatternOrigin(static_cast<std::int16_t>(i), static_cast<std::int16_t>(-i));
    }
  }
  // The leak shows up here: had the loop used up the handles, this pen could not be made and would
  // come back null.
  const w16::HPEN pen = w16::CreatePen(w16::PS_SOLID, 1, 0);
  EXPECT_FALSE(w16::IsNull(pen));
  w16::DeleteObject(pen);
}

TEST(DrawingLayerTest, StartUpRunsTheRegionModuleAndRecordsTheDisplay) {
  // Static counters can be used by lambdas without a capture, which lets those convert to plain
  // function pointers. They are zeroed separately so that a repeated run of the test starts
  // afresh.
  static int started, stopped;
  started = stopped = 0;
  // The hooks must be in place before the session is built, because its construction runs the
  // first and its destruction the second.
  SetRegionModuleHooks([] { ++started; }, [] { ++stopped; });
  {
    LayerSession layer(w16::testing::ScreenFormat::Index8);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(DisplayCaps().canBitBlt);
    EXPECT_TRUE(DisplayCaps().hasPalette);
    EXPECT_EQ(DisplayCaps().sizePalette, 256);
    EXPECT_EQ(ScreenDepth(), 8);
    EXPECT_FALSE(w16::IsNull(ProgramPalette()));
  }
  EXPECT_EQ(stopped, 1);
  // Takes the hooks out before the next session starts, so the counters are not touched again.
  SetRegionModuleHooks(nullptr, nullptr);
  {
    LayerSession layer(w16::testing::ScreenFormat::Planar4, false);
    EXPECT_FALSE(DisplayCaps().canBitBlt);
    EXPECT_FALSE(DisplayCaps().hasPalette);
    EXPECT_EQ(DisplayCaps().sizePalette, 0);
    EXPECT_EQ(ScreenDepth(), 4);
  }
}

}  // namespace
}  // namespace qc
