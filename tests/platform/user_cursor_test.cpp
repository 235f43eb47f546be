// Program cursors from the resource table with their images, and the cursor
// read-back.
#include <gtest/gtest.h>

#include "../../platform/src/user/cursors.h"
#include "w16/resource_table.h"
#include "w16/user.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {
namespace {

// A CUR file's header and one entry: 32 x 32, hot spot (5, 7).
constexpr BYTE kCursorFile[22] = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 5, 0, 7, 0, 0, 0, 0, 0, 22, 0, 0, 0};
// Differs from kCursorFile in the third byte and has zeros from the seventh on. It has the same
// size, so its length cannot be the reason it is refused.
constexpr BYTE kNotACursor[22] = {0, 0, 1, 0, 1, 0};
const ResourceEntry kEntries[] = {
    {RT_CURSOR, MAKEINTRESOURCE(10000), kCursorFile, sizeof kCursorFile},
    {RT_CURSOR, MAKEINTRESOURCE(10001), kNotACursor, sizeof kNotACursor},
};
// The count must match kEntries. The session options take this table's address, so the table has
// to outlive the session, which its static storage ensures.
const ResourceTable kTable{kEntries, 2};

testing::SessionOptions WithCursors() {
  testing::SessionOptions o;
  o.resources = &kTable;
  return o;
}

TEST(CursorTest, ProgramCursorsComeFromTheResourcesAndAreFreed) {
  testing::Session session(WithCursors());
  // This instance selects the program's resources, while a null instance selects the system
  // cursors. The same id 10000 is therefore found under one and not under the other.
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
  // SetCursor returns the shape it replaces, here the program's cursor.
  EXPECT_EQ(SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT)), tool);
  EXPECT_TRUE(testing::CurrentCursor()->system);
  // 32514 is the resource id behind IDC_WAIT.
  EXPECT_EQ(testing::CurrentCursor()->id, 32514);
  SetCursor(HCURSOR{});
  EXPECT_FALSE(testing::CurrentCursor()) << "hidden";

  EXPECT_TRUE(DestroyCursor(tool));
  EXPECT_FALSE(DestroyCursor(tool)) << "a stale handle";
  SetCursor(tool);
  EXPECT_FALSE(testing::CurrentCursor()) << "a stale cursor shows nothing";
}

TEST(CursorTest, ProgramCursorsKeepTheirImagesForTheHost) {
  // plus.cur: 1-bit, a black plus outlined in white, hot spot (15, 15);
  // square.cur: 24-bit, a red square bordered in green over (2, 2)-(13, 13).
  testing::Session session;
  // This session uses the default options, so ids 10 and 11 do not come from kTable.
  HINSTANCE program{0xF800};
  const detail::CursorRecord* plus = detail::FindCursor(LoadCursor(program, MAKEINTRESOURCE(10)));
  const detail::CursorRecord* square = detail::FindCursor(LoadCursor(program, MAKEINTRESOURCE(11)));
  // The pixel checks dereference both records and their images, so the test stops here if one is
  // missing.
  ASSERT_TRUE(plus && plus->image && square && square->image);
  struct Pixel {
    const detail::CursorRecord* cursor;
    int x, y;
    COLORREF colour;
    bool transparent;
  };
  // The probes sit on the edges of the shapes: (13, 7) is still in the square's border and (14,
  // 14) is just outside it. Transparent pixels are expected to hold black as their colour.
  const Pixel pixels[] = {
      {plus, 15, 15, RGB(0, 0, 0), false},      {plus, 15, 4, RGB(255, 255, 255), false},
      {plus, 4, 15, RGB(255, 255, 255), false}, {plus, 0, 0, RGB(0, 0, 0), true},
      {plus, 31, 31, RGB(0, 0, 0), true},       {square, 5, 5, RGB(255, 0, 0), false},
      {square, 2, 2, RGB(0, 160, 0), false},    {square, 13, 7, RGB(0, 160, 0), false},
      {square, 14, 14, RGB(0, 0, 0), true},
  };
  for (const Pixel& p : pixels) {
    // Pixels are stored row by row from the top, so (15, 4) has index 4 * kIconSize + 15.
    auto i = static_cast<std::size_t>(p.y * detail::kIconSize + p.x);
    EXPECT_EQ(p.cursor->image->colour[i], p.colour) << p.cursor->id << " at " << p.x << ", " << p.y;
    EXPECT_EQ(p.cursor->image->transparent[i], p.transparent) << p.cursor->id << " at " << p.x << ", " << p.y;
  }
  EXPECT_TRUE(plus->image->monochrome);
  EXPECT_FALSE(square->image->monochrome);
  EXPECT_EQ(plus->hotSpot.x, 15);
  EXPECT_EQ(plus->hotSpot.y, 15);
  EXPECT_EQ(square->hotSpot.x, 2);
  EXPECT_EQ(square->hotSpot.y, 2);
}

TEST(CursorTest, ACursorFileWithoutAReadableImageLoadsWithoutOne) {
  // The host then shows the arrow for it, never a hidden pointer.
  testing::Session session(WithCursors());
  // kCursorFile ends after its header and single entry, 6 + 16 = 22 bytes, so there is no image to
  // read.
  const detail::CursorRecord* c = detail::FindCursor(LoadCursor(HINSTANCE{0xF800}, MAKEINTRESOURCE(10000)));
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->image);
  // The hot spot comes from the entry and is kept even when the image is missing.
  EXPECT_EQ(c->hotSpot.x, 5);
}

}  // namespace
}  // namespace w16
