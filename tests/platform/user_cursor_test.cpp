// Program cursors from the resource table, and the cursor read-back.
#include <gtest/gtest.h>

#include "w16/resource_table.h"
#include "w16/user.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {
namespace {

// A CUR file's header and one entry: 32 x 32, hot spot (5, 7).
constexpr BYTE kCursorFile[22] = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 5, 0, 7, 0, 0, 0, 0, 0, 22, 0, 0, 0};
constexpr BYTE kNotACursor[22] = {0, 0, 1, 0, 1, 0};
const ResourceEntry kEntries[] = {
    {RT_CURSOR, MAKEINTRESOURCE(10000), kCursorFile, sizeof kCursorFile},
    {RT_CURSOR, MAKEINTRESOURCE(10001), kNotACursor, sizeof kNotACursor},
};
const ResourceTable kTable{kEntries, 2};

testing::SessionOptions WithCursors() {
  testing::SessionOptions o;
  o.resources = &kTable;
  return o;
}

TEST(CursorTest, ProgramCursorsComeFromTheResourcesAndAreFreed) {
  testing::Session session(WithCursors());
  HINSTANCE program{0xF800};
  HCURSOR tool = LoadCursor(program, MAKEINTRESOURCE(10000));
  ASSERT_FALSE(IsNull(tool));
  EXPECT_TRUE(IsNull(LoadCursor(program, MAKEINTRESOURCE(10001)))) << "not a cursor file";
  EXPECT_TRUE(IsNull(LoadCursor(program, MAKEINTRESOURCE(10002)))) << "missing";
  EXPECT_TRUE(IsNull(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(10000)))) << "not a system cursor";

  SetCursor(tool);
  ASSERT_TRUE(testing::CurrentCursor());
  EXPECT_FALSE(testing::CurrentCursor()->system);
  EXPECT_EQ(testing::CurrentCursor()->id, 10000);
  EXPECT_EQ(SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT)), tool);
  EXPECT_TRUE(testing::CurrentCursor()->system);
  EXPECT_EQ(testing::CurrentCursor()->id, 32514);
  SetCursor(HCURSOR{});
  EXPECT_FALSE(testing::CurrentCursor()) << "hidden";

  EXPECT_TRUE(DestroyCursor(tool));
  EXPECT_FALSE(DestroyCursor(tool)) << "a stale handle";
  SetCursor(tool);
  EXPECT_FALSE(testing::CurrentCursor()) << "a stale cursor shows nothing";
}

}  // namespace
}  // namespace w16
