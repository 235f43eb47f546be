// Dialog items in a pane: control ids, native styles, groups, values, the
// edit field's text across detach and attach, its commit on losing the
// focus, and word-wrapped text; the item list's order and Tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialog_item.h"
#include "framework/item_list.h"
#include "w16/controls.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

// Runs dialog items in a pane of a harness window and checks both the item's own state and the
// native control behind it. SetUp makes the window and its recording pane; a test creates items,
// sets them up, lists them with PaneAddItem and then sends clicks or keys, which take effect when
// Pump runs the messages. Items still listed at the end go with the window in TearDown, so a test
// deletes only an item it has removed. The Probe items write their calls to log, from which the
// tests read the order the item list works in.
class ItemTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // An MDI child: it keeps the activation, so its controls keep the focus.
    window_ = MakeWindow(kDocumentWindowStyle, {10, 10, 330, 250});
    pane_ = AddRecordingPane(*window_, {0, 0, 300, 200});
  }
  void TearDown() override {
    // The window goes first, while what the base class set up still exists.
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  // Only creates the item and leaves listing it to the caller, so that group, focus or text can be
  // set before the control is made. The text is used for ControlItem types alone; the choice is
  // made at compile time, and for another type a text passed in is ignored.
  template <class Item>
  Item* Add(ScreenRect rect, const char* text = nullptr) {
    auto* item = new Item();
    item->SetRect(rect);
    if constexpr (std::is_base_of_v<ControlItem, Item>) {
      if (text) ItemSetText(*item, text);
    }
    return item;
  }
  // Asks the native window, not the item, so the item must be attached and have its control.
  static w16::DWORD StyleOf(const ControlItem& item) {
    return static_cast<w16::DWORD>(w16::GetWindowLong(item.window, w16::GWL_STYLE));
  }

  Window* window_ = nullptr;
  RecordingPane* pane_ = nullptr;
  std::vector<std::string> log;  // outlives the items, which go with the window
};

// Four captions have ids of their own, the Windows values for OK, Cancel, Yes and No. A difference
// in case, a trailing blank, a missing ampersand or an empty text is enough to fall back to 5011.
TEST(ControlIdForText, ComparesTheWholeTextExactly) {
  const struct {
    const char* text;
    std::uint16_t id;
  } cases[] = {{"OK", 1}, {"Cancel", 2}, {"&Yes", 6}, {"&No", 7}, {"ok", 5011}, {"OK ", 5011}, {"Yes", 5011}, {"", 5011}};
  for (const auto& c : cases) EXPECT_EQ(ControlIdForText(c.text), c.id) << c.text;
}

TEST_F(ItemTest, OnlyTheFirstOfAGroupStartsItAndTheFocusButtonIsTheDefault) {
  DynamicArray* group = NewItemGroup();
  auto* first = Add<DismissButtonItem>({10, 10, 71, 38}, "OK");
  auto* second = Add<DismissButtonItem>({80, 10, 141, 38}, "Cancel");
  // Groups and focus are set before the items are listed, so the styles read below are the ones
  // the controls were made with.
  ItemSetGroup(*first, group);
  ItemSetGroup(*second, group);
  ItemSetFocus(*second, 1);
  PaneAddItem(*pane_, first);
  PaneAddItem(*pane_, second);
  ASSERT_TRUE(first->HasWindow() && second->HasWindow());
  EXPECT_TRUE(StyleOf(*first) & w16::WS_GROUP);
  EXPECT_FALSE(StyleOf(*second) & w16::WS_GROUP);
  // The low four bits of a button's style hold its kind, so they are compared as a number and not
  // tested as flags.
  EXPECT_EQ(StyleOf(*first) & 0xF, w16::BS_PUSHBUTTON);
  EXPECT_EQ(StyleOf(*second) & 0xF, w16::BS_DEFPUSHBUTTON);
  EXPECT_TRUE(StyleOf(*second) & w16::WS_TABSTOP);
  EXPECT_EQ(w16::GetFocus(), second->window);
}

TEST_F(ItemTest, ARadioGroupClickedOnItsSecondMemberReadsZeroOneZero) {
  DynamicArray* group = NewItemGroup();
  std::vector<RadioButtonItem*> radios;
  for (int i = 0; i < 3; ++i) {
    // Each button is 18 high and starts 20 below the one before, at 10, 30 and 50, so a click can
    // hit only one of them.
    auto* radio = Add<RadioButtonItem>({10, static_cast<std::int16_t>(10 + 20 * i), 120,
                                        static_cast<std::int16_t>(28 + 20 * i)}, "Choice");
    ItemSetGroup(*radio, group);
    PaneAddItem(*pane_, radio);
    radios.push_back(radio);
  }
  w16::testing::MoveTo(radios[1]->window, 5, 5);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_EQ(radios[0]->GetValue(), 0);
  EXPECT_EQ(radios[1]->GetValue(), 1);
  EXPECT_EQ(radios[2]->GetValue(), 0);
  // Both bits must be set on the first button, and the next line wants neither on the second. Tab
  // then stops once at the group, and the arrow keys move within it.
  EXPECT_TRUE((StyleOf(*radios[0]) & (w16::WS_GROUP | w16::WS_TABSTOP)) == (w16::WS_GROUP | w16::WS_TABSTOP));
  EXPECT_FALSE(StyleOf(*radios[1]) & (w16::WS_GROUP | w16::WS_TABSTOP));
}

TEST_F(ItemTest, ACheckBoxClickTogglesIt) {
  auto* box = Add<CheckBoxItem>({10, 10, 120, 28}, "Check");
  PaneAddItem(*pane_, box);
  // The same click is made twice, so the box must go from 0 to 1 and back.
  for (int expected : {1, 0}) {
    w16::testing::MoveTo(box->window, 5, 5);

    w16::testing::Click();
    w16::testing::Pump();
    EXPECT_EQ(box->GetValue(), expected);
  }
}

TEST_F(ItemTest, AComboBoxReadsItsSelectionPlusOneAndZeroForNone) {
  auto* combo = Add<ComboBoxItem>({10, 10, 120, 100});
  PaneAddItem(*pane_, combo);
  EXPECT_EQ(combo->GetValue(), 0);
  ItemSendText(*combo, "One");
  ItemSendText(*combo, "Two");
  // Adding entries selects none of them. The value is the selected index plus one, so the second
  // entry, index 1, reads as 2 and no selection, index -1, reads as 0.
  EXPECT_EQ(combo->GetValue(), 0);
  combo->SetValue(2);
  EXPECT_EQ(combo->GetValue(), 2);
  combo->SetValue(0);
  EXPECT_EQ(combo->GetValue(), 0);
  EXPECT_EQ(StyleOf(*combo) & 0x00030203u, 0x00030203u);  // a drop-down list with strings, tab stop and group
}

TEST_F(ItemTest, AnEditFieldKeepsItsTextAcrossDetachAndAttachAndNeverOverrunsABuffer) {
  auto* edit = Add<EditTextItem>({10, 10, 190, 30});
  // The field has no window yet, so the item must keep this text itself until it is attached.
  edit->SetText("start");
  PaneAddItem(*pane_, edit);
  ASSERT_FALSE(w16::IsNull(edit->window));
  // With everything selected the typing replaces "start" instead of adding to it.
  EditItemSelectAll(edit);
  w16::testing::Type("typed");
  w16::testing::Pump();
  // Detaching destroys the control, so the typed text survives only if the item takes it over
  // first.
  PaneRemoveItem(*pane_, edit);
  EXPECT_TRUE(w16::IsNull(edit->window));
  PaneAddItem(*pane_, edit);
  char text[kItemTextBuffer] = {};
  edit->GetText(text, sizeof text);
  EXPECT_STREQ(text, "typed");
  // A short buffer gets what fits and a terminator.
  char small[4] = {'x', 'x', 'x', 'x'};
  edit->GetText(small, sizeof small);
  EXPECT_STREQ(small, "typ");
  // The field holds no more than its readers' 255 characters.
  edit->SetText(std::string(300, 'a').c_str());
  EXPECT_EQ(edit->TextLength(), 255);
}

// Records each key offered to the filter and passes it on, so the field still behaves like an
// ordinary edit field.
class CommitRecordingEdit : public EditTextItem {
 public:
  std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers) override {
    keys.push_back(key);
    return EditTextItem::KeyFilter(key, modifiers);
  }
  std::vector<std::uint16_t> keys;
};

TEST_F(ItemTest, LeavingAnEditFieldCommitsItWithTheCommitCode) {
  auto* edit = Add<CommitRecordingEdit>({10, 10, 190, 30});
  auto* other = Add<PushButtonItem>({10, 50, 71, 78}, "Other");
  PaneAddItem(*pane_, edit);
  PaneAddItem(*pane_, other);
  // The field must hold the focus first, or the next call would take nothing away from it. The
  // list compared below also proves that the commit comes once and with no other key.
  w16::SetFocus(edit->window);
  w16::SetFocus(other->window);
  w16::testing::Pump();
  EXPECT_EQ(edit->keys, std::vector<std::uint16_t>{kCommitKey});
}

TEST_F(ItemTest, TheKeyFilterTakesTabReturnAndTheCommitCodeButNothingWithAlt) {
  auto* edit = Add<EditTextItem>({10, 10, 190, 30});
  PaneAddItem(*pane_, edit);
  // Return is refused with either modifier bit, 0x10 or 0x02. Adding 0x100 to the key changes
  // nothing, so that bit is not part of the comparison.
  const struct {
    std::uint16_t key;
    std::int32_t modifiers;
    std::int16_t taken;
  } cases[] = {{kTabKey, 0, 1}, {kReturnKey, 0, 1}, {kCommitKey, 0, 1}, {'A', 0, 0}, {kReturnKey, 0x10, 0},
               {kReturnKey, 0x02, 0}, {0x100 | kReturnKey, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(ItemFilterKey(*edit, c.key, c.modifiers), c.taken) << c.key;
}

TEST_F(ItemTest, LongTextWrapsAtBlanksAndIsCutAtItsRectangle) {
  // The rectangle is 26 high, room for two lines of 13, and the text needs more than that.
  auto* text = Add<StaticTextItem>({10, 10, 110, 36});
  text->SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa");
  auto* none = Add<StaticTextItem>({10, 60, 110, 80});
  PaneAddItem(*pane_, text);
  PaneAddItem(*pane_, none);
  PaneRedraw(*pane_, kDrawFirst);  // the recording pane draws nothing itself
  PaneBeginDraw(*pane_);
  PaneDrawItems(*pane_);
  PaneEndDraw(*pane_);
  const w16::testing::Image shown = w16::testing::ReadWindow(pane_->childWindow);
  // Counts black pixels; right and bottom are excluded, so areas that share an edge, such as 10 to
  // 23 and 23 to 36, count no pixel twice.
  auto inkIn = [&](int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ink += shown.RgbAt(x, y) == 0x000000 ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkIn(10, 10, 110, 23), 0);   // the first line
  EXPECT_GT(inkIn(10, 23, 110, 36), 0);   // wrapped onto the second
  EXPECT_EQ(inkIn(110, 10, 300, 36), 0);  // nothing beside the rectangle
  EXPECT_EQ(inkIn(10, 36, 300, 80), 0);   // nothing below it, nothing for the empty item
}

// Items that record their operations, for the list's order.
class Probe : public DialogItem {
 public:
  // The number given as takes is what MouseDown returns: 0 lets a press go on to the next item,
  // anything else takes it.
  explicit Probe(std::vector<std::string>* log, std::string name, std::int16_t takes = 0)
      : log_(log), name_(std::move(name)), takes_(takes) {}
  void Attach(Pane* pane) override {
    DialogItem::Attach(pane);
    log_->push_back(name_ + " attach");
  }
  void Detach() override {
    DialogItem::Detach();
    log_->push_back(name_ + " detach");
  }
  std::int16_t MouseDown(ScreenPoint, std::int32_t) override {
    log_->push_back(name_ + " press");
    return takes_;
  }
  void TakeTabFocus() override { log_->push_back(name_ + " focus"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  std::int16_t takes_;
};

TEST_F(ItemTest, TheListKeepsOneEntryPerItemAndAttachesAgain) {
  auto* a = new Probe(&log, "A");
  EXPECT_EQ(PaneAddItem(*pane_, a), 0);
  // Adding a listed item again makes no second entry but does attach it once more, hence two lines
  // in the log.
  EXPECT_EQ(PaneAddItem(*pane_, a), 0);
  EXPECT_EQ(pane_->items->ArrayCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A attach", "A attach"}));
  // Lives on the stack, so it must not enter the list, whose items are destroyed with the window.
  Probe unlisted(&log, "U");
  EXPECT_LT(PaneRemoveItem(*pane_, &unlisted), 0);
  EXPECT_EQ(pane_->items->ArrayCount(), 1);
  EXPECT_EQ(PaneRemoveItem(*pane_, a), 0);
  EXPECT_EQ(pane_->items->ArrayCount(), 0);
  EXPECT_EQ(a->owner, nullptr);
  // Once removed, the item belongs to the test again.
  delete a;
}

TEST_F(ItemTest, APressGoesToTheFirstItemThatTakesIt) {
  PaneAddItem(*pane_, new Probe(&log, "A"));
  PaneAddItem(*pane_, new Probe(&log, "B", 1));
  PaneAddItem(*pane_, new Probe(&log, "C", 1));
  log.clear();
  // The result is the taker's place counted from one: A declines, B is second and takes it, and C
  // is not asked.
  EXPECT_EQ(ItemListMouseDown(*pane_->items, {5, 5}, 0), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A press", "B press"}));
  // A taken press does not reach the pane's own mouse down.
  EventLog().clear();
  w16::testing::MoveTo(pane_->childWindow, 5, 5);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_TRUE(EventsOf(pane_, kSlotMouseDown).empty());
}

TEST_F(ItemTest, TabOrderWrapsFromTheLastToTheFirstAndGoesWhenEmptied) {
  auto* a = new Probe(&log, "A");
  auto* b = new Probe(&log, "B");
  auto* c = new Probe(&log, "C");
  PaneItemList& list = *pane_->items;
  for (Probe* p : {a, b, c}) {
    PaneAddItem(*pane_, p);
    // The Tab order is kept apart from the item list, so an item has to be entered in both.
    ItemListAddToTabOrder(list, p);
  }
  log.clear();
  // After C the order wraps to A, a null item also means the first, and after A comes B.
  ItemListFocusNext(list, c);
  ItemListFocusNext(list, nullptr);
  ItemListFocusNext(list, a);
  EXPECT_EQ(log, (std::vector<std::string>{"A focus", "A focus", "B focus"}));
  for (Probe* p : {a, b, c}) ItemListRemoveFromTabOrder(list, p);
  // Removing the last entry drops the Tab order itself, and moving the focus must then do nothing.
  EXPECT_EQ(list.tabOrder, nullptr);
  log.clear();
  ItemListFocusNext(list, nullptr);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace qc::testing
