/*
 * Checks that a handle table gives out 16-bit values from an inclusive range, refuses values it
 * does not hold, and puts off reusing a freed value.
 */
#include "../../platform/src/handle_table.h"

#include <gtest/gtest.h>

namespace w16::detail {
namespace {

TEST(HandleTableTest, ValuesStayInRangeAndStaleHandlesAreRefused) {
  HandleTable<int> table(HandleRange{0x1000, 0x1002});
  std::uint16_t a = table.Add(std::make_unique<int>(1));
  std::uint16_t b = table.Add(std::make_unique<int>(2));
  EXPECT_EQ(a, 0x1000);
  EXPECT_EQ(b, 0x1001);
  EXPECT_EQ(*table.Get(a), 1);
  EXPECT_EQ(table.Get(0), nullptr);
  EXPECT_EQ(table.Get(0x5000), nullptr);

  table.Remove(a);
  EXPECT_EQ(table.Get(a), nullptr);
  // The freed value comes back only after the others.
  std::uint16_t c = table.Add(std::make_unique<int>(3));
  EXPECT_EQ(c, 0x1002);
  // The range holds three values. With 0x1001 and 0x1002 taken, the search wraps round to the
  // freed 0x1000; after that nothing is left and Add returns 0.
  std::uint16_t d = table.Add(std::make_unique<int>(4));
  EXPECT_EQ(d, a);
  EXPECT_EQ(table.Add(std::make_unique<int>(5)), 0) << "full range";
}

TEST(HandleTableTest, FixedValuesForStockObjects) {
  HandleTable<int> table(HandleRange{0x5000, 0x5003});
  EXPECT_TRUE(table.AddAt(0x5000, std::make_unique<int>(7)));
  EXPECT_FALSE(table.AddAt(0x5000, std::make_unique<int>(8)));
  EXPECT_EQ(table.Add(std::make_unique<int>(9)), 0x5001);
}

}  // namespace
}  // namespace w16::detail
