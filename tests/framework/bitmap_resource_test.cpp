/*
 * Checks how a bitmap resource becomes an offscreen, is drawn scaled, and acts as a picture port
 * that sends drawing elsewhere. The fixture opens a session over a table with one hand-written
 * 24-bit picture, and starts the drawing layer inside it. Pixel tests compare what arrives in an
 * offscreen with the colours of that picture. The picture port tests follow Activate and
 * Deactivate through shared state: the work port, the back buffer, the current DC and the lock
 * counts.
 */
#include "framework/bitmap_resource.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "w16/resource_table.h"
#include "w16test/session.h"

namespace qc {
namespace {

constexpr w16::HINSTANCE kProgram{0xF800};
constexpr std::int16_t kPictureId = 300;

// A packed DIB, 4 x 2 at 24 bits, bottom row first, each row padded to 12
// bytes: the top row red, green, blue, white; the bottom row black.
constexpr w16::BYTE kPicture[40 + 2 * 12] = {
    40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // bottom row: black
    0,  0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255,  // top row: blue green red order per pixel
};
// The table holds the picture under id 300 alone, so 301 serves as the missing resource.
const w16::ResourceEntry kEntries[] = {
    {w16::RT_BITMAP, w16::MAKEINTRESOURCE(kPictureId), kPicture, sizeof kPicture},
};
const w16::ResourceTable kTable{kEntries, 1};

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack{0, 0, 0};

class BitmapResourceTest : public ::testing::Test {
 protected:
  // The session is a member and so exists before the layer starts in this body; the destructor
  // shuts the layer down before the session goes.
  BitmapResourceTest() : session_(Options()) { InitDrawingLayer(kProgram); }
  ~BitmapResourceTest() override {
    // A test may leave a back buffer installed, and it has to go while the drawing layer is still
    // up.
    if (BackBuffer()) OffscreenDestroy(BackBuffer());
    SetOutputDrawing(0);
    ShutdownDrawingLayer();
  }
  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions o;
    o.resources = &kTable;
    return o;
  }
  w16::testing::Session session_;
};

TEST_F(BitmapResourceTest, AnOffscreenTakesTheBitmapsSizeAndPixels) {
  // The negated id has to find the same picture. Negation promotes to int, hence the cast back to
  // keep one element type in the list.
  for (const std::int16_t id : {kPictureId, static_cast<std::int16_t>(-kPictureId)}) {
    SCOPED_TRACE(id);
    Q_Offscreen port;
    ASSERT_EQ(OffscreenFromBitmapResource(port, kProgram, id, 0), 0);
    EXPECT_EQ(port.bounds, (ScreenRect{0, 0, 4, 2}));
    // The picture has 24 bits per pixel, yet with 0 as the last argument the port records a depth
    // of 1 while its pixels keep their full colours.
    EXPECT_EQ(port.depth, 1);
    EXPECT_EQ(port.lockCount, 0);
    const RGBColor top[] = {kRed, kGreen, kBlue, kWhite};
    for (std::int16_t x = 0; x < 4; ++x) {
      EXPECT_EQ(port.GetPixel(x, 0), top[x]) << x;
      EXPECT_EQ(port.GetPixel(x, 1), kBlack) << x;
    }
  }
}

TEST_F(BitmapResourceTest, AMissingResourceCreatesNothing) {
  Q_Offscreen port;
  EXPECT_EQ(OffscreenFromBitmapResource(port, kProgram, 301, 8), -1);
  EXPECT_TRUE(w16::IsNull(port.dc));
  BitmapResource picture;
  EXPECT_EQ(LoadBitmapResource(picture, kProgram, 301), -1);
  // Set by hand after the failed load: GetBounds reports this field and needs no bitmap.
  picture.bounds = {0, 0, 7, 9};
  ScreenRect bounds{};
  picture.GetBounds(&bounds);
  EXPECT_EQ(bounds, (ScreenRect{0, 0, 7, 9}));
}

TEST_F(BitmapResourceTest, DrawsScaledOntoTheCurrentDC) {
  auto port = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*port, {0, 0, 8, 4}, kDepthFromPort, &kWhite, nullptr), 0);
  BitmapResource picture;
  ASSERT_EQ(LoadBitmapResource(picture, kProgram, kPictureId), 0);
  // DrawBitmapResource is given no port and draws on the current DC, so the port is locked around
  // it.
  port->Lock();
  DrawBitmapResource(picture, {0, 0, 8, 4});
  port->Unlock();
  // Each source pixel covers 2 x 2 here: (3, 1) comes from source (1, 0), green, and (7, 3) from
  // (3, 1) in the black bottom row.
  EXPECT_EQ(port->GetPixel(0, 0), kRed);
  EXPECT_EQ(port->GetPixel(3, 1), kGreen);
  EXPECT_EQ(port->GetPixel(7, 3), kBlack);
}

TEST_F(BitmapResourceTest, APicturePortDrawsIntoTheWorkPort) {
  auto work = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*work, {0, 0, 32, 32}, kDepthFromPort, nullptr, nullptr), 0);
  SetWorkPort(work.get());
  auto* picture = new BitmapResource;
  PicturePortInit(*picture, 0);
  EXPECT_EQ(picture->kind, kPortPicture);
  EXPECT_EQ(picture->pictureMode, kPictureMode);
  EXPECT_EQ(picture->drawable, 1);
  EXPECT_EQ(picture->resolutionH, 72);
  // Without a bitmap the activation reports it, and still draws there.
  EXPECT_EQ(picture->Activate(), -1);
  EXPECT_EQ(OutputDrawingOn(), 1);
  EXPECT_EQ(work->lockCount, 1);
  EXPECT_EQ(CurrentDC(), work->dc);
  picture->Deactivate();
  EXPECT_EQ(OutputDrawingOn(), 0);
  EXPECT_EQ(work->lockCount, 0);
  FreeBitmapResource(picture);
  work.reset();
  // Destroying the port that is the work port also clears the registration, so no dangling pointer
  // stays behind.
  EXPECT_EQ(WorkPort(), nullptr);
}

TEST_F(BitmapResourceTest, APicturePortWithTheFlagDrawsIntoAFreshBackBuffer) {
  auto* previous = new Q_Offscreen;
  ASSERT_EQ(OffscreenCreate(*previous, {0, 0, 32, 32}, kDepthFromPort, nullptr, nullptr), 0);
  SetBackBuffer(previous);
  BitmapResource picture;
  PicturePortInit(picture, kPictureIntoBackBuffer);
  // No bitmap is loaded, so size and depth are given by hand; the new back buffer takes its bounds
  // from them.
  picture.depth = 32;
  picture.bounds = {0, 0, 20, 10};
  EXPECT_EQ(picture.Activate(), 0);
  Q_Offscreen* back = BackBuffer();
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, previous);
  EXPECT_EQ(back->bounds, (ScreenRect{0, 0, 20, 10}));
  // The far corner of 20 x 10 is white, so the fresh buffer was filled before any drawing.
  EXPECT_EQ(back->GetPixel(19, 9), kWhite);
  EXPECT_EQ(back->lockCount, 1);
  picture.Deactivate();
  EXPECT_EQ(back->lockCount, 0);
  // Deactivating only unlocks the buffer; it stays installed until the fixture destroys it.
  EXPECT_EQ(BackBuffer(), back);
}

}  // namespace
}  // namespace qc
