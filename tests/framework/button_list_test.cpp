// Button item lists: flow and grid layouts, hit tests, variants, the radio
// selection, and the flat and raised drawing against golden images.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_fixture.h"
#include "framework/button_list.h"
#include "framework/pop_up_item_list.h"
#include "port_fixture.h"
#include "w16test/image.h"

namespace qc::testing {
namespace {

constexpr std::uint8_t kA = 'A';  // a glyph the fixture's button font has

// A list shown by a pane without a window: flow layouts need an owner.
class ButtonListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane_ = new PopUpItemList();
    pane_->Init(0);
    ItemListSetOwner(*pane_, &list_);
  }
  void TearDown() override {
    // The list is a member of the fixture, so it is detached before the pane is destroyed and the
    // pane ends without a pointer to it.
    ItemListSetOwner(*pane_, nullptr);
    pane_->Destroy();
  }
  void Fill(std::initializer_list<std::uint8_t> glyphs) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    for (std::uint8_t g : glyphs) ASSERT_GE(ItemListAppend(list_, g), 0);
  }
  std::vector<int> Widths() {
    std::vector<int> out;
    for (std::int32_t i = 0; i < list_.ArrayCount(); ++i) {
      ScreenRect r{};
      ItemListItemRect(list_, i, &r);
      out.push_back(r.right - r.left);
    }
    return out;
  }
  ScreenRect Rect(std::int32_t i) {
    ScreenRect r{};
    ItemListItemRect(list_, i, &r);
    return r;
  }

  // Declared first and so destroyed last: the list is torn down while the layer is still running.
  LayerSession session_;
  ItemList list_;
  PopUpItemList* pane_ = nullptr;
};

TEST_F(ButtonListTest, FlowRowsShareTheWidthAndGiveTheRemainderToTheSpareButtonOrTheLast) {
  struct Case {
    std::initializer_list<std::uint8_t> glyphs;
    std::vector<int> widths;
  };
  // 80 pixels over three buttons give 26 each with 2 left over. The last button takes them and
  // becomes 28 wide, unless a spare button is in the row, which then gets them instead.
  const Case cases[] = {{{kA, kA, kA}, {26, 26, 28}}, {{kGlyphSpare, kA, kA}, {28, 26, 26}}};
  for (const Case& c : cases) {
    // A negative column word selects the flow layout, its size being the most buttons a row may
    // hold; a positive one selects the grid.
    ItemListReset(list_, -3);
    Fill(c.glyphs);
    ScreenRect area{0, 0, 80, 50};
    ItemListLayout(list_, &area, nullptr);
    EXPECT_EQ(Widths(), c.widths);
    // The layout writes back the height it used: the 50 given shrinks to one row.
    EXPECT_EQ(area, (ScreenRect{0, 0, 80, kTallCellHeight}));
  }
}

TEST_F(ButtonListTest, FlowRowsEndAtTheColumnLimitAndAtRowBreaks) {
  ItemListReset(list_, -2);
  // With two to a row, the third button starts a second row, which the break ends, so it gets all
  // 60 pixels. Rows are 23 high and the break 4, which puts the last row at 23 + 23 + 4 = 50 and
  // the end at 73.
  Fill({kA, kA, kA, kGlyphRowBreak, kA});
  ScreenRect area{0, 0, 60, 100};
  ItemListLayout(list_, &area, nullptr);
  EXPECT_EQ(Rect(0), (ScreenRect{0, 0, 30, 23}));
  EXPECT_EQ(Rect(1), (ScreenRect{30, 0, 60, 23}));
  EXPECT_EQ(Rect(2), (ScreenRect{0, 23, 60, 46}));   // alone before the break
  EXPECT_EQ(Rect(3), (ScreenRect{0, 46, 60, 50}));   // the 4-pixel break
  EXPECT_EQ(Rect(4), (ScreenRect{0, 50, 60, 73}));
  EXPECT_EQ(area, (ScreenRect{0, 0, 60, 73}));
}

TEST_F(ButtonListTest, AFlowListWithoutAColumnLimitPutsEverythingUpToABreakInOneRow) {
  // A column word of 0 once let no button into a row, and the layout never ended.
  ItemListReset(list_, 0);
  Fill({kA, kA, kA, kA, kA, kGlyphRowBreak, kA, kA});
  ScreenRect area{0, 0, 100, 100};
  ItemListLayout(list_, &area, nullptr);
  // Five buttons share 100 as 20 each, the break spans the full width, and the two after it get 50
  // each. The second row starts at 23 + 4 = 27.
  EXPECT_EQ(Widths(), (std::vector<int>{20, 20, 20, 20, 20, 100, 50, 50}));
  EXPECT_EQ(Rect(6).top, 27);
}

TEST_F(ButtonListTest, AFlowListWithoutAnOwnerIsNotLaidOut) {
  ItemListSetOwner(*pane_, nullptr);
  ItemListReset(list_, -3);
  Fill({kA});
  ScreenRect area{0, 0, 80, 50};
  ItemListLayout(list_, &area, nullptr);
  // The layout returns before touching anything: the button's rectangle stays empty and the area
  // keeps its input height.
  EXPECT_EQ(Rect(0), (ScreenRect{}));
  EXPECT_EQ(area, (ScreenRect{0, 0, 80, 50}));
}

TEST_F(ButtonListTest, GridCellsFollowTheButtonStyleAndTheOffsetMovesOnlyTheButtons) {
  for (std::int16_t style : {1, 0}) {
    ItemListReset(list_, 3);
    list_.SetButtonStyle(style);
    const std::int16_t h = style ? kTallCellHeight : kShortCellHeight;
    Fill({kA, kA, kA, kA, kA});
    // The grid does not read the area but fills it in, so it may start empty.
    ScreenRect area{};
    const ScreenPoint offset{3, 3};
    ItemListLayout(list_, &area, &offset);
    // Five buttons in three columns need two rows. Button 4 is in row 1, column 1, so its left is
    // 25 + 3 = 28 and its top h + 3, while the area stays at 75 by 2h without the offset.
    EXPECT_EQ(list_.rows, 2);
    EXPECT_EQ(area, (ScreenRect{0, 0, 75, static_cast<std::int16_t>(2 * h)}));
    EXPECT_EQ(Rect(4), (ScreenRect{28, static_cast<std::int16_t>(h + 3), 53, static_cast<std::int16_t>(2 * h + 3)}));
  }
}

TEST_F(ButtonListTest, HitTestsIncludeTheEdgesSkipLayoutGlyphsAndMissNegativePoints) {
  ItemListReset(list_, 4);
  Fill({kA, kGlyphNone, kGlyphSpare, kGlyphRowBreak});
  ScreenRect area{};
  ItemListLayout(list_, &area, nullptr);
  struct Case {
    ScreenPoint point;
    std::int32_t index;
  };
  // Cells are 25 wide and 23 high, so x = 25 is the right edge of the first and the left edge of
  // the second, which holds a layout glyph and is skipped. A y of 24 is just past the bottom edge.
  const Case cases[] = {
      {{0, 0}, 0},   {{25, 23}, 0},   // right and bottom edges hit
      {{-1, 5}, -1}, {{5, -1}, -1},   // negative coordinates never hit
      {{30, 5}, -1}, {{55, 5}, -1}, {{80, 5}, -1},  // glyphs 0, 1 and 2
      {{5, 24}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemListHitTest(list_, c.point), c.index) << c.point.x << "," << c.point.y;
}

TEST_F(ButtonListTest, StateKeyAndDataOfAButton) {
  ItemListReset(list_, 2);
  Fill({kA, 'B'});
  // Cleared by hand, so that a mark seen later can only come from ItemListSetState.
  ItemListRecord(list_, 1)->redraw = 0;
  ItemListSetState(list_, 1, 0);
  EXPECT_EQ(ItemListRecord(list_, 1)->redraw, 0);  // unchanged: no redraw
  ItemListSetState(list_, 1, 2);
  EXPECT_EQ(ItemListGetState(list_, 1), 2);
  EXPECT_EQ(ItemListRecord(list_, 1)->redraw, 1);
  EXPECT_EQ(ItemListGetKey(list_, 1), 'B');
  // The low byte of the key becomes the glyph, here 0x44, while the key itself reads back whole.
  ItemListSetKey(list_, 1, 0x1344);
  EXPECT_EQ(ItemListRecord(list_, 1)->glyph, 0x44);
  EXPECT_EQ(ItemListGetKey(list_, 1), 0x1344);
  ItemListSetData(list_, 0, 77);
  EXPECT_EQ(ItemListGetData(list_, 0), 77u);
  // Out of range: nothing happens, nothing is read.
  ItemListSetState(list_, 5, 1);
  EXPECT_EQ(ItemListGetState(list_, -1), 0);
  EXPECT_EQ(ItemListGetKey(list_, 9), 0);
}

TEST_F(ButtonListTest, RemovingAButtonFreesItAndResetEmptiesTheList) {
  ItemListReset(list_, 2);
  Fill({kA, 'B', 'C'});
  ASSERT_EQ(list_.ArrayRemoveAt(1), kArrayOk);
  EXPECT_EQ(list_.ArrayCount(), 2);
  // The buttons behind the removed one move down, so C is now at index 1.
  EXPECT_EQ(ItemListGetKey(list_, 1), 'C');
  EXPECT_EQ(list_.ArrayRemoveAt(7), kArrayBadIndex);
  ASSERT_EQ(ItemListInsert(list_, 0, 'Z'), kArrayOk);
  EXPECT_EQ(ItemListGetKey(list_, 0), 'Z');
  ItemListReset(list_, -1);
  EXPECT_EQ(list_.ArrayCount(), 0);
  EXPECT_EQ(list_.columns, -1);
}

TEST_F(ButtonListTest, ASubListShowsItsCheckedVariantAndSelectNextWraps) {
  auto* variants = new ItemList();
  ItemListReset(*variants, 3);
  for (std::uint8_t g : {'X', 'Y', 'Z'}) ASSERT_GE(ItemListAppend(*variants, g), 0);
  for (std::int32_t i = 0; i < 3; ++i) ItemListSetData(*variants, i, 100 + i);
  ItemListReset(list_, 2);
  Fill({kA, kA});

  ItemListSetSubList(list_, 0, variants);  // none checked: the first
  ItemRecord& button = *ItemListRecord(list_, 0);
  // A button with a sub-list reports the variant's glyph with 0x13 in the high byte: 0x1300 | 0x58
  // = 0x1358 for X. Its user value is copied from the variant's data.
  EXPECT_EQ(ItemListGetKey(list_, 0), 0x1300 | 'X');
  EXPECT_EQ(button.userValue, 100u);

  ItemListSetState(*variants, 0, 1);
  ItemListSetState(*variants, 1, 1);
  // The choice is made when the sub-list is set, so it is set again after the states change.
  ItemListSetSubList(list_, 0, variants);  // the last checked one
  EXPECT_EQ(button.subIndex, 1);
  EXPECT_EQ(button.userValue, 101u);

  // Moving on takes the check with it: variant 1 is cleared and 2 checked, and the button takes
  // over the new glyph. From the last variant the next step goes back to 0.
  ItemListSelectNext(button);
  EXPECT_EQ(button.subIndex, 2);
  EXPECT_EQ(button.glyph, 'Z');
  EXPECT_EQ(ItemListGetState(*variants, 1), 0);
  EXPECT_EQ(ItemListGetState(*variants, 2), 1);
  ItemListSelectNext(button);
  EXPECT_EQ(button.subIndex, 0);
  EXPECT_EQ(button.glyph, 'X');
  ItemListDestroyAll(variants);  // sub-lists belong to the button's owner
}

TEST_F(ButtonListTest, SelectOneChecksOnlyTheChosenButton) {
  ItemListReset(list_, 3);
  Fill({kA, kA, kA});
  ItemListSetState(list_, 0, 1);
  ItemListSelectOne(list_, 2);
  EXPECT_EQ(ItemListGetState(list_, 0), 0);
  EXPECT_EQ(ItemListGetState(list_, 2), 1);
  // An index of -1 checks nothing and clears the rest.
  ItemListSelectOne(list_, -1);
  EXPECT_EQ(ItemListFirstChecked(list_), -1);
}

// Four buttons in states 0, 1, 2 and 0, the last with variants.
void DrawGoldenRow(std::int16_t style, const char* golden) {
  LayerSession layer;
  ItemList list;
  ItemList variants;
  ItemListReset(list, 4);
  for (int i = 0; i < 4; ++i) ASSERT_GE(ItemListAppend(list, kA), 0);
  ASSERT_GE(ItemListAppend(variants, kA), 0);
  ItemListSetState(list, 1, 1);
  ItemListSetState(list, 2, 2);
  // Written straight into the record, which skips the variant choice of ItemListSetSubList and
  // leaves the button's glyph as it was.
  ItemListRecord(list, 3)->subList = &variants;
  ScreenRect area{};
  const ScreenPoint offset{1, 1};
  ItemListLayout(list, &area, &offset);
  // One pixel of margin on each side, matching the offset of 1, 1.
  BitmapPort port(4 * kCellWidth + 2, kTallCellHeight + 2);
  {
    // The drawing ends with this block, before the port is read.
    Drawing drawing(port);
    ItemListDrawAll(list, style);
  }
  // variants is declared after list and so destroyed first; the pointer is taken back while both
  // still exist.
  ItemListRecord(list, 3)->subList = nullptr;
  w16::testing::ExpectImage(port.Read(), golden);
}

TEST(ButtonDrawingTest, RaisedAndFlatRowsMatchTheirGoldenImages) {
  DrawGoldenRow(32, "golden/buttons_raised");
  DrawGoldenRow(1, "golden/buttons_flat");
}

TEST(ButtonDrawingTest, DrawChangedDrawsOnlyMarkedButtonsAndClearsTheMarks) {
  LayerSession layer;
  ItemList list;
  ItemListReset(list, 2);
  for (int i = 0; i < 2; ++i) ASSERT_GE(ItemListAppend(list, kA), 0);
  ScreenRect area{};
  const ScreenPoint offset{1, 1};
  ItemListLayout(list, &area, &offset);
  BitmapPort port(2 * kCellWidth + 2, kTallCellHeight + 2);
  // Both marks are set by hand, so the outcome does not depend on what appending and layout left
  // in them.
  ItemListRecord(list, 0)->redraw = 0;
  ItemListRecord(list, 1)->redraw = 1;
  {
    Drawing drawing(port);
    ItemListDrawChanged(list, 32);
  }
  const w16::testing::Image image = port.Read();
  // Pixel (0, 0) lies in the margin outside both buttons and so shows the untouched background.
  EXPECT_EQ(image.At(10, 10), image.At(0, 0));                   // the first stays blank
  EXPECT_NE(image.At(kCellWidth + 10, 10), image.At(0, 0));      // the second has its face
  EXPECT_EQ(ItemListRecord(list, 1)->redraw, 0);
}

}  // namespace
}  // namespace qc::testing
