/*
 * Checks off-screen ports against a harness screen: how their bitmaps are sized, kept and refused,
 * where the row table points in each pixel format, and which rasterizer a format gets. A test
 * opens a ScreenSession before it makes a port, and the port goes first at the end, because the
 * session's destructor shuts the drawing layer down. Several tests also read state that ports
 * share, namely the direct target, the back buffer and the current DC, before and after a step to
 * see which port holds it.
 */
#include "framework/offscreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "offscreen_fixture.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::ScreenSession;
using testing::ScreenSetup;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// A create that fails is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the port is handed back either way.
std::unique_ptr<Q_Offscreen> MakeOffscreen(const ScreenRect& rect, const RGBColor* fill = nullptr) {
  auto port = std::make_unique<Q_Offscreen>();
  EXPECT_EQ(OffscreenCreate(*port, rect, kDepthFromPort, fill, nullptr), 0);
  return port;
}

// The structure starts zeroed, so a failed GetObject gives sizes of 0 to the caller's comparisons
// instead of stray values.
w16::BITMAP BitmapOf(const Q_Offscreen& port) {
  w16::BITMAP bm{};
  EXPECT_NE(w16::GetObject(port.bitmap, sizeof bm, &bm), 0);
  return bm;
}

TEST(OffscreenResize, BitmapIsEightWiderRoundedTo32AndAtLeastOneRow) {
  ScreenSession screen;
  struct Case {
    std::int16_t width, height;
    int bitmapWidth, bitmapHeight;
  };
  // Eight is added before rounding up: 24 + 8 = 32 stays at 32, 25 + 8 = 33 goes to 64, and 100 +
  // 8 = 108 goes to 128. Width 0 still gives 32 pixels and height 0 still gives one row.
  const Case cases[] = {
      {0, 10, 32, 10}, {1, 10, 32, 10}, {24, 10, 32, 10}, {25, 10, 64, 10},
      {56, 10, 64, 10}, {100, 10, 128, 10}, {10, 0, 32, 1},
  };
  // One port goes through all the cases, growing and shrinking, so a result must not depend on the
  // size before it.
  auto port = MakeOffscreen({0, 0, 8, 8});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    // The origin is kept in the placement, not in the bounds.
    const ScreenRect rect{5, 7, static_cast<std::int16_t>(5 + c.width), static_cast<std::int16_t>(7 + c.height)};
    ASSERT_EQ(OffscreenResize(*port, rect, 0), 0);
    const w16::BITMAP bm = BitmapOf(*port);
    EXPECT_EQ(bm.bmWidth, c.bitmapWidth);
    EXPECT_EQ(bm.bmHeight, c.bitmapHeight);
    EXPECT_EQ(port->width, c.bitmapWidth);
    EXPECT_EQ(port->height, c.bitmapHeight);
    // Bounds keep the size asked for, even an empty one, while width and height are those of the
    // larger bitmap.
    EXPECT_EQ(port->bounds, (ScreenRect{0, 0, c.width, c.height}));
    EXPECT_EQ(port->placement, rect);
    EXPECT_EQ(port->drawable, 1);
    EXPECT_EQ(port->rowArray->ArrayCount(), c.bitmapHeight);
  }
}

TEST(OffscreenResize, APaneSizeSeenLatelyTakesItsBitmapBackAndFewAreKept) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 8, 8});
  const auto resize = [&port](std::int16_t width, std::int16_t height) {
    EXPECT_EQ(OffscreenResize(*port, {0, 0, width, height}, 0), 0);
    return port->bitmap;
  };
  // A view and its two rulers drawing in turn through one back buffer.
  const w16::HBITMAP view = resize(1024, 768);
  // Once rounded, this is 1056 wide like the view's bitmap (1024 + 8 and 1045 + 8 both round up to
  // 1056), so only the height tells the two apart.
  const w16::HBITMAP across = resize(1045, 21);
  const w16::HBITMAP down = resize(21, 789);
  EXPECT_EQ(resize(1024, 768), view);
  EXPECT_EQ(resize(1045, 21), across);
  EXPECT_EQ(resize(21, 789), down);
  // The row array has to follow the bitmap that was taken back: 789 rows, not the 21 of the resize
  // before.
  EXPECT_EQ(port->rowArray->ArrayCount(), 789);
  // Four other sizes later the view's bitmap is gone: a new one is made.
  for (std::int16_t side = 100; side < 500; side += 100) resize(side, side);
  // The loop ends with 400 as the current size. With at most three spares beside it, 300, 200 and
  // 100 push out the view's bitmap and those of both rulers.
  EXPECT_LE(port->spareBitmaps.size(), 3u);
  w16::BITMAP bm{};
  EXPECT_EQ(w16::GetObject(view, sizeof bm, &bm), 0);
  // The handle is copied out now because the list of spares goes away with the port.
  const w16::HBITMAP spare = port->spareBitmaps.back();
  port.reset();
  EXPECT_EQ(w16::GetObject(spare, sizeof bm, &bm), 0) << "a spare outlived its port";
}

TEST(OffscreenResize, RefusedForADeviceAndWhileLocked) {
  ScreenSession screen;
  Q_Offscreen* device = FirstScreenDevice();
  ASSERT_NE(device, nullptr);
  const ScreenRect deviceBounds = device->bounds;
  EXPECT_EQ(OffscreenResize(*device, {0, 0, 10, 10}, 0), -1);
  EXPECT_EQ(device->bounds, deviceBounds);

  auto port = MakeOffscreen({0, 0, 40, 20});
  const w16::HBITMAP bitmap = port->bitmap;
  // The table's address is compared later, since a drawing pass holding it would be left with
  // stale rows if a resize replaced it.
  std::uint8_t* const* rows = port->rowTable;
  port->Lock();
  EXPECT_EQ(OffscreenResize(*port, {0, 0, 400, 300}, 0), -1);
  port->Unlock();
  // Nothing changed under the drawing pass, and no alert was shown.
  EXPECT_EQ(port->bitmap, bitmap);
  EXPECT_EQ(port->rowTable, rows);
  EXPECT_EQ(port->bounds, (ScreenRect{0, 0, 40, 20}));
  EXPECT_TRUE(w16::testing::ShownMessageBoxes().empty());
  // The same request succeeds once unlocked, so the lock alone caused the refusal.
  EXPECT_EQ(OffscreenResize(*port, {0, 0, 400, 300}, 0), 0);
}

TEST(OffscreenResize, ABitmapThatCannotBeMadePublishesNoRowTable) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 40, 20});
  ASSERT_EQ(CurrentDirectTarget().port, port.get());
  ASSERT_EQ(port->directAccess, 1);
  // The next bitmap creation fails. The port has a 64 x 20 bitmap, which cannot serve 400 x 300,
  // so the resize has to ask for a new one.
  w16::testing::FailNthGdiCreation(w16::testing::GdiCreation::Bitmap, 1);
  EXPECT_EQ(OffscreenResize(*port, {0, 0, 400, 300}, 0), -1);
  EXPECT_TRUE(w16::IsNull(port->bitmap));
  EXPECT_EQ(port->directAccess, 0);
  EXPECT_EQ(port->rowTable, nullptr);
  // The shared target must drop the table as well as the port, or a drawer going through it would
  // write to rows of a bitmap the port no longer holds.
  EXPECT_EQ(CurrentDirectTarget().rowTable, nullptr);
  EXPECT_EQ(CurrentDirectTarget().directAccess, 0);
  // The port still draws through GDI and resizes again once bitmaps come.
  EXPECT_EQ(OffscreenResize(*port, {0, 0, 64, 16}, 0), 0);
  EXPECT_EQ(port->directAccess, 1);
}

TEST(OffscreenCreate, FailsWithoutADC) {
  ScreenSession screen;
  Q_Offscreen port;
  // The screen DC comes first, then the memory DC.
  w16::testing::FailNthGdiCreation(w16::testing::GdiCreation::DC, 2);
  // The port is a plain local, so its destructor also has to cope with a creation that stopped
  // half way.
  EXPECT_EQ(OffscreenCreate(port, {0, 0, 10, 10}, 8, nullptr, nullptr), -1);
}

TEST(OffscreenCreate, FillsWithTheColourAndTakesTheScreenDepth) {
  ScreenSession screen;
  const RGBColor green{0, 0xFFFF, 0};
  auto port = MakeOffscreen({0, 0, 12, 6}, &green);
  // MakeOffscreen passes kDepthFromPort, so the 32 comes from the default Rgb32 screen.
  EXPECT_EQ(port->depth, 32);
  EXPECT_EQ(port->kind, kPortOffscreen);
  EXPECT_EQ(port->GetPixel(0, 0), green);
  // The last pixel of a 12 x 6 port, to show that the fill reaches the far corner.
  EXPECT_EQ(port->GetPixel(11, 5), green);
  EXPECT_EQ(port->lockCount, 0);
}

TEST(OffscreenPixels, ChannelsComeBackTimes257AndWhiteOutside) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 16, 16});
  port->SetPixel(3, 4, {0x12AB, 0x3400, 0x56FF});
  // Only the high byte of a channel survives: 0x12AB is kept as 0x12 and comes back as 0x12 * 257
  // = 0x1212. The low byte is cut off, not rounded, so 0x56FF gives 0x5656.
  EXPECT_EQ(port->GetPixel(3, 4), (RGBColor{0x1212, 0x3434, 0x5656}));
  EXPECT_EQ(port->GetPixel(-1, 0), kWhite);
  EXPECT_EQ(port->GetPixel(0, 5000), kWhite);
}

// The byte range of pixel x within one plane row.
struct ByteSpan {
  int first, count;
};
// Below 8 bits a pixel shares its byte with others, so the count is 1 where bits / 8 would give 0.
// Pixel 9 is in byte 1 at 1 bit, in byte 4 at 4 bits, and in bytes 36 to 39 at 32 bits.
ByteSpan PixelBytes(const Q_Offscreen& port, int x) {
  const int bits = port.bitsPerPixel;
  if (bits < 8) return {x * bits / 8, 1};
  return {x * bits / 8, bits / 8};
}

TEST(RowTable, EveryRowOfEveryFormatIsWhereTheTableSays) {
  for (const auto& f : testing::kAllFormats) {
    SCOPED_TRACE(f.name);
    ScreenSetup setup;
    setup.format = f.format;
    ScreenSession screen(setup);
    auto port = MakeOffscreen({0, 0, 20, 6}, &kBlack);
    ASSERT_EQ(port->directAccess, 1);
    ASSERT_NE(port->rowTable, nullptr);
    // The planes of one row lie one after another, so a full row takes widthBytes once for each
    // plane.
    EXPECT_EQ(port->GetRowBytes(), port->widthBytes * port->planes);
    EXPECT_EQ(port->rowTable[0], port->bitsStart);
    EXPECT_EQ(port->directDepth, port->planes * port->bitsPerPixel);
    // Pixel 9 starts past byte 0 in every format, and its bytes stay clear of those of pixel 0,
    // which are overwritten further down.
    const int x = 9;
    const ByteSpan span = PixelBytes(*port, x);
    for (int row = 0; row < port->height; ++row) {
      SCOPED_TRACE(::testing::Message() << "row " << row);
      std::uint8_t* p = port->rowTable[row];
      // GDI writes where the table points: some byte of the pixel changes
      // in some plane.
      std::uint8_t before[4][4] = {};
      for (int k = 0; k < port->planes; ++k)
        for (int b = 0; b < span.count; ++b) before[k][b] = p[k * port->planeStride + span.first + b];
      port->SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(row), kWhite);
      bool changed = false;
      for (int k = 0; k < port->planes; ++k)
        for (int b = 0; b < span.count; ++b) changed |= before[k][b] != p[k * port->planeStride + span.first + b];
      EXPECT_TRUE(changed);
      // And GDI reads what is written there: all ones is white in every
      // format, in pixel 0 of every plane.
      const ByteSpan first = PixelBytes(*port, 0);
      // In formats below 8 bits this also whitens the neighbours in the same byte, which does no
      // harm as only pixel 0 is read back.
      for (int k = 0; k < port->planes; ++k)
        for (int b = 0; b < first.count; ++b) p[k * port->planeStride + b] = 0xFF;
      EXPECT_EQ(port->GetPixel(0, static_cast<std::int16_t>(row)), kWhite);
      if (row + 1 < port->height) {
        // The next row has not been written yet, so black there shows that the rows do not
        // overlap.
        EXPECT_EQ(port->GetPixel(0, static_cast<std::int16_t>(row + 1)), kBlack);
      }
    }
  }
}

TEST(RowTable, AMonochromeBitmapHasOneBitRows) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 20, 4});
  w16::HBITMAP mono = w16::CreateBitmap(20, 4, 1, 1, nullptr);
  // The bitmap must be selected into the port's DC, or GetPixel and SetPixel would work on another
  // bitmap than the row table.
  w16::HBITMAP previous = w16::SelectObject(port->dc, mono);
  ASSERT_EQ(LockBitmapBits(*port, port->dc, mono), 1);
  EXPECT_EQ(port->bitsPerPixel, 1);
  EXPECT_EQ(port->planes, 1);
  for (int row = 0; row < 4; ++row) {
    const w16::RECT all{0, 0, 20, 4};
    w16::FillRect(port->dc, &all, w16::HBRUSH{w16::HandleWord(w16::GetStockObject(w16::BLACK_BRUSH))});
    port->rowTable[row][0] = 0x80;  // pixel 0, the most significant bit
    EXPECT_EQ(port->GetPixel(0, static_cast<std::int16_t>(row)), kWhite);
    EXPECT_EQ(port->GetPixel(1, static_cast<std::int16_t>(row)), kBlack);
    port->SetPixel(8, static_cast<std::int16_t>(row), kWhite);
    // Pixel 8 is the first of the second byte, so it too is the top bit, 0x80.
    EXPECT_EQ(port->rowTable[row][1], 0x80);
  }
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  w16::SelectObject(port->dc, previous);
  w16::DeleteObject(mono);
}

TEST(RowTable, WithoutABitmapThereIsNoDirectAccess) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 20, 4});
  // The port had direct access from its creation, so the call has to clear the old table and not
  // merely decline to make one.
  EXPECT_EQ(LockBitmapBits(*port, port->dc, w16::HBITMAP{}), 0);
  EXPECT_EQ(port->directAccess, 0);
  EXPECT_EQ(port->rowTable, nullptr);
  EXPECT_EQ(port->directDepth, 0);
}

TEST(OffscreenMakeCurrent, PublishesTheGeometryWithOriginAndClip) {
  ScreenSetup setup;
  setup.format = w16::testing::ScreenFormat::Planar4;
  ScreenSession screen(setup);
  auto port = MakeOffscreen({0, 0, 50, 30});
  SetClipRect(*port, {5, 6, 40, 25});
  port->originX = 3;
  OffscreenMakeCurrent(*port);
  const DirectDrawingTarget& t = CurrentDirectTarget();
  EXPECT_EQ(t.port, port.get());
  // 50 + 8 = 58 rounds up to 64.
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.height, 30);
  EXPECT_EQ(t.planes, 4);
  EXPECT_EQ(t.bitsPerPixel, 1);
  EXPECT_EQ(t.widthBytes, port->widthBytes);
  EXPECT_EQ(t.planeStride, port->widthBytes);
  EXPECT_EQ(t.rowTable, port->rowTable);
  // The next row starts after all four planes of this one, while planeStride steps from plane to
  // plane within a row.
  EXPECT_EQ(t.rowTable[1] - t.rowTable[0], 4 * port->widthBytes);
  EXPECT_EQ(t.bitsStart, port->bitsStart);
  EXPECT_EQ(t.directAccess, 1);
  // The 3 put into the port's originX above does not reach the target.
  EXPECT_EQ(t.originX, 0);
  EXPECT_EQ(t.originY, 0);
  EXPECT_EQ(t.clip, (ScreenRect{5, 6, 40, 25}));
  EXPECT_EQ(port->rowBytes, 4 * port->widthBytes);
  // A destroyed port is withdrawn.
  port.reset();
  EXPECT_EQ(CurrentDirectTarget().port, nullptr);
}

TEST(ClipRect, StaysInsideTheBounds) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 100, 50});
  struct Case {
    ScreenRect in, out;
  };
  // A rectangle wholly outside is pinned to the corner 100, 50 and is empty. An inverted one keeps
  // its left and top, and its right and bottom are raised to them, so it is empty at 30, 20.
  const Case cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}},
      {{-5, -5, 200, 80}, {0, 0, 100, 50}},
      {{150, 60, 300, 90}, {100, 50, 100, 50}},
      {{30, 20, 10, 5}, {30, 20, 30, 20}},
  };
  for (const Case& c : cases) {
    SetClipRect(*port, c.in);
    ScreenRect clip{};
    GetClipRect(*port, &clip);
    EXPECT_EQ(clip, c.out) << c.in.left << ", " << c.in.top;
  }
  // The current port's clip is published as it changes.
  ASSERT_EQ(CurrentDirectTarget().port, port.get());
  SetClipRect(*port, {1, 2, 300, 4});
  EXPECT_EQ(CurrentDirectTarget().clip, (ScreenRect{1, 2, 100, 4}));
  // A resize to a smaller port pulls the clip in with it.
  SetClipRect(*port, {0, 0, 100, 50});
  ASSERT_EQ(OffscreenResize(*port, {0, 0, 30, 20}, 0), 0);
  EXPECT_EQ(port->clip, (ScreenRect{0, 0, 30, 20}));
}

TEST(SelectRasterizers, ChoosesTheRegisteredMemberByPlanesTimesBits) {
  struct Case {
    const char* name;
    w16::testing::ScreenFormat format;
    int member;
  };
  const Case cases[] = {
      {"planar 4", w16::testing::ScreenFormat::Planar4, 1}, {"packed 4", w16::testing::ScreenFormat::Packed4, 2},
      {"8", w16::testing::ScreenFormat::Index8, 3},         {"16", w16::testing::ScreenFormat::Rgb565, 4},
      {"24", w16::testing::ScreenFormat::Rgb24, 5},         {"32", w16::testing::ScreenFormat::Rgb32, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSetup setup;
    setup.format = c.format;
    ScreenSession screen(setup);
    // All six members are registered for each screen, so the number returned shows which was
    // picked. The session's destructor clears them before the next case.
    RegisterRasterizers(RasterFormat::Planar4, testing::StandIn<1>());
    RegisterRasterizers(RasterFormat::Packed4, testing::StandIn<2>());
    RegisterRasterizers(RasterFormat::Bits8, testing::StandIn<3>());
    RegisterRasterizers(RasterFormat::Bits16, testing::StandIn<4>());
    RegisterRasterizers(RasterFormat::Bits24, testing::StandIn<5>());
    RegisterRasterizers(RasterFormat::Bits32, testing::StandIn<6>());
    auto port = MakeOffscreen({0, 0, 40, 20});
    EXPECT_EQ(port->directReady, 1);
    EXPECT_EQ(DirectDrawingAvailable(), 1);
    EXPECT_EQ(port->colorDevice, FirstScreenDevice()->deviceColors.get());
    DynamicArray points(0, sizeof(ScreenPoint), 4);
    ASSERT_NE(CurrentRasterizers().fillPolygon, nullptr);
    EXPECT_EQ(CurrentRasterizers().fillPolygon(*port, points, nullptr, nullptr, 0, 0), c.member);
    EXPECT_EQ(OffscreenMakeCurrent(*port), 1);
  }
}

TEST(SelectRasterizers, AFormatWithoutAMemberSelectsNothing) {
  ScreenSession screen;
  RegisterRasterizers(RasterFormat::Bits8, testing::StandIn<3>());
  auto port = MakeOffscreen({0, 0, 40, 20});
  // The bits can be reached, but a 32-bit screen has no use for an 8-bit member, so the port is
  // not ready for direct drawing.
  EXPECT_EQ(port->directAccess, 1);
  EXPECT_EQ(port->directReady, 0);
  EXPECT_EQ(DirectDrawingAvailable(), 0);
  EXPECT_EQ(OffscreenMakeCurrent(*port), 0);
}

TEST(SelectRasterizers, NothingWithoutScreenDevices) {
  ScreenSetup setup;
  setup.devices = false;
  ScreenSession screen(setup);
  // The matching member is registered, which leaves the lack of screen devices as the only reason
  // for the refusal.
  RegisterRasterizers(RasterFormat::Bits32, testing::StandIn<6>());
  auto port = MakeOffscreen({0, 0, 40, 20});
  EXPECT_EQ(port->directReady, 0);
  EXPECT_EQ(port->colorDevice, nullptr);
}

// Counts its destructions, to see which port an activation destroys.
class CountedOffscreen : public Q_Offscreen {
 public:
  explicit CountedOffscreen(int* destroyed) : destroyed_(destroyed) {}
  // The count is kept by the caller and outlives the port, so it can be read after the port is
  // gone.
  ~CountedOffscreen() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(BackBuffer, ActivationDestroysThePreviousNeverItself) {
  ScreenSession screen;
  int destroyedA = 0, destroyedB = 0;
  // Plain pointers, because activating b destroys a, and an owning pointer would delete it a
  // second time.
  auto* a = new CountedOffscreen(&destroyedA);
  auto* b = new CountedOffscreen(&destroyedB);
  ASSERT_EQ(OffscreenCreate(*a, {0, 0, 10, 10}, 8, nullptr, nullptr), 0);
  ASSERT_EQ(OffscreenCreate(*b, {0, 0, 10, 10}, 8, nullptr, nullptr), 0);
  a->Activate();
  EXPECT_EQ(BackBuffer(), a);
  EXPECT_EQ(a->lockCount, 1);
  a->Activate();  // again: still the back buffer, not destroyed
  EXPECT_EQ(destroyedA, 0);
  // Each activation adds a lock, so a still holds two when b replaces it.
  EXPECT_EQ(a->lockCount, 2);
  b->Activate();
  EXPECT_EQ(destroyedA, 1);
  EXPECT_EQ(BackBuffer(), b);
  b->Deactivate();
  EXPECT_EQ(BackBuffer(), nullptr);
  EXPECT_EQ(b->lockCount, 0);
  EXPECT_EQ(destroyedB, 0);
  // Deactivate gives up the back buffer's place without destroying the port, so the test has to.
  OffscreenDestroy(b);
  EXPECT_EQ(destroyedB, 1);
}

TEST(BackBuffer, ALockedBackBufferReplacedGivesTheDrawingLayerItsDCBack) {
  ScreenSession screen;
  const w16::HDC before = CurrentDC();
  auto* a = new Q_Offscreen;
  auto* b = new Q_Offscreen;
  ASSERT_EQ(OffscreenCreate(*a, {0, 0, 10, 10}, 8, nullptr, nullptr), 0);
  ASSERT_EQ(OffscreenCreate(*b, {0, 0, 10, 10}, 8, nullptr, nullptr), 0);
  a->Activate();
  ASSERT_EQ(CurrentDC(), a->dc);
  b->Activate();  // destroys a while it is locked and current
  EXPECT_EQ(CurrentDC(), b->dc);
  b->Deactivate();
  // When b was activated the current DC was that of a, now destroyed; b must go back to the DC
  // from before both.
  EXPECT_EQ(CurrentDC(), before);
  OffscreenDestroy(b);
}

TEST(OffscreenLock, EveryLockSetsBlackOnWhiteAndTheOutermostMakesTheDCCurrent) {
  ScreenSession screen;
  auto port = MakeOffscreen({0, 0, 10, 10});
  const w16::HDC before = CurrentDC();
  port->Lock();
  EXPECT_EQ(CurrentDC(), port->dc);
  // The colours are changed between the two locks, so that the inner lock visibly resets them.
  SetForeColor({0xFFFF, 0, 0});
  SetBackColor({0, 0, 0xFFFF});
  port->Lock();
  // The mask keeps the three colour bytes and drops the top byte of the COLORREF.
  EXPECT_EQ(w16::GetTextColor(port->dc) & 0xFFFFFF, w16::RGB(0, 0, 0));
  EXPECT_EQ(w16::GetBkColor(port->dc) & 0xFFFFFF, w16::RGB(255, 255, 255));
  port->Unlock();
  EXPECT_EQ(CurrentDC(), port->dc);
  port->Unlock();
  EXPECT_EQ(CurrentDC(), before);
  // An unbalanced unlock does nothing.
  port->Unlock();
  EXPECT_EQ(port->lockCount, 0);
}

}  // namespace
}  // namespace qc
