#include "render/region.h"

#include <gtest/gtest.h>

#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "region_fixture.h"
#include "w16/mempool.h"

namespace qc {
namespace {

TEST(InitRegion, TheEdgeFormIsOnlyForTheBackBufferDrawnDirectlyWithFlashOn) {
  enum class Target { kBackBuffer, kOtherPort, kNoPort };
  struct Case {
    bool backBuffer;
    std::int16_t direct, flash;
    Target target;
    std::int16_t expectDirect;
    std::int32_t expectGrowStep;
  };
  const Case cases[] = {
      {true, 1, 1, Target::kBackBuffer, 1, 480},  // drawn straight into the back buffer
      {false, 1, 1, Target::kOtherPort, 0, 8},    // before the back buffer exists
      {false, 1, 1, Target::kNoPort, 0, 8},       // no port, no back buffer: not taken for it
      {true, 0, 1, Target::kBackBuffer, 0, 8},    // its pixel format has no rasterizers
      {true, 1, 0, Target::kBackBuffer, 0, 8},    // "Flash Graphics" off
      {true, 1, 1, Target::kOtherPort, 0, 8},     // the printed page, itself drawable directly
      {true, 1, 1, Target::kNoPort, 0, 8},        // no port to draw into
  };
  for (const Case& c : cases) {
    Q_Offscreen backBuffer;
    backBuffer.directReady = c.direct;
    Q_Offscreen page;
    page.directReady = 1;
    SetBackBuffer(c.backBuffer ? &backBuffer : nullptr);
    SetFlashGraphics(c.flash);
    const GraphicsPort* target = c.target == Target::kBackBuffer ? &backBuffer
                                 : c.target == Target::kOtherPort ? &page
                                                                  : nullptr;
    Region* region = new Region;
    ASSERT_EQ(InitRegion(region, RegionFormForPort(target)), 0);
    EXPECT_EQ(region->direct, c.expectDirect);
    EXPECT_EQ(region->ArrayGrowBy(), c.expectGrowStep);
    EXPECT_EQ(region->bounded, 0);
    EXPECT_EQ(region->ChordCount(), 0);
    EXPECT_EQ(region->chordMinX, 32000);
    EXPECT_EQ(region->chordMaxY, 32000);
    EXPECT_EQ(region->chordMaxX, -32000);
    EXPECT_EQ(region->chordMinY, -32000);
    EXPECT_EQ(region->vertices, nullptr);
    EXPECT_EQ(region->edgeLines, nullptr);
    EXPECT_EQ(region->empty, 0);
    FreeRegion(region);
    SetBackBuffer(nullptr);
  }
  SetFlashGraphics(0);
}

TEST(InitRegion, AChordArrayThatCannotBeMadeIsReported) {
  Region* region = new Region;
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(InitRegion(region, kChordForm), kArrayOutOfMemory);
  w16::HeapResetFailureInjection();
  FreeRegion(region);
}

TEST(FreeRegion, FreesEveryFormAndNull) {
  const std::size_t before = w16::HeapBytesInUse();
  // Right after InitRegion: the chord block and the object.
  Region* initialised = new Region;
  ASSERT_EQ(InitRegion(initialised, kChordForm), 0);
  FreeRegion(initialised);
  // Never initialised, with the two edge-form arrays.
  Region* edge = new Region;
  edge->vertices = new DynamicArray(3, sizeof(FixedPoint), 8);
  edge->vertices->ArrayLock();
  edge->edgeLines = new DynamicArray(3, sizeof(LineEquation), 8);
  edge->edgeLines->ArrayLock();
  FreeRegion(edge);
  // Only the second array (the first could not be made).
  Region* half = new Region;
  half->edgeLines = new DynamicArray(3, sizeof(LineEquation), 8);
  FreeRegion(half);
  FreeRegion(nullptr);
  EXPECT_EQ(w16::HeapBytesInUse(), before);
}

}  // namespace
}  // namespace qc
