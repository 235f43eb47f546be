/*
 * Checks the reusable buffers of the renderer and the table-based square root. The pools must be
 * set up before use and freed afterwards, which the fixture does around each test. Requests may
 * enlarge a buffer but not shrink it, and a failed request must leave the pools fit for another
 * try.
 */
#include "render/render_pools.h"

#include <gtest/gtest.h>

#include <cmath>

#include "w16/mempool.h"

namespace qc {
namespace {

class RenderPools : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitRenderPools(), 0); }
  void TearDown() override {
    // Comes first because a test that stops at a failed ASSERT may leave the injected failure
    // switched on.
    w16::HeapResetFailureInjection();
    FreeRenderPools();
  }
};

TEST_F(RenderPools, EachPoolHandsOutItsFiveBuffersInTurn) {
  ASSERT_EQ(GrowPolygonPools(3), 0);
  for (std::int16_t pool = 1; pool <= kPoolCount; ++pool) {
    void* first = NextPoolBuffer(pool);
    void* seen[kBuffersPerPool] = {first};
    for (int i = 1; i < kBuffersPerPool; ++i) {
      seen[i] = NextPoolBuffer(pool);
      for (int j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]) << "pool " << pool;
    }
    EXPECT_EQ(NextPoolBuffer(pool), first) << "pool " << pool;
  }
  // Pools are numbered from 1, unlike the buffers within them, so 0 is out of range just as 5 is.
  EXPECT_EQ(NextPoolBuffer(0), nullptr);
  EXPECT_EQ(NextPoolBuffer(5), nullptr);
}

TEST_F(RenderPools, BuffersOnlyGrow) {
  ASSERT_EQ(GrowPolygonPools(20), 0);
  ASSERT_EQ(GrowPolygonPools(10), 0);
  // Growing to 20 gives 4 * 20 = 80 entries, and the later request for 10 must not reduce them.
  for (std::int16_t pool = 1; pool <= kPoolCount; ++pool)
    for (std::int16_t b = 0; b < kBuffersPerPool; ++b) EXPECT_EQ(PoolBufferCount(pool, b), 80);

  void* scratch = GrowScratchBuffer(12);
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(GrowScratchBuffer(5), scratch);
  EXPECT_EQ(ScratchBufferCount(), 12);

  ASSERT_EQ(GrowSplitBuffers(7), 0);
  ASSERT_EQ(GrowSplitBuffers(3), 0);
  for (std::int16_t b = 0; b < kSplitBufferCount; ++b) {
    // Split buffers hold two entries per unit asked for: 2 * 7 = 14.
    EXPECT_EQ(SplitBufferCount(b), 14);
    EXPECT_NE(gSplitBufferData[b], nullptr);
  }
}

TEST_F(RenderPools, AFailedGrowthIsReportedAndKeepsTheBuffersUsable) {
  ASSERT_EQ(GrowPolygonPools(2), 0);
  ASSERT_NE(GrowScratchBuffer(4), nullptr);
  w16::HeapFailAbove(1024);
  EXPECT_EQ(GrowPolygonPools(2000), -4);
  EXPECT_EQ(GrowScratchBuffer(5000), nullptr);
  EXPECT_EQ(GrowSplitBuffers(5000), -4);
  EXPECT_EQ(GrowBufferPair(5000), -4);
  // The failed request for 5000 must not be recorded, or a later caller would trust space that
  // does not exist.
  EXPECT_EQ(ScratchBufferCount(), 4);
  w16::HeapResetFailureInjection();
  // Every buffer is checked again, so the pools end up whole.
  ASSERT_EQ(GrowPolygonPools(2000), 0);
  for (std::int16_t pool = 1; pool <= kPoolCount; ++pool)
    for (std::int16_t b = 0; b < kBuffersPerPool; ++b) EXPECT_EQ(PoolBufferCount(pool, b), 8000);
  for (std::int16_t b = 0; b < kSplitBufferCount; ++b) EXPECT_NE(gSplitBufferData[b], nullptr);
}

TEST(FixedSqrtTable, RootsFromTheTable) {
  struct Case {
    Fixed a;
    Fixed root;
  };
  // Fixed has 16 fraction bits, so 0x4000 is 0.25 and its root 0x8000 is 0.5. Negative input gives
  // 0.
  const Case cases[] = {
      {0x10000, 0x10000}, {0x40000, 0x20000}, {0x90000, 0x30000}, {0, 0}, {-0x10000, 0}, {0x4000, 0x8000},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedSqrtTable(c.a), c.root) << std::hex << c.a;
  // About 8 significant bits: within 1/128 of the true root.
  for (Fixed a : {0x12345, 0x7FFFFFFF, 0x3, 0x2FFFFF}) {
    const double truth = std::sqrt(FixedToDouble(a));
    EXPECT_NEAR(FixedToDouble(FixedSqrtTable(a)), truth, truth / 128.0) << std::hex << a;
  }
}

}  // namespace
}  // namespace qc
