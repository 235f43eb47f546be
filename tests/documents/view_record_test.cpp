// The view records release what they stand for by kind.
#include "documents/view_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/button_list.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

// Counts how each object of a test ends.
struct Ends {
  // Raised by Destroy, not by a destructor, and shared by plain panes and pop-ups.
  int panes = 0;
  // Raised in the destructor, so a list counts however it is deleted.
  int lists = 0;
};

class CountedPane : public Pane {
 public:
  explicit CountedPane(Ends& ends) : ends_(ends) {}
  void Destroy() override {
    ++ends_.panes;
    Pane::Destroy();
  }

 private:
  Ends& ends_;
};

class CountedPopUp : public PopUpItemList {
 public:
  explicit CountedPopUp(Ends& ends) : ends_(ends) {}
  void Destroy() override {
    ++ends_.panes;
    PopUpItemList::Destroy();
  }

 private:
  Ends& ends_;
};

class CountedList : public ItemList {
 public:
  explicit CountedList(Ends& ends) : ends_(ends) {}
  ~CountedList() override { ++ends_.lists; }

 private:
  Ends& ends_;
};

// The record is made on the heap and the tests never delete it themselves: each one goes to
// DestroyViewRecord or, through an array, to DestroyViewRecords.
ViewRecord* Record(Streamable* content, std::int16_t kind) {
  auto* record = new ViewRecord;
  InitViewRecord(*record, content, kind);
  return record;
}

TEST(ViewRecordTest, ReleasesItsObjectByKind) {
  enum class Made { kPane, kList, kNothing };
  struct Case {
    std::int16_t kind;
    Made made;
    int panesEnded;
    int listsEnded;
  };
  // Kinds 26 and 28 are given a list yet expect 0 ended, while kind 22 expects 1: the kind decides
  // the release, not the type of the object.
  const Case cases[] = {
      {6, Made::kPane, 1, 0},   {9, Made::kPane, 1, 0},   {19, Made::kPane, 1, 0},  {25, Made::kPane, 1, 0},
      {29, Made::kPane, 1, 0},  {30, Made::kPane, 1, 0},  {10, Made::kList, 0, 1},  {13, Made::kList, 0, 1},
      {15, Made::kList, 0, 1},  {18, Made::kList, 0, 1},  {22, Made::kList, 0, 1},  {37, Made::kList, 0, 1},
      {40, Made::kList, 0, 1},  {26, Made::kList, 0, 0},  {28, Made::kList, 0, 0},  {31, Made::kPane, 0, 0},
      {36, Made::kPane, 0, 0},  {41, Made::kPane, 0, 0},  {0, Made::kPane, 0, 0},   {1, Made::kPane, 0, 0},
      {46, Made::kNothing, 0, 0}, {49, Made::kNothing, 0, 0}, {42, Made::kNothing, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Fresh for each case and declared before the object, which keeps a reference to it and counts
    // into it as it ends.
    Ends ends;
    // Stays null for kNothing, so kinds 46, 49 and 42 also check that a record without content can
    // be destroyed.
    Streamable* object = nullptr;
    if (c.made == Made::kPane) object = new CountedPane(ends);
    if (c.made == Made::kList) object = new CountedList(ends);
    DestroyViewRecord(Record(object, c.kind));
    EXPECT_EQ(ends.panes, c.panesEnded);
    EXPECT_EQ(ends.lists, c.listsEnded);
    // What the record leaves is its holder's.
    if (c.panesEnded + c.listsEnded == 0) delete object;
  }
}

TEST(ViewRecordTest, APopUpLeavesTheListItShowsToItsOwnRecord) {
  Ends ends;
  auto* popUp = new CountedPopUp(ends);
  popUp->Init(0);
  auto* buttons = new CountedList(ends);
  ItemListSetOwner(*popUp, buttons);
  DestroyViewRecord(Record(popUp, 4));
  EXPECT_EQ(ends.panes, 1);
  EXPECT_EQ(ends.lists, 0);
  // The list is still alive here, and its link to the ended pop-up must be cleared or it would
  // point at a dead pane.
  EXPECT_EQ(buttons->ownerPane, nullptr);
  DestroyViewRecord(Record(buttons, 22));
  EXPECT_EQ(ends.lists, 1);
}

TEST(ViewRecordTest, FreeingAllRecordsFreesEachListOnceInEitherOrder) {
  // With the lists first, walkButtons ends while the pop-up still shows it; reversed, the pop-up
  // ends first and must leave the list for its record.
  for (const bool listsFirst : {true, false}) {
    SCOPED_TRACE(listsFirst);
    Ends ends;
    auto* popUp = new CountedPopUp(ends);
    popUp->Init(0);
    auto* walkButtons = new CountedList(ends);
    auto* zoomButtons = new CountedList(ends);
    ItemListSetOwner(*popUp, walkButtons);
    ArrayPtr records(NewArrayOf<ViewRecord*>(4));
    std::vector<ViewRecord*> made{Record(walkButtons, 22), Record(zoomButtons, 11), Record(popUp, 4)};
    if (!listsFirst) std::reverse(made.begin(), made.end());
    for (ViewRecord* record : made) ASSERT_GE(records->ArrayAppend(&record), 0);
    DestroyViewRecords(records.get());
    EXPECT_EQ(ends.panes, 1);
    // A list missed by its record would leave this below 2.
    EXPECT_EQ(ends.lists, 2);
    EXPECT_EQ(records->ArrayCount(), 0);
  }
}

}  // namespace
}  // namespace qc
