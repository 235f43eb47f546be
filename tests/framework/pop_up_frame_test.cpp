// The pop-up frames: the plain frame erased or painted inside its black
// outline, the raised frame's face and four edges, and the style switch
// that chooses the raised frame on displays deeper than 2 bits.
#include "framework/pop_up_frame.h"

#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "framework/drawing.h"
#include "port_fixture.h"
#include "w16test/image.h"

namespace qc {
namespace {

using testing::BitmapPort;
using testing::Drawing;
using testing::LayerSession;

constexpr w16::COLORREF kBlack = w16::RGB(0, 0, 0);
constexpr w16::COLORREF kWhite = w16::RGB(255, 255, 255);

w16::COLORREF At(BitmapPort& port, int x, int y) { return w16::GetPixel(port.dc, x, y); }

TEST(PopUpFrameTest, ThePlainFrameIsOnePixelLargerAtTheLeftAndTopAndOutlinedInBlack) {
  LayerSession layer;
  for (const std::int16_t flag : {kPopUpFrameErase, kPopUpFramePaint}) {
    SCOPED_TRACE(flag);
    BitmapPort port(20, 20);
    Drawing drawing(port);
    // Red around, blue as the current colour and white for erasing: each pixel tells whether it
    // was left alone, painted or erased.
    SetForeColor({0xFFFF, 0, 0});
    const ScreenRect all{0, 0, 20, 20};
    PaintRect(all);
    SetForeColor({0, 0, 0xFFFF});
    DrawPopUpFrame({5, 5, 15, 15}, flag);
    const w16::COLORREF inside = flag == kPopUpFramePaint ? w16::RGB(0, 0, 255) : kWhite;
    // The outline runs along columns 4 and 14 and rows 4 and 14. Left and top lie one pixel
    // outside the rectangle, while right and bottom take its own last pixels, as 15 is exclusive;
    // the inside is left with 5 to 13.
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{14, 4}, std::pair{4, 14}, std::pair{14, 14}, std::pair{9, 4}})
      EXPECT_EQ(At(port, x, y), kBlack) << x << ", " << y;
    EXPECT_EQ(At(port, 5, 5), inside);
    EXPECT_EQ(At(port, 13, 13), inside);
    EXPECT_EQ(At(port, 3, 3), w16::RGB(255, 0, 0)) << "nothing outside";
    EXPECT_EQ(At(port, 15, 15), w16::RGB(255, 0, 0));
  }
}

TEST(PopUpFrameTest, TheRaisedFrameFillsItsFaceAndDrawsEachEdgeInItsColour) {
  LayerSession layer;
  BitmapPort port(20, 20);
  Drawing drawing(port);
  // The order is face, top, right, bottom, left, as the samples below show. Each edge has a
  // different colour, so swapped edges cannot pass.
  const PopUpFrameColors colors{{0xC000, 0xC000, 0xC000},
                                {0xFF00, 0, 0},
                                {0, 0xFF00, 0},
                                {0, 0, 0xFF00},
                                {0xFF00, 0xFF00, 0}};
  DrawPopUpTriangle({5, 5, 15, 15}, colors);
  EXPECT_EQ(At(port, 4, 4), kBlack);
  EXPECT_EQ(At(port, 14, 14), kBlack);
  EXPECT_EQ(At(port, 9, 9), w16::RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(port, 9, 6), w16::RGB(0xFF, 0, 0)) << "top";
  EXPECT_EQ(At(port, 13, 9), w16::RGB(0, 0xFF, 0)) << "right";
  EXPECT_EQ(At(port, 9, 13), w16::RGB(0, 0, 0xFF)) << "bottom";
  EXPECT_EQ(At(port, 6, 9), w16::RGB(0xFF, 0xFF, 0)) << "left";
  EXPECT_EQ(At(port, 3, 3), kWhite);
}

TEST(PopUpFrameTest, TheSwitchChoosesTheRaisedFrameAbove2Bits) {
  EXPECT_EQ(PopUpStyleOn(), 1) << "on from the start";
  // Depth 2 itself still gets the plain frame; 4 is the first tried here that gets the raised one.
  for (const std::int16_t depth : {1, 2, 4, 8, 32}) EXPECT_EQ(RaisedPopUpFrame(depth), depth > 2) << depth;
  // The setter returns the previous setting, hence 1 here and 0 below. The setting outlives the
  // call, so the second one also turns the style on again for whatever runs later in the process.
  EXPECT_EQ(SetPopUpStyle(0), 1);
  EXPECT_FALSE(RaisedPopUpFrame(32));
  EXPECT_EQ(SetPopUpStyle(1), 0);
  EXPECT_TRUE(RaisedPopUpFrame(32));
}

}  // namespace
}  // namespace qc
