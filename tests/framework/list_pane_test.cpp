// The list pane: the layout of its rows, the selection by click, keys and
// drag (scrolling a row per tracking step beyond the pane), scrolling by
// whole rows, the reorderable row drag, and whose array it frees.
#include "framework/list_pane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

// What the rows of a test saw.
struct RowLog {
  std::vector<std::pair<int, bool>> clicks;  // the row's number, whether a point came
  // Rows freed so far, counted over all the rows that share this log.
  int freed = 0;
};

// A row drawn as a band of its own grey with a black bar the length of its
// number, inverted when selected, so that each row's pixels are its own.
class RecordingRow : public ListItem {
 public:
  RecordingRow(int number, RowLog* log) : number_(number), log_(log) {}

  // The count is taken before the base call, so nothing of the row is touched once the base has
  // had its turn.
  void ListItemFree() override {
    ++log_->freed;
    ListItem::ListItemFree();
  }
  // ListItemRect fills in the row's top and bottom. The greys repeat after eight rows: row 7 gets
  // 0x4000 + 7 * 0x1800 = 0xE800, and row 8 has row 0's grey again, so only the bar tells those
  // two apart. The bar starts at x = 2 and ends at 4 + 2 * number, which is 8 for row 2; the tests
  // that look for the selection's blue sample at x = 60, well to the right of it.
  void ListItemDraw() override {
    ScreenRect r{0, 0, kListRowEraseRight, 0};
    ListItemRect(&r);
    const std::uint16_t grey = static_cast<std::uint16_t>(0x4000 + (number_ % 8) * 0x1800);
    SetForeColor(state != 0 ? RGBColor{0, 0, 0xFFFF} : RGBColor{grey, grey, grey});
    PaintRect(r);
    SetForeColor({0, 0, 0});
    PaintRect({2, static_cast<std::int16_t>(r.top + 4), static_cast<std::int16_t>(4 + number_ * 2),
               static_cast<std::int16_t>(r.top + 8)});
  }
  void ListItemClick(const ScreenPoint* point, std::int32_t) override {
    log_->clicks.push_back({number_, point != nullptr});
  }
  int number() const { return number_; }

 private:
  int number_;
  RowLog* log_;
};

// A list at a fixed place that records the first row shown at every
// tracking step.
template <typename Base>
class PlacedList : public Base {
 public:
  // Base is a template parameter, so Init has to be reached through this-> to be looked up in it
  // at all.
  explicit PlacedList(ScreenRect place) : place_(place) { this->Init(0); }
  // Ignores the size it is offered, so the row positions the tests compute hold whatever the
  // window is like.
  void Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) override { *rect = place_; }
  // The base handles the step first, so each entry is the first row shown after that step. Steps
  // with the point inside the pane, or above it, are left out.
  void TrackListSelection(ScreenPoint point, std::int32_t flags) override {
    Base::TrackListSelection(point, flags);
    if (point.y > this->content.bottom) firstAtSteps.push_back(this->firstVisible);
  }
  std::vector<std::int16_t> firstAtSteps;

 private:
  ScreenRect place_;
};

constexpr ScreenRect kPlace{10, 10, 130, 110};  // 100 high: 7 whole rows and a part
constexpr int kClientWidth = 300;

// The pane is made in SetUp but joins the window only in Show. In between a test can fill it, make
// it reorderable or swap its array, and the first drawing then already sees the result.
template <typename Base>
class ListPaneFixture : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 20 + kClientWidth, 220});
    pane_ = new PlacedList<Base>(kPlace);
  }
  // The test that destroys its window itself sets window_ to null first, so the window is not
  // destroyed a second time here.
  void TearDown() override {
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  // The array's elements are ListItem pointers, so ArrayAppend is given the address of one. The
  // variable has to be of the base type, since that is what is read back out. A failed ASSERT
  // leaves only Fill, not the test that called it.
  void Fill(int rows) {
    for (int i = 0; i < rows; ++i) {
      ListItem* row = new RecordingRow(i, &log_);
      ASSERT_GE(pane_->itemArray->ArrayAppend(&row), 0);
    }
  }
  void Show() {
    AddPane(*window_, pane_);
    w16::testing::Pump();
  }
  // The cast holds only because the rows put into the pane's array by Fill are RecordingRows.
  int NumberAt(int index) const { return static_cast<RecordingRow*>(ListItemAt(*pane_, index))->number(); }
  w16::HWND list() const { return pane_->childWindow; }
  // The y of a row's middle in the list's window. It counts from the top of the pane, so it finds
  // the row of that index only while the list is not scrolled.
  static int Centre(int row) { return row * kListRowHeight + kListRowHeight / 2; }

  RowLog log_;
  Window* window_ = nullptr;
  PlacedList<Base>* pane_ = nullptr;
};

using ListPaneTest = ListPaneFixture<ListPane>;
using ReorderListPaneTest = ListPaneFixture<ReorderListPane>;

// The selection starts at 0 even with no rows, and neither the click nor the key changes that.
// Each call that would act on a row has to report 0 instead of reaching into the empty array. The
// extent is still one row high, not zero.
TEST_F(ListPaneTest, AnEmptyListDrawsNothingIgnoresMouseAndKeysAndIsOneRowHigh) {
  Show();
  ScreenRect extent{};
  pane_->GetExtent(&extent);
  EXPECT_EQ(extent, (ScreenRect{0, 0, 0, 1}));
  const w16::testing::Image image = w16::testing::ReadWindow(list());
  for (int y = 0; y < image.height; y += 7)
    for (int x = 0; x < image.width; x += 7) ASSERT_EQ(image.RgbAt(x, y), w16::RGB(255, 255, 255)) << x << "," << y;
  w16::testing::MoveTo(list(), 20, 20);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(pane_->selected, 0);
  EXPECT_EQ(pane_->Key(w16::VK_DOWN, kStateRightOrCtrl), 0);
  EXPECT_EQ(ListSelect(*pane_, 3), 0);
  EXPECT_EQ(ListDeleteSelected(*pane_), 0);
}

TEST_F(ListPaneTest, AShortListShowsEveryRowFromTheTopAndAClickBelowSelectsTheLast) {
  Fill(3);
  Show();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ListItemAt(*pane_, i)->rowBottom, (i + 1) * kListRowHeight);
  // The pane is 110 - 10 = 100 high. What is left over is counted from the bottom of the third
  // row, less one.
  EXPECT_EQ(pane_->leftover, 100 - 1 - 3 * kListRowHeight);
  // Seven whole rows fit in 100, so a row is at most 14 high and three rows end by y = 42. A click
  // at 80 is thus in the blank part, and it goes to the nearest row, the last.
  w16::testing::MoveTo(list(), 20, 80);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(pane_->selected, 2);
  EXPECT_EQ(ListItemState(*ListItemAt(*pane_, 2)), 1);
  EXPECT_EQ(ListItemState(*ListItemAt(*pane_, 0)), 0);
  EXPECT_EQ(w16::testing::ReadWindow(list()).RgbAt(60, Centre(2)), w16::RGB(0, 0, 255));
}

// Only Ctrl with Up or Down is taken. A step that would leave the list reports 0 and keeps the
// selection, as from row 5 of six downwards. From no selection (-1) a step down gives -1 + 1 = 0,
// the first row.
TEST_F(ListPaneTest, CtrlArrowsStepTheSelectionAndWithShiftGoToTheEnds) {
  struct Case {
    std::int16_t from;
    std::uint16_t key;
    std::int32_t modifiers;
    std::int16_t handled;
    std::int16_t to;
  };
  constexpr std::int32_t kCtrl = kStateRightOrCtrl, kShift = kStateShift;
  const Case cases[] = {
      {1, w16::VK_DOWN, kCtrl | kShift, 1, 5}, {5, w16::VK_DOWN, kCtrl, 0, 5}, {5, w16::VK_UP, kCtrl, 1, 4},
      {4, w16::VK_UP, kCtrl | kShift, 1, 0},  {0, w16::VK_UP, kCtrl, 0, 0},   {2, w16::VK_DOWN, 0, 0, 2},
      {2, w16::VK_RIGHT, kCtrl, 0, 2},        {-1, w16::VK_DOWN, kCtrl, 1, 0},
  };
  Fill(6);
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key << " modifiers " << c.modifiers);
    ListSelect(*pane_, c.from);
    // Drops whatever selecting the starting row may have logged, so that only the key's own click
    // is compared.
    log_.clicks.clear();
    EXPECT_EQ(pane_->Key(c.key, c.modifiers), c.handled);
    EXPECT_EQ(pane_->selected, c.to);
    if (c.handled != 0) {
      // The newly selected row hears of it, with no point.
      EXPECT_EQ(log_.clicks, (std::vector<std::pair<int, bool>>{{c.to, false}}));
      for (int i = 0; i < 6; ++i) EXPECT_EQ(ListItemState(*ListItemAt(*pane_, i)), i == c.to ? 1 : 0);
    }
  }
}

// Nothing is clicked before the first delete: it takes row 0 because the selection starts there.
// Afterwards the selection is -1, not the row that moved into the gap, so a second delete finds
// nothing to remove.
TEST_F(ListPaneTest, DeletingRowZeroLeavesNoSelectionAndTheNextClickSelects) {
  Fill(3);
  Show();
  ASSERT_EQ(ListDeleteSelected(*pane_), 1);
  EXPECT_EQ(log_.freed, 1);
  EXPECT_EQ(pane_->selected, -1);
  EXPECT_EQ(ListSelectedItem(*pane_), nullptr);
  EXPECT_EQ(ListDeleteSelected(*pane_), 0);
  // The row bottoms are read only after this redraw has laid out the rows that remain.
  PaneRedraw(*pane_, kDrawFirst);
  EXPECT_EQ(NumberAt(0), 1);
  EXPECT_EQ(ListItemAt(*pane_, 1)->rowBottom, 2 * kListRowHeight);  // the rows moved up
  // Index 1 now holds the row numbered 2, as the old row 0 is gone.
  w16::testing::MoveTo(list(), 20, Centre(1));
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(pane_->selected, 1);
  EXPECT_EQ(w16::testing::ReadWindow(list()).RgbAt(60, Centre(1)), w16::RGB(0, 0, 255));
}

// The button stays down while the pointer rests at y = 130, below the pane's 100. Each tracking
// step there moves the first row on by one, so entry i of firstAtSteps is i + 1.
TEST_F(ListPaneTest, HoldingBelowALongListScrollsOneRowPerTrackingStepToTheEnd) {
  constexpr int kRows = 40;
  Fill(kRows);
  Show();
  w16::testing::MoveTo(list(), 20, Centre(2));
  w16::testing::Press();
  w16::testing::MoveTo(list(), 20, 130);
  // The first row shown once the last row is, cut by the pane's bottom.
  const int lastFirst = kRows - 1 - 100 / kListRowHeight;
  // With 40 rows lastFirst is 39 - 7 = 32. Waiting for more than 35 steps lets a few run after the
  // end is reached, and these must leave the first row at 32.
  EXPECT_TRUE(w16::testing::PumpUntil([&] { return pane_->firstAtSteps.size() > static_cast<std::size_t>(lastFirst + 3); }));
  w16::testing::Release();
  w16::testing::Pump();
  ASSERT_GE(pane_->firstAtSteps.size(), static_cast<std::size_t>(lastFirst));
  for (int i = 0; i < lastFirst; ++i) ASSERT_EQ(pane_->firstAtSteps[static_cast<std::size_t>(i)], i + 1) << i;
  EXPECT_EQ(pane_->firstAtSteps.back(), lastFirst);
  EXPECT_EQ(pane_->selected, kRows - 1);
  EXPECT_EQ(pane_->lastVisible, kRows - 1);
  for (int i = 0; i < lastFirst; ++i) EXPECT_EQ(ListItemAt(*pane_, i)->rowBottom, kOffScreenRow) << i;
}

// Scrolling may move pixels already on the screen, so the picture it leaves is compared, pixel by
// pixel, with one drawn in full at the same position. Row 5 is selected so that the highlight has
// to move along too.
TEST_F(ListPaneTest, APaneScrolledByThreeRowsIsThePaneDrawnAfreshThere) {
  Fill(40);
  Show();
  ListSelect(*pane_, 5);
  PaneRedraw(*pane_, kDrawFirst);
  // The distance is in rows, and a negative one goes down the list: -3 takes the first row shown
  // from 0 to 3. A result of 0 means that it scrolled.
  ASSERT_EQ(pane_->ScrollBy(0, -3), 0);
  const w16::testing::Image scrolled = w16::testing::ReadWindow(list());
  EXPECT_EQ(pane_->firstVisible, 3);
  for (int i : {0, 1, 2}) EXPECT_EQ(ListItemAt(*pane_, i)->rowBottom, kOffScreenRow);
  // A row out of view draws nothing over the rows in view.
  ListSelectRedraw(*pane_, 1);
  // Row 5 is selected again so that the fresh picture has the same highlight as the scrolled one.
  ListSelectRedraw(*pane_, 5);
  PaneRedraw(*pane_, kDrawFirst);
  const w16::testing::Image afresh = w16::testing::ReadWindow(list());
  ASSERT_EQ(scrolled.width, afresh.width);
  ASSERT_EQ(scrolled.height, afresh.height);
  for (int y = 0; y < afresh.height; ++y)
    for (int x = 0; x < afresh.width; ++x) ASSERT_EQ(scrolled.RgbAt(x, y), afresh.RgbAt(x, y)) << x << "," << y;
}

// The row follows the pointer to the index where it is let go and the rows between close up. From
// 1 to 4, rows 2, 3 and 4 each move up one place, which gives 0 2 3 4 1 5. Passing over other rows
// does not count if the pointer returns to where it started.
TEST_F(ReorderListPaneTest, ADragMovesARowOnlyWhenItEndsOnAnotherRow) {
  struct Case {
    const char* name;
    std::vector<int> path;  // row centres the pointer visits, pressed at the first
    std::vector<int> order;
  };
  const Case cases[] = {
      {"press and release in place", {1}, {0, 1, 2, 3, 4, 5}},
      {"dragged away and back", {1, 3, 1}, {0, 1, 2, 3, 4, 5}},
      {"dragged from row 1 to row 4", {1, 2, 3, 4}, {0, 2, 3, 4, 1, 5}},
  };
  Fill(6);
  SetListReorderable(*pane_, 1);
  Show();
  // The cases share one list, so each first sorts it. Places below i are already right, so row i
  // is found at j >= i: with 0 2 3 4 1 5, row 1 is found at 4 and moved to 1, which restores the
  // order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back in the first order.
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        if (NumberAt(j) == i) MoveListItem(*pane_, j, i);
    ASSERT_EQ(NumberAt(1), 1);
    w16::testing::MoveTo(list(), 30, Centre(c.path[0]));
    w16::testing::Press();
    for (std::size_t i = 1; i < c.path.size(); ++i) {
      // Each centre on the path gets its own move and wait, so the drag passes through the rows
      // between instead of jumping to its end.
      w16::testing::MoveTo(list(), 30, Centre(c.path[i]));
      w16::testing::Wait(1);
    }
    w16::testing::Release();
    w16::testing::Pump();
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) order.push_back(NumberAt(i));
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(pane_->dragging, 0);
  }
}

// SetListReorderable is not called here, so the same kind of pane has to leave its rows in order
// under a drag that crosses three of them.
TEST_F(ReorderListPaneTest, AnUnreorderableListDragsTheSelectionNotTheRow) {
  Fill(6);
  Show();
  w16::testing::Drag(list(), {{30, Centre(1)}, {30, Centre(2)}, {30, Centre(4)}});
  w16::testing::Pump();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(NumberAt(i), i);
  EXPECT_EQ(pane_->dragging, 0);
}

// The first two rows go into the array the pane came with, before itemArray is pointed at the
// test's own. Destroying the window must still free those two and leave the lent row alone, so
// what is freed cannot simply be whatever itemArray names at the end.
TEST_F(ListPaneTest, DestroyingFreesTheRowsOfItsOwnArrayButNotOfALentOne) {
  Fill(2);
  RowLog lentLog;
  std::unique_ptr<DynamicArray> lent(NewArrayOf<ListItem*>(4));
  ListItem* row = new RecordingRow(7, &lentLog);
  ASSERT_GE(lent->ArrayAppend(&row), 0);
  pane_->itemArray = lent.get();
  Show();
  WindowDestroy(window_);
  window_ = nullptr;
  EXPECT_EQ(log_.freed, 2);
  EXPECT_EQ(lentLog.freed, 0);
  ASSERT_EQ(lent->ArrayCount(), 1);
  // The lent row is still the test's, so the test frees it, while the array that holds it is
  // alive.
  PointerAt<ListItem>(lent.get(), 0)->ListItemFree();
}

}  // namespace
}  // namespace qc::testing
