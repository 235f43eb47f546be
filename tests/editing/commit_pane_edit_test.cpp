/*
 * Runs CommitPaneEdit on undo groups whose records can be told to refuse. The fixture's Group()
 * opens the group and gives each entry its own target list holding one record, and every record
 * works on the fixture's value, so that value shows how much of the edit stands. One test lets the
 * group through, the other has its second record refuse. The freed count is static and outlives a
 * test, so SetUp zeroes it.
 */
#include "editing/commit_pane_edit.h"

#include <gtest/gtest.h>

#include <new>

#include "framework/typed_array.h"
#include "w16test/sound.h"

namespace qc {
namespace {

// Adds `step` to a value, or refuses; counts the records freed.
class StepRecord : public UndoRecord {
 public:
  std::int16_t Apply() override {
    if (refuse) return kRefused;
    *value += step;
    return 0;
  }
  // Flips the sign, so the next Apply takes back the last one: after +1 the step is -1 and the
  // value returns to 0.
  std::int16_t Invert() override {
    step = -step;
    return 0;
  }
  void Free() override {
    ++freed;
    UndoRecord::Free();
  }

  static constexpr std::int16_t kRefused = -7;
  static inline int freed = 0;
  int* value = nullptr;
  int step = 0;
  bool refuse = false;
};

class CommitPaneEditTest : public testing::Test {
 protected:
  void SetUp() override { StepRecord::freed = 0; }
  void TearDown() override { ReleaseUndoList(); }

  // A group of one target per entry of `refusals`, each adding 1 to value.
  UndoGroup* Group(std::initializer_list<bool> refusals) {
    UndoGroup* group = BeginUndoGroup(kUndoObjects);
    for (const bool refuse : refusals) {
      DynamicArray* list = AddUndoTargetList(*group);
      auto* record = new StepRecord();
      record->Init();
      record->value = &value;
      record->step = 1;
      record->refuse = refuse;
      // The list stores pointers, so the address of the pointer is passed, not the record.
      EXPECT_GE(list->ArrayAppend(&record), 0);
    }
    return group;
  }

  int value = 0;
};

TEST_F(CommitPaneEditTest, AnEditThatGoesThroughKeepsItsGroupForUndoSilently) {
  UndoGroup* group = Group({false, false});
  const int beeps = w16::testing::Beeps();
  EXPECT_EQ(CommitPaneEdit(*group), 0);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(CurrentUndoGroup(), group);
  EXPECT_EQ(w16::testing::Beeps(), beeps);
}

TEST_F(CommitPaneEditTest, ARefusedEditLeavesTheModelAsItWasBeepsAndLeavesNothingToUndo) {
  UndoGroup* group = Group({false, true});
  const int beeps = w16::testing::Beeps();
  EXPECT_EQ(CommitPaneEdit(*group), StepRecord::kRefused);
  // Any 1 already added by the first record has to be taken back for this to hold.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  // The group's records went with it: an Undo finds an empty group.
  EXPECT_EQ(StepRecord::freed, 2);
  ASSERT_NE(CurrentUndoGroup(), nullptr);
  EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty);
  EXPECT_EQ(UndoListCount(*CurrentUndoGroup()), 0);
}

}  // namespace
}  // namespace qc
