// The one-level undo: every editing command changes the model by building
// one undo group and committing it, and the records of the group perform the
// change. UNDO inverts the current group and commits it again; a second UNDO
// redoes. Beginning a group destroys the previous one, so there is exactly
// one group at a time, in the process-wide undo list.
//
// A group holds a template list with one record per elementary change of the
// command, and one record list per target, each a copy of the template list
// with the target filled in. The group owns its lists, the lists their
// records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/typed_array.h"
#include "model/undo/undo_record.h"

namespace qc {

inline constexpr std::size_t kUndoGroupNameSize = 256;

// Target kinds of AddUndoTarget.
inline constexpr std::int16_t kUndoTargetObject = 1;
inline constexpr std::int16_t kUndoTargetFeature = 2;
inline constexpr std::int16_t kUndoTargetRuler = 4;

// The elements are the record lists (DynamicArray* of UndoRecord*), in the
// order the targets were added.
class UndoGroup : public DynamicArray {
 public:
  // InitUndoGroup: no lists, an empty template list, the name "Empty", kind 0.
  UndoGroup();
  // DestroyUndoGroup: every list's records through their Free, list by list
  // from the first, then the template records.
  ~UndoGroup() override;

  char name[kUndoGroupNameSize] = {};
  ArrayPtr templateList;  // UndoRecord*
  std::int16_t kind = kUndoEmpty;
};

// Destroys the current group and makes a new one of the kind current; null
// (and no group) when memory runs out.
UndoGroup* BeginUndoGroup(std::int16_t kind);
// The current group, or null before the first BeginUndoGroup.
UndoGroup* CurrentUndoGroup();
// Destroys the current group: the undo list is empty again. The application
// objects do it at the end of the run.
void ReleaseUndoList();
inline std::int16_t GetUndoGroupKind(const UndoGroup& group) { return group.kind; }
void SetUndoGroupName(UndoGroup& group, const char* text);

// The record class of the group's kind and the code, initialised, with the
// code and kind set and appended to the template list; null for a code or
// kind without a class (the group unchanged) and when memory runs out.
UndoRecord* MakeUndoRecord(UndoGroup& group, std::int16_t code);
// A new record list of clones of the template records, without targets,
// appended to the group; null (the group unchanged) when memory runs out.
DynamicArray* AddUndoTargetList(UndoGroup& group);
// AddUndoTargetList, then each clone's target: kUndoTargetObject a model
// object (an EditableObject), kUndoTargetFeature a Surface with `second`
// its SurfaceFeature (or null), kUndoTargetRuler a ruler marker; other
// kinds fill in no target.
DynamicArray* AddUndoTarget(UndoGroup& group, void* target, void* second, std::int16_t targetKind);

// Applies the lists in order: each list's records, then its first record's
// AfterApply. The commit stops at the first apply or AfterApply that answers
// non-zero (the failing record and those after it in its list are told
// NotApplied) and at an empty list (-1); it then takes back, last first,
// every record it had applied, as UNDO would, so that the model is as it was
// before, and answers the failure. 0 when all went through.
[[nodiscard]] std::int16_t CommitUndoGroup(UndoGroup& group);
// Inverts every record of every list, reverses each list and then the order
// of the lists, so that a commit does the opposite of the last. When an
// invert fails, whatever was inverted is inverted back, the order stays, and
// the failure is the answer; else 0.
[[nodiscard]] std::int16_t InvertUndoGroup(UndoGroup& group);
// Appends the target of each list's first record when the mask holds the
// group's kind (0x1 objects, 0x2 the features, 0x4 ruler markers). The group's kind, or 0 when
// it has no list.
std::int16_t CollectUndoTargets(const UndoGroup& group, std::int16_t mask, DynamicArray& list);
// The first record of the first list with the code, or null.
UndoRecord* FindUndoRecord(const UndoGroup& group, std::int16_t code);

inline std::int32_t UndoListCount(const UndoGroup& group) { return group.ArrayCount(); }
inline DynamicArray* UndoListAt(const UndoGroup& group, std::int32_t index) {
  return PointerAt<DynamicArray>(&group, index);
}

}  // namespace qc
