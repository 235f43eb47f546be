/*
 * Drives the heap pool through its C-style calls and checks block sizes, zero filling,
 * reallocation, limits and the error handler. The tests share the default pool, so byte counts are
 * taken relative to what is already in use. Failures are armed just before the call that should
 * hit them, and a block whose reallocation failed is still read and freed by its old pointer.
 */
#include "w16/mempool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace w16 {
namespace {

class MemPoolTest : public ::testing::Test {
 protected:
  // The injected failures and the handler are set by calls that name no pool, so they would
  // outlive a test that an ASSERT ended early.
  void TearDown() override {
    HeapResetFailureInjection();
    SetHeapErrorHandler(nullptr);
  }
  MEM_POOL pool = HeapDefaultPool();
};

TEST_F(MemPoolTest, ZeroFillAlignmentAndSize) {
  auto* p = static_cast<unsigned char*>(HeapAllocate(100, HEAP_ZEROINIT, pool));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(HeapBlockSize(p), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0) << i;
  EXPECT_TRUE(HeapFreeBlock(p));
  EXPECT_TRUE(HeapFreeBlock(nullptr));
}

TEST_F(MemPoolTest, ReallocateKeepsContentsAndZeroFillsGrowth) {
  auto* p = static_cast<unsigned char*>(HeapPoolAllocate(pool, 4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abcd", 4);
  p = static_cast<unsigned char*>(HeapReallocate(p, 64, HEAP_ZEROINIT));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  for (int i = 4; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
  EXPECT_EQ(HeapBlockSize(p), 64u);
  HeapFreeBlock(p);
}

TEST_F(MemPoolTest, InjectedFailuresLeaveOldBlockValid) {
  void* p = HeapPoolAllocate(pool, 16);
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, 16);
  HeapFailNthAllocation(2);
  void* first = HeapPoolAllocate(pool, 8);
  EXPECT_NE(first, nullptr);
  // The result is not stored in p: null here means that the old block still belongs to the caller,
  // who must free it.
  EXPECT_EQ(HeapReallocate(p, 1024, 0), nullptr);  // the second one fails
  EXPECT_EQ(static_cast<unsigned char*>(p)[15], 0x5A);
  EXPECT_EQ(HeapBlockSize(p), 16u);
  void* third = HeapPoolAllocate(pool, 8);  // one failure only
  EXPECT_NE(third, nullptr);
  HeapFreeBlock(first);
  HeapFreeBlock(third);
  HeapFreeBlock(p);
}

TEST_F(MemPoolTest, SizeLimitAndCeiling) {
  HeapFailAbove(1000);
  EXPECT_EQ(HeapPoolAllocate(pool, 1001), nullptr);
  void* ok = HeapPoolAllocate(pool, 1000);
  EXPECT_NE(ok, nullptr);
  HeapFreeBlock(ok);
  HeapResetFailureInjection();

  // Relative to the bytes in use, so exactly 500 remain whatever is allocated: 501 fails, 500 fits
  // and leaves 0.
  HeapSetCeiling(HeapBytesInUse() + 500);
  EXPECT_EQ(HeapFreeSpace(pool), 500u);
  EXPECT_EQ(HeapPoolAllocate(pool, 501), nullptr);
  void* fits = HeapPoolAllocate(pool, 500);
  EXPECT_NE(fits, nullptr);
  EXPECT_EQ(HeapFreeSpace(pool), 0u);
  HeapFreeBlock(fits);
  // The largest size_t: adding even one byte of bookkeeping to it would wrap to a small number, so
  // the size must be refused before such a sum.
  EXPECT_EQ(HeapPoolAllocate(pool, static_cast<std::size_t>(-1)), nullptr);
}

int gHandlerCalls = 0;
// A nonzero answer asks the heap to try the allocation again; the zero from Refuse makes it give
// up and return null.
int RetryOnce(int code, std::size_t) {
  ++gHandlerCalls;
  EXPECT_EQ(code, MEM_OUT_OF_MEMORY);
  return 1;
}
int Refuse(int, std::size_t) {
  ++gHandlerCalls;
  return 0;
}

TEST_F(MemPoolTest, ErrorHandlerMayRetryOnce) {
  gHandlerCalls = 0;
  SetHeapErrorHandler(RetryOnce);
  HeapFailNthAllocation(1);  // the first attempt fails, the retry succeeds
  void* p = HeapPoolAllocate(pool, 32);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(gHandlerCalls, 1);
  HeapFreeBlock(p);

  gHandlerCalls = 0;
  SetHeapErrorHandler(Refuse);
  HeapFailNthAllocation(1);
  EXPECT_EQ(HeapPoolAllocate(pool, 32), nullptr);
  EXPECT_EQ(gHandlerCalls, 1);
}


TEST_F(MemPoolTest, LargeBlockGrowingInSmallStepsRarelyMoves) {
  // 4 MiB to 16 MiB in steps of 4096 bytes: moving on every step makes the
  // growth of a big stream quadratic.
  std::size_t size = std::size_t{4} << 20;
  auto* p = static_cast<unsigned char*>(HeapPoolAllocate(pool, size));
  ASSERT_NE(p, nullptr);
  p[0] = 0x11;
  const std::size_t before = HeapBytesInUse();
  int moves = 0;
  // 12 MiB in 4096-byte steps makes 3072 reallocations, of which at most 8 may return a new
  // address.
  while (size < (std::size_t{16} << 20)) {
    size += 4096;
    auto* q = static_cast<unsigned char*>(HeapReallocate(p, size, 0));
    ASSERT_NE(q, nullptr);
    q[size - 1] = 0x22;  // the whole block is there
    if (q != p) ++moves;
    p = q;
  }
  EXPECT_LE(moves, 8);
  EXPECT_EQ(p[0], 0x11);
  EXPECT_EQ(HeapBlockSize(p), size);
  EXPECT_EQ(HeapBytesInUse() - before, size - (std::size_t{4} << 20));  // asked bytes only
  // Injected failures still count every call, also those that need no move.
  HeapFailNthAllocation(1);
  EXPECT_EQ(HeapReallocate(p, size + 4096, 0), nullptr);
  EXPECT_EQ(HeapBlockSize(p), size);
  HeapFreeBlock(p);
}

}  // namespace
}  // namespace w16
