// Ports: the drawing defaults around nested locks, the switches, and the
// copies between ports, plain, stretched and through a mask.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "port_fixture.h"

namespace qc {
namespace {

using testing::BitmapPort;
using testing::LayerSession;
using w16::testing::FailNthGdiCreation;
using w16::testing::GdiCreation;

// A new BitmapPort is expected to hold this colour, so the tests recognise untouched pixels by it.
constexpr w16::COLORREF kWhitePixel = w16::RGB(255, 255, 255);

// Paints on the DC directly, without locking the port. As with FillRect, right and bottom are
// exclusive: {0, 0, 2, 2} covers columns 0 and 1. The brush is never selected into the DC and can
// be deleted at once.
void Fill(BitmapPort& port, const ScreenRect& r, w16::COLORREF colour) {
  const w16::RECT rect{r.left, r.top, r.right, r.bottom};
  w16::HBRUSH brush = w16::CreateSolidBrush(colour);
  w16::FillRect(port.dc, &rect, brush);
  w16::DeleteObject(brush);
}

// Finds out what a DC has selected by swapping in a stock object, keeping the handle that
// SelectObject returns and putting it back. The stock index must be of the same kind as Handle,
// such as NULL_PEN for a pen, or another kind of object would be swapped.
template <typename Handle>
Handle Selected(w16::HDC dc, int stockIndex) {
  Handle stock{w16::HandleWord(w16::GetStockObject(stockIndex))};
  Handle current = w16::SelectObject(dc, stock);
  w16::SelectObject(dc, current);
  return current;
}

TEST(GraphicsPortTest, APortStartsWithItsKindDepthAndResolution) {
  LayerSession layer(w16::testing::ScreenFormat::Rgb24);
  // kDepthFromPort takes the depth from the screen, 24 bits in this session, and the explicit 8
  // below replaces it.
  GraphicsPort port(kPortPane, kDepthFromPort);
  EXPECT_EQ(PortGetKind(port), kPortPane);
  EXPECT_EQ(port.depth, 24);
  EXPECT_EQ(port.resolutionH, 72);
  EXPECT_EQ(port.resolutionV, 72);
  EXPECT_EQ(port.lockCount, 0);
  EXPECT_EQ(port.GetDepth(), 24);
  EXPECT_TRUE(w16::IsNull(port.GetPortDC(nullptr)));
  PortSetBounds(port, {1, 2, 3, 4});
  ScreenRect bounds{};
  port.GetBounds(&bounds);
  EXPECT_EQ(bounds, (ScreenRect{1, 2, 3, 4}));
  PortSetDepthIfBlt(port, 8);
  EXPECT_EQ(port.depth, 8);
}

TEST(GraphicsPortTest, WithoutBitTransfersThePortDepthIsZero) {
  // The false switches bit transfers off. The 24 asked for below must then end up as 0.
  LayerSession layer(w16::testing::ScreenFormat::Rgb32, false);
  GraphicsPort port(kPortPrinter, 24);
  PortSetDepthIfBlt(port, 24);
  EXPECT_EQ(port.depth, 0);
}

TEST(GraphicsPortTest, LocksSelectTheDefaultsAndNestedLocksGiveThePreviousDCBack) {
  LayerSession layer(w16::testing::ScreenFormat::Index8);
  BitmapPort outer(8, 8), inner(8, 8);
  // A pen of the test's own, so that getting it back can be told from finding the default black
  // pen.
  const w16::HPEN outerPen = w16::CreatePen(w16::PS_SOLID, 1, 0);
  const w16::HPEN originalPen = w16::SelectObject(outer.dc, outerPen);
  const w16::HFONT originalFont = Selected<w16::HFONT>(outer.dc, w16::SYSTEM_FONT);

  outer.Lock();
  EXPECT_EQ(CurrentDC(), outer.dc);
  EXPECT_EQ(Selected<w16::HPEN>(outer.dc, w16::NULL_PEN), w16::HPEN{w16::HandleWord(w16::GetStockObject(w16::BLACK_PEN))});
  EXPECT_EQ(Selected<w16::HBRUSH>(outer.dc, w16::NULL_BRUSH),
            w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::BLACK_BRUSH))});
  // Lock keeps the pen it replaced here, and Unlock selects it again.
  EXPECT_EQ(outer.savedPen, outerPen);
  SetForeColor(testing::kRed);  // the layer's own pen and brush
  // The handle is read while the lock is held, since Unlock takes this pen out of the DC and
  // deletes it.
  const w16::HPEN layerPen = Selected<w16::HPEN>(outer.dc, w16::NULL_PEN);

  inner.Lock();
  EXPECT_EQ(CurrentDC(), inner.dc);
  // Each port remembers the DC that was current when it was locked, so unlocking in reverse order
  // leads back to outer and then to none.
  EXPECT_EQ(inner.previousDC, outer.dc);
  inner.Unlock();
  EXPECT_EQ(CurrentDC(), outer.dc);

  outer.Unlock();
  EXPECT_TRUE(w16::IsNull(CurrentDC()));
  EXPECT_EQ(Selected<w16::HPEN>(outer.dc, w16::NULL_PEN), outerPen);
  EXPECT_EQ(Selected<w16::HFONT>(outer.dc, w16::SYSTEM_FONT), originalFont);
  w16::LOGPEN pen{};
  // GetObject answers 0 for a handle that no longer names an object.
  EXPECT_EQ(w16::GetObject(layerPen, sizeof pen, &pen), 0) << "the layer's pen was deleted";
  EXPECT_TRUE(w16::IsNull(outer.savedPen) && w16::IsNull(outer.savedBrush) && w16::IsNull(outer.savedFont) &&
              w16::IsNull(outer.savedPalette));
  // The test's pen leaves the DC before it is deleted.
  w16::SelectObject(outer.dc, originalPen);
  w16::DeleteObject(outerPen);
}

// The switches outlive a call, so each is expected to start at 0 and is set back to 0 for the
// tests that follow.
TEST(GraphicsPortTest, SwitchesAnswerTheirPreviousValue) {
  EXPECT_EQ(SetOutputDrawing(1), 0);
  EXPECT_EQ(OutputDrawingOn(), 1);
  EXPECT_EQ(SetOutputDrawing(0), 1);
  EXPECT_EQ(SetFlashGraphics(1), 0);
  EXPECT_EQ(FlashGraphicsOn(), 1);
  EXPECT_EQ(SetFlashGraphics(0), 1);
  EXPECT_EQ(SetDirectDrawingAvailable(1), 0);
  EXPECT_EQ(DirectDrawingAvailable(), 1);
  EXPECT_EQ(SetDirectDrawingAvailable(0), 1);
}

TEST(PortCopyTest, EqualSizesCopyAndOtherSizesStretchUnderColorOnColor) {
  LayerSession layer;
  BitmapPort source(4, 2);
  // A red left half, a blue right half, and a green bottom-right pixel.
  Fill(source, {0, 0, 2, 2}, w16::RGB(255, 0, 0));
  Fill(source, {2, 0, 4, 2}, w16::RGB(0, 0, 255));
  Fill(source, {3, 1, 4, 2}, w16::RGB(0, 255, 0));
  struct Case {
    const char* name;
    ScreenRect destination;
    int x, y;  // a destination pixel ...
    w16::COLORREF expected;  // ... and what lands there
  };
  // Doubling the width shows source column 2 at column 5 and column 3 at column 6. Halving it
  // merges blue and green into one pixel: the mode used for the copy drops the green column, while
  // BLACKONWHITE would combine the two into black.
  const Case cases[] = {
      {"equal sizes", {1, 1, 5, 3}, 4, 2, w16::RGB(0, 255, 0)},
      {"twice as wide", {0, 0, 8, 2}, 5, 0, w16::RGB(0, 0, 255)},
      {"twice as wide", {0, 0, 8, 2}, 6, 1, w16::RGB(0, 255, 0)},
      {"twice as high", {0, 0, 4, 4}, 3, 1, w16::RGB(0, 0, 255)},
      {"twice as high", {0, 0, 4, 4}, 3, 2, w16::RGB(0, 255, 0)},
      {"half as wide", {0, 0, 2, 2}, 1, 1, w16::RGB(0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapPort destination(8, 4);
    // Set to another mode than the copy needs, so that both the switch and the return to it can be
    // seen.
    w16::SetStretchBltMode(destination.dc, w16::BLACKONWHITE);
    CopyPortRect(source, destination, {0, 0, 4, 2}, c.destination);
    const w16::testing::Image image = destination.Read();
    EXPECT_EQ(image.At(c.x, c.y), c.expected);
    // The corner (7, 3) lies outside the destination of every case.
    EXPECT_EQ(image.At(7, 3), kWhitePixel) << "nothing outside the destination rectangle";
    EXPECT_EQ(w16::GetStretchBltMode(destination.dc), w16::BLACKONWHITE) << "the previous mode is back";
  }
}

TEST(PortCopyTest, TheFromFormsTakeThePortsTheOtherWayRoundWithARasterOperation) {
  LayerSession layer;
  BitmapPort source(2, 1), destination(2, 1);
  Fill(source, {0, 0, 2, 1}, w16::RGB(255, 0, 0));
  // Only the ports change places: the source rectangle still comes before the destination one.
  // Inverted red lands as cyan in column 1.
  CopyPortRectFromMode(destination, source, {0, 0, 1, 1}, {1, 0, 2, 1}, w16::NOTSRCCOPY);
  EXPECT_EQ(destination.Read().At(1, 0), w16::RGB(0, 255, 255));
  CopyPortRectFrom(destination, source, {0, 0, 1, 1}, {0, 0, 1, 1});
  EXPECT_EQ(destination.Read().At(0, 0), w16::RGB(255, 0, 0));
  // Depends on the copy before it: XOR of red with the red already there gives 0.
  CopyPortRectMode(source, destination, {0, 0, 1, 1}, {0, 0, 1, 1}, w16::SRCINVERT);
  EXPECT_EQ(destination.Read().At(0, 0), 0u);
}

TEST(PortCopyTest, AMaskedCopyShowsTheSourceOnlyWhereTheMaskIsBlack) {
  // Both kinds of mask must give the same picture.
  for (bool monochromeMask : {false, true}) {
    SCOPED_TRACE(monochromeMask ? "monochrome mask" : "colour mask");
    LayerSession layer;
    BitmapPort source(8, 8), destination(16, 8), mask(8, 8, monochromeMask);
    Fill(source, {0, 0, 8, 8}, w16::RGB(255, 0, 0));
    Fill(destination, {0, 0, 16, 8}, w16::RGB(0, 255, 0));
    Fill(mask, {0, 0, 4, 8}, 0);  // the left half black, the right half white
    // One rectangle serves source and mask alike. Black mask columns 0 to 3 let red through to
    // columns 8 to 11, and columns 12 to 15 stay green under the white half.
    CopyPortRectMaskedSame(source, destination, mask, {0, 0, 8, 8}, {8, 0, 16, 8});
    const w16::testing::Image image = destination.Read();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const w16::COLORREF expected = x >= 8 && x < 12 ? w16::RGB(255, 0, 0) : w16::RGB(0, 255, 0);
        ASSERT_EQ(image.At(x, y), expected) << x << ", " << y;
      }
  }
}

TEST(PortCopyTest, AMaskedCopyWithoutItsWorkBitmapsDrawsNothingAndFreesWhatItMade) {
  // When the second creation fails the first bitmap already exists and has to be freed, so both
  // points of failure are tried.
  for (unsigned failing : {1u, 2u}) {
    SCOPED_TRACE(failing);
    LayerSession layer;
    BitmapPort source(4, 4), destination(4, 4), mask(4, 4);
    Fill(source, {0, 0, 4, 4}, w16::RGB(255, 0, 0));
    Fill(mask, {0, 0, 4, 4}, 0);
    // More rounds than the DC handles could hold were the memory DCs kept.
    for (int round = 0; round < 5000; ++round) {
      // Set after the ports have made their own bitmaps, so the failure falls on those of the
      // copy.
      FailNthGdiCreation(GdiCreation::Bitmap, failing);
      CopyPortRectMasked(source, destination, mask, {0, 0, 4, 4}, {0, 0, 4, 4}, {0, 0, 4, 4});
    }
    FailNthGdiCreation(GdiCreation::Bitmap, 0);
    // The mask is black all over, so a copy that went through would have turned every pixel red.
    for (std::uint32_t pixel : destination.Read().pixels) ASSERT_EQ(pixel, kWhitePixel);
    // Still getting a DC shows that the rounds have not used up the handles.
    const w16::HDC dc = w16::CreateCompatibleDC(w16::HDC{});
    EXPECT_FALSE(w16::IsNull(dc));
    w16::DeleteDC(dc);
  }
}

}  // namespace
}  // namespace qc
