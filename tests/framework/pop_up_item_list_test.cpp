// The item-list pane: its placement beside an anchor or in its window, and
// the mouse in scripted sessions with the fake clock: presses with their
// click, the held press that opens a button's variants, and the choice.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/alert_sound.h"
#include "framework/pop_up_item_list.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/sound.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

// A PCM wave of two samples: enough for the click to be played and counted.
constexpr w16::BYTE kClickWave[] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,
                                    1, 0, 8, 0, 'd', 'a', 't', 'a', 2, 0, 0, 0, 0x80, 0x80};

const w16::ResourceTable* ClickResources() {
  static const std::vector<w16::ResourceEntry> entries = [] {
    std::vector<w16::ResourceEntry> all(std::begin(kCursorEntries), std::end(kCursorEntries));
    all.push_back({"snd", w16::MAKEINTRESOURCE(128), kClickWave, sizeof kClickWave});
    return all;
  }();
  static const w16::ResourceTable table{entries.data(), entries.size()};
  return &table;
}

struct ListCall {
  int slot;  // 10 chosen, 11 released
  std::int32_t index;
};

// Records the presses and releases; runs a callback on each tracking step.
class RecordingList : public ItemList {
 public:
  void ItemChosen(std::int32_t index, std::int32_t) override { calls.push_back({10, index}); }
  void ItemReleased(std::int32_t index, std::int32_t, std::int32_t) override { calls.push_back({11, index}); }
  void ItemTracked(std::int32_t, std::int32_t, std::int32_t) override {
    if (onTracked) onTracked();
  }
  std::vector<ListCall> calls;
  std::function<void()> onTracked;
};

int Count(const std::vector<ListCall>& calls, int slot) {
  int n = 0;
  for (const ListCall& c : calls) n += c.slot == slot;
  return n;
}

class PopUpItemListTest : public WindowTest {
 protected:
  PopUpItemListTest() : WindowTest(ClickResources()) {}

  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(LoadAlertSounds(kProgram), 0);
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 420, 320});
    ItemListReset(*variants_, 3);
    for (std::uint8_t g : {'X', 'Y', 'Z'}) ASSERT_GE(ItemListAppend(*variants_, g), 0);
    for (std::int32_t i = 0; i < 3; ++i) ItemListSetData(*variants_, i, 100 + i);
    ItemListReset(*buttons_, 3);
    for (std::uint8_t g : {'A', 'B', 'C'}) ASSERT_GE(ItemListAppend(*buttons_, g), 0);
    ItemListSetSubList(*buttons_, 1, variants_);

    pane_ = new PopUpItemList();
    pane_->Init(0);
    ItemPaneSetExtraHeight(*pane_, 6);  // room for the buttons' inset
    ItemListSetOwner(*pane_, buttons_);
    AddPane(*window_, pane_);
    w16::testing::Pump();
  }
  void TearDown() override {
    WindowDestroy(window_);  // destroys the pane with its list
    delete variants_;
    FreeAlertSounds();
    WindowTest::TearDown();
  }

  // The centre of a button in its pane.
  static w16::POINT Centre(const ItemList& list, std::int32_t index) {
    ScreenRect r{};
    ItemListItemRect(list, index, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void MoveToButton(std::int32_t index, int dx = 0) {
    const w16::POINT c = Centre(*buttons_, index);
    w16::testing::MoveTo(pane_->childWindow, c.x + dx, c.y);
  }
  // Holds button 1 for that many 16-ms units, then moves a pixel so that the
  // open variants (if any) see the mouse.
  void Hold(int units) {
    MoveToButton(1);
    w16::testing::Press();
    w16::testing::Wait(static_cast<w16::DWORD>(units) * kHoldUnitMs);
    MoveToButton(1, 1);
  }
  // The first tracking step in the open variants scripts `then`; every pane
  // that shows them counts as one opening.
  void WhenVariantsOpen(std::function<void(PopUpItemList&)> then) {
    variants_->onTracked = [this, then]() {
      PopUpItemList* shown = variants_->ownerPane;
      if (!shown || shown == lastShown_) return;
      lastShown_ = shown;
      if (++openings_ == 1) then(*shown);
    };
  }

  Window* window_ = nullptr;
  RecordingList* buttons_ = new RecordingList();
  RecordingList* variants_ = new RecordingList();
  PopUpItemList* pane_ = nullptr;
  int openings_ = 0;
  PopUpItemList* lastShown_ = nullptr;
};

TEST_F(PopUpItemListTest, APressClicksTogglesTheButtonAndTellsTheList) {
  MoveToButton(0);
  w16::testing::Click();
  MoveToButton(2);
  w16::testing::Click();
  MoveToButton(0);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(w16::testing::PlayedSounds().size(), 3u);
  EXPECT_EQ(ItemListGetState(*buttons_, 0), 0);  // pressed twice
  EXPECT_EQ(ItemListGetState(*buttons_, 2), 1);
  EXPECT_EQ(Count(buttons_->calls, 10), 3);
  EXPECT_EQ(Count(buttons_->calls, 11), 3);
}

TEST_F(PopUpItemListTest, DraggingAcrossButtonsChecksTheOneUnderTheMouse) {
  MoveToButton(0);
  w16::testing::Press();
  MoveToButton(2);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(ItemListFirstChecked(*buttons_), 2);
  EXPECT_EQ(ItemListGetState(*buttons_, 0), 0);
  EXPECT_EQ(w16::testing::PlayedSounds().size(), 2u);  // the press and the change
}

TEST_F(PopUpItemListTest, AHoldOfThirtyUnitsOpensNothingThirtyOneOpensTheVariants) {
  WhenVariantsOpen([](PopUpItemList&) {
    w16::testing::Release();  // outside the variants: they stay open
    w16::testing::Click();    // a press outside closes them
  });
  Hold(30);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_EQ(openings_, 0);

  Hold(kHoldUnits);
  w16::testing::Pump();
  EXPECT_EQ(openings_, 1);
  EXPECT_EQ(variants_->ownerPane, nullptr);  // closed and unlinked; the list stays
  EXPECT_EQ(variants_->ArrayCount(), 3);
}

TEST_F(PopUpItemListTest, ChoosingAVariantChangesTheButton) {
  WhenVariantsOpen([this](PopUpItemList& popUp) {
    const w16::POINT c = Centre(*variants_, 2);
    w16::testing::MoveTo(popUp.childWindow, c.x, c.y);
    w16::testing::Release();
  });
  Hold(kHoldUnits);
  w16::testing::Pump();
  ASSERT_EQ(openings_, 1);
  const ItemRecord& button = *ItemListRecord(*buttons_, 1);
  EXPECT_EQ(button.subIndex, 2);
  EXPECT_EQ(ItemListGetKey(*buttons_, 1), 0x1300 | 'Z');
  EXPECT_EQ(button.userValue, 102u);
  EXPECT_EQ(ItemListFirstChecked(*variants_), 2);
  EXPECT_EQ(w16::testing::PlayedSounds().size(), 2u);  // the press and the variant reached
  // The press, then the choice.
  EXPECT_EQ(Count(buttons_->calls, 10), 2);
  EXPECT_EQ(buttons_->calls.back().slot, 10);
  EXPECT_EQ(buttons_->calls.back().index, 1);
}

TEST_F(PopUpItemListTest, ReleasingWithoutAChoiceKeepsThePreviousVariant) {
  WhenVariantsOpen([this](PopUpItemList& popUp) {
    const w16::POINT c = Centre(*variants_, 2);
    w16::testing::MoveTo(popUp.childWindow, c.x, c.y);
    w16::testing::MoveTo(600, 450);  // off the variants again: none is checked
    // The button under the variants goes on being held: it must not open
    // them a second time.
    w16::testing::Wait(2 * kHoldUnits * kHoldUnitMs);
    w16::testing::Release();          // outside: the pop-up stays
    w16::testing::Click();            // a press outside closes it
  });
  Hold(kHoldUnits);
  w16::testing::Pump();
  ASSERT_EQ(openings_, 1);
  const ItemRecord& button = *ItemListRecord(*buttons_, 1);
  EXPECT_EQ(button.subIndex, 0);
  EXPECT_EQ(button.glyph, 'X');
  EXPECT_EQ(ItemListFirstChecked(*variants_), 0);
  EXPECT_EQ(Count(buttons_->calls, 10), 1);  // the press alone
}

// Placement by anchor and mode: two tall buttons in a grid, extent 50 x 23.
class ItemPanePlacementTest : public ::testing::Test {
 protected:
  LayerSession session_;
};

TEST_F(ItemPanePlacementTest, ThePaneFollowsItsAnchorOrItsModeInTheWindow) {
  GraphicsPort anchor(kPortOffscreen, 0);
  PortSetBounds(anchor, {100, 50, 200, 80});
  struct Case {
    bool anchored;
    std::int16_t mode;
    std::int16_t layoutMode;
    ScreenRect expected;
  };
  const Case cases[] = {
      {true, kPlaceRightOfAnchor, kLayoutCreate, {200, 50, 250, 75}},
      {true, kPlaceBelowAnchor, kLayoutCreate, {100, 80, 150, 105}},
      {true, kPlaceAboveAnchor, kLayoutCreate, {100, 27, 150, 52}},
      {true, 3, kLayoutCreate, {0, 0, 300, 202}},
      {false, kPlaceAtOffset, kLayoutCreate, {5, 7, 55, 32}},
      {false, kPlaceAtExtent, kLayoutCreate, {0, 0, 50, 25}},
      {false, kPlaceBottomLeft, kLayoutCreate, {0, 177, 50, 200}},
      {false, kPlaceBottomRight, kLayoutCreate, {250, 177, 300, 200}},
      {false, kPlaceTopRight, kLayoutCreate, {250, 0, 300, 25}},
      {false, kPlaceVariants, kLayoutPopUp, {0, 0, 47, 22}},
      {false, kPlaceVariants, kLayoutMove, {0, 0, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto* list = new ItemList();
    ItemListReset(*list, 2);
    for (int i = 0; i < 2; ++i) ASSERT_GE(ItemListAppend(*list, 'A'), 0);
    auto* pane = new PopUpItemList();
    pane->Init(0);
    ItemListSetOwner(*pane, list);
    ItemPaneSetAnchor(*pane, c.anchored ? &anchor : nullptr, c.mode);
    ItemPaneSetOffset(*pane, 5, 7);
    ItemPaneSetExtraHeight(*pane, 2);
    ScreenRect r{0, 0, 300, 200};
    ScreenPoint scroll{};
    pane->Layout(&r, &scroll, c.layoutMode, 0);
    EXPECT_EQ(r, c.expected);
    ScreenRect first{};
    ItemListItemRect(*list, 0, &first);
    EXPECT_EQ(first, (ScreenRect{3, 3, 28, 26}));  // inset by the raised frame
    pane->Destroy();
  }
}

}  // namespace
}  // namespace qc::testing
