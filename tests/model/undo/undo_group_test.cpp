/*
 * Checks the order in which an undo group runs its records, how it takes back a failed commit or
 * invert, when it frees records and which record class belongs to each kind and code. The ordering
 * tests fill groups with LoggingRecord, which writes each call to one shared log and answers what
 * the test told it to, and then compare the whole log. The last tests use real records made by
 * MakeUndoRecord. The log and the counters are static, so SetUp clears them before each test.
 */
#include "model/undo/undo_group.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "model/undo/object_undo_records.h"
#include "model/undo/ruler_undo_record.h"

namespace qc {
namespace {

// Every record's operations, in order: "apply A1", "invert B2", ...
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A record that logs its operations under its target's name and its serial
// number, and answers what it is told to.
class LoggingRecord : public UndoRecord {
 public:
  std::int16_t Apply() override { return Note("apply", applyAnswer); }
  std::int16_t AfterApply() override { return Note("after", afterAnswer); }
  // A failed invert changes nothing.
  std::int16_t Invert() override {
    // The flag flips on each successful invert, so a record that was inverted and inverted back
    // ends at false. The tests read it to see whether a group kept its sense.
    if (invertAnswer == 0) inverted = !inverted;
    return Note("invert", invertAnswer);
  }
  void Free() override {
    ++freed;
    UndoRecord::Free();
  }
  UndoRecord* Clone() const override {
    // The copy takes over the name and the answers too. When memory runs out the result is null
    // and is not counted.
    auto* clone = new (std::nothrow) LoggingRecord(*this);
    if (clone != nullptr) ++clones;
    return clone;
  }

  static inline int freed = 0;
  static inline int clones = 0;
  std::string name;
  std::int16_t applyAnswer = 0;
  std::int16_t afterAnswer = 0;
  std::int16_t invertAnswer = 0;
  bool inverted = false;

 private:
  std::int16_t Note(const char* what, std::int16_t answer) {
    // The call is logged before the answer is given, so a failing operation appears in the log as
    // well.
    Log().push_back(std::string(what) + " " + name);
    return answer;
  }
};

class UndoGroups : public testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    LoggingRecord::freed = 0;
    LoggingRecord::clones = 0;
  }
  void TearDown() override { ReleaseUndoList(); }

  // A list of logging records named by the target and their number.
  static DynamicArray* AddList(UndoGroup& group, const std::string& target, int records) {
    // Appends the records straight to a target list, without templates or a real target. The group
    // frees them when it ends. Zero records give an empty list, which one of the commit cases
    // needs.
    DynamicArray* list = AddUndoTargetList(group);
    EXPECT_NE(list, nullptr);
    for (int i = 1; i <= records; ++i) {
      auto* record = new LoggingRecord();
      record->Init();
      record->name = target + std::to_string(i);
      EXPECT_GE(list->ArrayAppend(&record), 0);
    }
    return list;
  }
  // Counts from 0 while the names count from 1: At(a, 0) is A1.
  static LoggingRecord* At(DynamicArray* list, int i) { return static_cast<LoggingRecord*>(PointerAt<UndoRecord>(list, i)); }
};

TEST_F(UndoGroups, BeginningAGroupFreesThePreviousOneWithAllItsRecords) {
  EXPECT_EQ(CurrentUndoGroup(), nullptr);
  UndoGroup* first = BeginUndoGroup(kUndoObjects);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CurrentUndoGroup(), first);
  EXPECT_STREQ(first->name, "Empty");
  EXPECT_EQ(GetUndoGroupKind(*first), kUndoObjects);
  AddList(*first, "A", 2);
  AddList(*first, "B", 1);
  UndoGroup* second = BeginUndoGroup(kUndoRulerMarkers);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CurrentUndoGroup(), second);
  // Two records of A and one of B.
  EXPECT_EQ(LoggingRecord::freed, 3);
  EXPECT_EQ(GetUndoGroupKind(*second), kUndoRulerMarkers);
}

TEST_F(UndoGroups, UndoRunsTheTargetsBackwardsEachListReversed) {
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  AddList(*group, "A", 2);
  AddList(*group, "B", 2);
  ASSERT_EQ(CommitUndoGroup(*group), 0);
  // Each list is applied in full before the next one starts, and AfterApply is called once per
  // list, on its first record.
  EXPECT_EQ(Log(), (std::vector<std::string>{"apply A1", "apply A2", "after A1", "apply B1", "apply B2", "after B1"}));
  Log().clear();
  ASSERT_EQ(InvertUndoGroup(*group), 0);
  ASSERT_EQ(CommitUndoGroup(*group), 0);
  // The inverting itself runs forwards and reverses the order of the lists and of the records in
  // each. The commit then runs from B2 to A1, and AfterApply falls to B2 and A2, which now come
  // first in their lists.
  EXPECT_EQ(Log(), (std::vector<std::string>{"invert A1", "invert A2", "invert B1", "invert B2", "apply B2", "apply B1",
                                             "after B2", "apply A2", "apply A1", "after A2"}));
}

TEST_F(UndoGroups, AFailedCommitStopsThereAndTakesBackWhatItAppliedLastFirst) {
  // What taking back record X logs: inverted, applied, inverted back.
  const auto back = [](const char* x) {
    // The second invert gives the record its old sense again, so that the group can be committed
    // once more as it was built.
    return std::vector<std::string>{std::string("invert ") + x, std::string("apply ") + x, std::string("invert ") + x};
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<std::string> applyA = {"apply A1", "apply A2", "after A1"};
  // The later record is taken back first, and the list gets one AfterApply at the end, again on
  // A1.
  const std::vector<std::string> backA = join({back("A2"), back("A1"), {"after A1"}});
  // The failing record itself is not taken back, just those applied before it. With failingApply
  // 3, B2 fails: B1 is taken back, then A2 and A1. A failed AfterApply comes after its whole list
  // was applied, so there the whole list is taken back.
  const struct {
    const char* what;
    int failingApply;  // record A1 = 0, A2 = 1, B1 = 2, B2 = 3; -1 none
    bool afterFails;   // A's afterApply
    bool emptyList;    // a list without records between A and B
    std::int16_t result;
    std::vector<std::string> log;
  } cases[] = {
      {"all go through", -1, false, false, 0, join({applyA, {"apply B1", "apply B2", "after B1"}})},
      {"the first apply fails: nothing to take back", 0, false, false, -7, {"apply A1"}},
      {"a failed apply takes back its list's records before it", 1, false, false, -7,
       join({{"apply A1", "apply A2"}, back("A1"), {"after A1"}})},
      {"a failed afterApply takes back its whole list", -1, true, false, -9, join({applyA, backA})},
      {"a failure in the second target takes back the first", 3, false, false, -7,
       join({applyA, {"apply B1", "apply B2"}, back("B1"), {"after B1"}, backA})},
      {"an empty list ends it with -1", -1, false, true, -1, join({applyA, backA})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    UndoGroup* group = BeginUndoGroup(kUndoObjects);
    DynamicArray* a = AddList(*group, "A", 2);
    // The empty list has to stand between the two, so that A has been applied and must be taken
    // back while B is not reached.
    if (c.emptyList) AddList(*group, "E", 0);
    DynamicArray* b = AddList(*group, "B", 2);
    LoggingRecord* records[] = {At(a, 0), At(a, 1), At(b, 0), At(b, 1)};
    if (c.failingApply >= 0) records[c.failingApply]->applyAnswer = -7;
    // Set on A1 because AfterApply is asked of the list's first record; on A2 it would have no
    // effect.
    if (c.afterFails) At(a, 0)->afterAnswer = -9;
    EXPECT_EQ(CommitUndoGroup(*group), c.result);
    EXPECT_EQ(Log(), c.log);
    // The group keeps the sense it was built with.
    for (const LoggingRecord* record : records) EXPECT_FALSE(record->inverted) << record->name;
  }
}

TEST_F(UndoGroups, AFailedInvertTakesBackWhatWasInvertedAndKeepsTheOrder) {
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  DynamicArray* a = AddList(*group, "A", 2);
  DynamicArray* b = AddList(*group, "B", 3);
  // B2 refuses after A1, A2 and B1 were inverted. Those three must be turned back, while B2 keeps
  // its sense because a failed invert does not flip the flag.
  At(b, 1)->invertAnswer = -5;
  EXPECT_EQ(InvertUndoGroup(*group), -5);
  for (DynamicArray* list : {a, b}) {
    for (int i = 0; i < list->ArrayCount(); ++i) EXPECT_FALSE(At(list, i)->inverted) << At(list, i)->name;
  }
  // The lists and their records must stand in their first order again, or the next commit would
  // run backwards.
  EXPECT_EQ(UndoListAt(*group, 0), a);
  EXPECT_EQ(At(a, 0)->name, "A1");
  EXPECT_EQ(At(b, 0)->name, "B1");
}

TEST_F(UndoGroups, AGroupWithoutTargetsCommitsToNothing) {
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  // The record made here is just a template. Without a target there is no list to run, and both
  // calls succeed.
  ASSERT_NE(MakeUndoRecord(*group, kUndoMove), nullptr);
  EXPECT_EQ(CommitUndoGroup(*group), 0);
  EXPECT_EQ(InvertUndoGroup(*group), 0);
}

TEST_F(UndoGroups, TheFactoryMakesTheClassOfKindAndCode) {
  const std::int16_t none[] = {0, 10, 14, 16, 19, 24, 28, 50};
  for (const std::int16_t kind : {kUndoObjects, kUndoFeatures, kUndoRulerMarkers, kUndoEmpty}) {
    UndoGroup* group = BeginUndoGroup(kind);
    for (const std::int16_t code : none) EXPECT_EQ(MakeUndoRecord(*group, code), nullptr) << kind << " " << code;
    // A refused code must not leave anything behind among the templates.
    EXPECT_EQ(group->templateList->ArrayCount(), 0);
  }
  UndoGroup* objects = BeginUndoGroup(kUndoObjects);
  // A code has a meaning only together with its group's kind: 21, 43 and 44 are refused here and
  // accepted for ruler markers below.
  for (const std::int16_t code : {21, 32, 33, 34, 43, 44}) EXPECT_EQ(MakeUndoRecord(*objects, code), nullptr) << code;
  const struct {
    std::int16_t code;
    // The vector records are compared by typeid, which demands the exact class; dynamic_cast would
    // let a derived class pass too.
    bool (*isClass)(UndoRecord*);
  } kinds[] = {
      {1, [](UndoRecord* r) { return typeid(*r) == typeid(ObjectVectorUndoRecord); }},
      {25, [](UndoRecord* r) { return typeid(*r) == typeid(ObjectVectorUndoRecord); }},
      {2, [](UndoRecord* r) { return dynamic_cast<ObjectRotateUndoRecord*>(r) != nullptr; }},
      {31, [](UndoRecord* r) { return dynamic_cast<ObjectScaleUndoRecord*>(r) != nullptr; }},
      {29, [](UndoRecord* r) { return dynamic_cast<ObjectPrismOffsetUndoRecord*>(r) != nullptr; }},
      {5, [](UndoRecord* r) { return dynamic_cast<ObjectExistenceUndoRecord*>(r) != nullptr; }},
      {12, [](UndoRecord* r) { return dynamic_cast<ObjectFaceLinkUndoRecord*>(r) != nullptr; }},
      {46, [](UndoRecord* r) { return dynamic_cast<ObjectVisibilityUndoRecord*>(r) != nullptr; }},
      {36, [](UndoRecord* r) { return dynamic_cast<ObjectNameDataUndoRecord*>(r) != nullptr; }},
      {40, [](UndoRecord* r) { return dynamic_cast<ObjectSliceUndoRecord*>(r) != nullptr; }},
      {48, [](UndoRecord* r) { return dynamic_cast<ObjectOutlinePointsUndoRecord*>(r) != nullptr; }},
  };
  for (const auto& k : kinds) {
    UndoRecord* record = MakeUndoRecord(*objects, k.code);
    ASSERT_NE(record, nullptr) << k.code;
    EXPECT_TRUE(k.isClass(record)) << k.code;
    EXPECT_EQ(UndoActionCode(*record), k.code);
    EXPECT_EQ(UndoGroupKindOf(*record), kUndoObjects);
    // A new record's count is -1 until it is set, which keeps it apart from vertex or face 0.
    EXPECT_EQ(UndoCount(*record), -1);
  }
  UndoGroup* rulers = BeginUndoGroup(kUndoRulerMarkers);
  for (const std::int16_t code : {21, 43, 44}) {
    EXPECT_NE(dynamic_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*rulers, code)), nullptr) << code;
  }
  EXPECT_EQ(MakeUndoRecord(*rulers, 1), nullptr);
}

TEST_F(UndoGroups, TargetsAreFilledInAndCollectedByKind) {
  UndoGroup* group = BeginUndoGroup(kUndoRulerMarkers);
  auto* record = static_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*group, kUndoMoveMarker));
  // Set once on the template, before the two targets are added; each target then gets a list of
  // its own.
  SetUndoRulerOffset(*record, FixedOne);
  RulerMarker a;
  RulerMarker b;
  ASSERT_NE(AddUndoTarget(*group, &a, nullptr, kUndoTargetRuler), nullptr);
  ASSERT_NE(AddUndoTarget(*group, &b, nullptr, kUndoTargetRuler), nullptr);
  DynamicArray targets(0, sizeof(void*), 4);
  // The group's kind is returned even when no target matches the kind asked for. A group without
  // targets, further down, answers 0 instead.
  EXPECT_EQ(CollectUndoTargets(*group, kUndoTargetObject, targets), kUndoRulerMarkers);
  EXPECT_EQ(targets.ArrayCount(), 0);
  EXPECT_EQ(CollectUndoTargets(*group, kUndoTargetRuler, targets), kUndoRulerMarkers);
  ASSERT_EQ(targets.ArrayCount(), 2);
  EXPECT_EQ(PointerAt<RulerMarker>(&targets, 0), &a);
  EXPECT_EQ(PointerAt<RulerMarker>(&targets, 1), &b);
  // The record found is the one in the first target's list, not the template.
  EXPECT_EQ(FindUndoRecord(*group, kUndoMoveMarker), PointerAt<UndoRecord>(UndoListAt(*group, 0), 0));
  EXPECT_EQ(FindUndoRecord(*group, kUndoAddMarker), nullptr);
  UndoGroup* empty = BeginUndoGroup(kUndoObjects);
  EXPECT_EQ(CollectUndoTargets(*empty, kUndoTargetObject, targets), 0);
  EXPECT_EQ(FindUndoRecord(*empty, kUndoMove), nullptr);
}

}  // namespace
}  // namespace qc
